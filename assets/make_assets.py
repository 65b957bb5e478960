#!/usr/bin/env python3
"""Makes the player's own sprites and sound clips: simple shapes and generated tones.

The files are small and committed; run this again after changing it:  python3 assets/make_assets.py
Scenes name a sprite by its file name without ".png" (Image.sprite, MeshRenderer.texture) and a
clip by its file name without ".wav" (AudioSource.clip).
"""
import math
import os
import random
import struct
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 64


def write_png(path, size, pixel):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel((x + 0.5) / size * 2 - 1, 1 - (y + 0.5) / size * 2))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def coverage(distance):
    """Anti-aliased edge: distance < 0 is inside, in units of the half size."""
    return max(0.0, min(1.0, 0.5 - distance * SIZE / 2))


def shape(distance_fn, rgb=(255, 255, 255)):
    return lambda x, y: (*rgb, int(255 * coverage(distance_fn(x, y))))


def circle(x, y):
    return math.hypot(x, y) - 0.94


def rounded(x, y, r=0.3):
    qx, qy = abs(x) - (0.94 - r), abs(y) - (0.94 - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def ring(x, y):
    return abs(math.hypot(x, y) - 0.75) - 0.19


def star(x, y):
    a = math.atan2(y, x) + math.pi / 2
    spike = math.cos(5 * a) * 0.5 + 0.5
    return math.hypot(x, y) - (0.42 + 0.52 * spike ** 2)


def arrow(x, y):
    head = max(abs(x) * 1.1 + y - 0.9, -0.05 - y)
    shaft = max(abs(x) - 0.28, y + 0.9, -y - 0.2)
    return min(head, shaft)


def coin(x, y):
    d = math.hypot(x, y)
    a = coverage(d - 0.94)
    inner = 0.8 if d < 0.68 else 1.0
    return (int(250 * inner), int(200 * inner), int(40 * inner), int(255 * a))


def lock(x, y):
    body = rounded(x, (y + 0.35) / 0.6 * 0.94 if y < 0.25 else 9, 0.2)
    shackle = abs(math.hypot(x, (y - 0.25)) - 0.42) - 0.12 if y >= 0.2 else 9
    return min(body, shackle)


def stripes(x, y):
    # A road arrow strip; scrolled along through MeshRenderer.textureOffset.
    v = (y * 0.5 + 0.5) * 2 % 1.0
    on = abs(x) < 0.9 - abs(v - 0.5) * 1.2
    return (255, 220, 60, 255) if on else (0, 0, 0, 0)


SPRITES = {
    "circle": shape(circle),
    "rounded": shape(rounded),
    "ring": shape(ring),
    "star": shape(star, (255, 214, 64)),
    "arrow": shape(arrow),
    "coin": coin,
    "lock": shape(lock, (230, 230, 235)),
    "road_arrows": stripes,
}


def write_wav(path, seconds, sample, rate=22050):
    frames = bytearray()
    n = int(seconds * rate)
    for i in range(n):
        t = i / rate
        fade = min(1.0, (n - i) / (0.01 * rate), i / (0.002 * rate) + 1e-9)
        v = max(-1.0, min(1.0, sample(t) * fade))
        frames.extend(struct.pack("<h", int(v * 30000)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def tone(freq, decay):
    return lambda t: math.sin(2 * math.pi * freq * t) * math.exp(-t * decay) * 0.6


def notes(seq, length):
    def f(t):
        i = min(int(t / length), len(seq) - 1)
        local = t - i * length
        return math.sin(2 * math.pi * seq[i] * t) * math.exp(-local * 6) * 0.5
    return f


random.seed(7)
NOISE = [random.uniform(-1, 1) for _ in range(22050)]

SOUNDS = {
    "click": (0.08, tone(880, 40)),
    "coin": (0.35, notes([988, 1319], 0.09)),
    "success": (0.9, notes([523, 659, 784, 1047], 0.18)),
    "fail": (0.8, notes([392, 330, 262], 0.25)),
    "checkpoint": (0.4, notes([660, 990], 0.15)),
    "whoosh": (0.5, lambda t: NOISE[int(t * 22050) % 22050] * math.sin(math.pi * t / 0.5) * 0.35),
    "gallop": (0.6, lambda t: sum(NOISE[int(t * 22050) % 22050] * math.exp(-((t - s) * 60) ** 2) for s in (0.05, 0.17, 0.3, 0.42)) * 0.8),
}


def main():
    os.makedirs(os.path.join(HERE, "sprites"), exist_ok=True)
    os.makedirs(os.path.join(HERE, "sounds"), exist_ok=True)
    for name, pixel in SPRITES.items():
        write_png(os.path.join(HERE, "sprites", name + ".png"), SIZE, pixel)
    for name, (seconds, sample) in SOUNDS.items():
        write_wav(os.path.join(HERE, "sounds", name + ".wav"), seconds, sample)


if __name__ == "__main__":
    main()
