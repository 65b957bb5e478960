#!/usr/bin/env python3
"""Makes the player's own sprites: simple shapes, icons and the panel skin.

The files are small and committed; run this again after changing it:  python3 assets/make_assets.py
Scenes name a sprite by its file name without ".png" (Image.sprite, MeshRenderer.texture). The
sounds are made by the game's own code at start (src/platform/media/SoundBank.cpp).
"""
import math
import os
import struct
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


# --- The panel skin and icons -------------------------------------------------------------
# Pieces are signed distance functions in [-1, 1]^2 (negative inside), painted and layered.
# Skin pieces (panel, button, chip, bar) are drawn nine-sliced by the player: their corners
# keep their size and their edges stretch, so one 64 x 64 picture serves any panel.

ICON = 96


def aa(distance, size):
    return max(0.0, min(1.0, 0.5 - distance * size / 2))


def box(x, y, hx, hy, r):
    qx, qy = abs(x) - (hx - r), abs(y) - (hy - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def disc(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def capsule(x, y, ax, ay, bx, by, r):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    h = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * h, py - dy * h) - r


def polygon(x, y, pts):
    """Distance to a closed polygon (any shape), negative inside."""
    d = float("inf")
    inside = False
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        d = min(d, capsule(x, y, ax, ay, bx, by, 0))
        if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
            inside = not inside
    return -d if inside else d


def union(*ds):
    return min(ds)


def cut(a, b):
    return max(a, -b)


def over(top, bottom):
    """Composites two straight-alpha colours (0..1 floats)."""
    ta = top[3]
    a = ta + bottom[3] * (1 - ta)
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((top[i] * ta + bottom[i] * bottom[3] * (1 - ta)) / a for i in range(3)) + (a,)


def layers(size, *parts):
    """parts: (distance_fn, colour_fn or rgb, alpha) from the bottom up."""
    def pixel(x, y):
        c = (0.0, 0.0, 0.0, 0.0)
        for dist, colour, alpha in parts:
            cover = aa(dist(x, y), size) * alpha
            if cover <= 0:
                continue
            rgb = colour(x, y) if callable(colour) else colour
            c = over((rgb[0] / 255, rgb[1] / 255, rgb[2] / 255, cover), c)
        return tuple(int(round(v * 255)) for v in c)
    return pixel


def shadowed(size, shape, rgb=(255, 255, 255), shadow=0.45):
    """A white (tintable) icon with a soft dark shadow below it, so it reads on light panels."""
    soft = lambda x, y: shape(x, y + 0.06) - 0.03
    return layers(size, (soft, (30, 24, 20), shadow), (shape, rgb, 1.0))


def vgrad(top, bottom):
    return lambda x, y: tuple(bottom[i] + (top[i] - bottom[i]) * (y * 0.5 + 0.5) for i in range(3))


# Skin pieces, 64 x 64.
def panel(x, y):
    return layers(SIZE,
                  (lambda x, y: box(x, y + 0.06, 0.95, 0.92, 0.42), (20, 14, 10), 0.35),
                  (lambda x, y: box(x, y - 0.03, 0.9, 0.9, 0.38), (112, 72, 44), 1.0),
                  (lambda x, y: box(x, y - 0.03, 0.78, 0.78, 0.28), vgrad((255, 250, 238), (240, 228, 204)), 1.0))(x, y)


def panel_dark(x, y):
    return layers(SIZE,
                  (lambda x, y: box(x, y + 0.06, 0.95, 0.92, 0.42), (0, 0, 0), 0.3),
                  (lambda x, y: box(x, y - 0.03, 0.9, 0.9, 0.38), (236, 214, 160), 0.95),
                  (lambda x, y: box(x, y - 0.03, 0.8, 0.8, 0.3), vgrad((62, 54, 74), (36, 32, 46)), 0.92))(x, y)


def button_look(pressed=False, disabled=False):
    lip = 0.0 if pressed else 0.12
    face_top, face_bottom = ((232, 232, 232), (200, 200, 200)) if pressed else ((255, 255, 255), (222, 222, 222))
    if disabled:
        face_top, face_bottom = (200, 200, 200), (180, 180, 180)
    edge = (70, 60, 54)
    return layers(SIZE,
                  (lambda x, y: box(x, y + 0.08, 0.94, 0.86, 0.4), (0, 0, 0), 0.3 if not pressed else 0.15),
                  (lambda x, y: box(x, y + lip * 0.5, 0.9, 0.82 - lip * 0.1, 0.36), edge, 1.0),
                  (lambda x, y: box(x, y + lip, 0.82, 0.7, 0.3), (150, 150, 150), 1.0),
                  (lambda x, y: box(x, y - (0.02 if not pressed else -0.06), 0.82, 0.66, 0.3),
                   vgrad(face_top, face_bottom), 1.0),
                  (lambda x, y: box(x, y - 0.42, 0.6, 0.12, 0.12), (255, 255, 255), 0.0 if pressed else 0.35))


def chip(x, y):
    return layers(SIZE,
                  (lambda x, y: box(x, y + 0.05, 0.96, 0.9, 0.88), (0, 0, 0), 0.3),
                  (lambda x, y: box(x, y, 0.92, 0.86, 0.84), (250, 226, 150), 1.0),
                  (lambda x, y: box(x, y, 0.84, 0.76, 0.74), (48, 40, 56), 0.9))(x, y)


def bar(x, y):
    return layers(SIZE,
                  (lambda x, y: box(x, y, 0.94, 0.9, 0.86), (60, 44, 30), 1.0),
                  (lambda x, y: box(x, y - 0.05, 0.82, 0.74, 0.7), (28, 24, 22), 1.0))(x, y)


def bar_fill(x, y):
    return layers(SIZE,
                  (lambda x, y: box(x, y, 0.82, 0.74, 0.7), vgrad((255, 255, 255), (200, 200, 200)), 1.0),
                  (lambda x, y: box(x, y - 0.35, 0.66, 0.14, 0.14), (255, 255, 255), 0.5))(x, y)


def joystick(x, y):
    return layers(ICON,
                  (lambda x, y: disc(x, y, 0, 0, 0.94), (20, 20, 30), 0.35),
                  (lambda x, y: abs(disc(x, y, 0, 0, 0.88)) - 0.05, (255, 255, 255), 0.8),
                  (lambda x, y: polygon(x, y, [(-0.1, 0.62), (0.1, 0.62), (0, 0.76)]), (255, 255, 255), 0.7),
                  (lambda x, y: polygon(x, y, [(-0.1, -0.62), (0.1, -0.62), (0, -0.76)]), (255, 255, 255), 0.7),
                  (lambda x, y: polygon(x, y, [(0.62, -0.1), (0.62, 0.1), (0.76, 0)]), (255, 255, 255), 0.7),
                  (lambda x, y: polygon(x, y, [(-0.62, -0.1), (-0.62, 0.1), (-0.76, 0)]), (255, 255, 255), 0.7))(x, y)


def joystick_knob(x, y):
    return layers(ICON,
                  (lambda x, y: disc(x, y + 0.06, 0, 0, 0.9), (0, 0, 0), 0.35),
                  (lambda x, y: disc(x, y, 0, 0, 0.88), (90, 80, 76), 1.0),
                  (lambda x, y: disc(x, y, 0, 0.04, 0.76), vgrad((255, 255, 255), (205, 205, 210)), 1.0),
                  (lambda x, y: disc(x, y, -0.2, 0.3, 0.22), (255, 255, 255), 0.6))(x, y)


# Icons, 96 x 96.
def star_shape(x, y, outer=0.92, inner=0.42):
    pts = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        pts.append((math.cos(a) * r, math.sin(a) * r - 0.05))
    return polygon(x, y, pts)


def play_shape(x, y):
    return polygon(x, y, [(-0.45, -0.7), (0.72, 0.0), (-0.45, 0.7)]) - 0.06


def home_shape(x, y):
    roof = polygon(x, y, [(-0.9, 0.05), (0, 0.85), (0.9, 0.05), (0.72, 0.05), (0, 0.62), (-0.72, 0.05)])
    house = box(x, y + 0.35, 0.58, 0.42, 0.06)
    door = box(x, y + 0.52, 0.16, 0.26, 0.04)
    return union(roof - 0.02, cut(house, door))


def retry_shape(x, y):
    ring = abs(math.hypot(x, y) - 0.58) - 0.14
    a = math.atan2(y, x)
    gap = ring if not (0.15 < a < 1.2) else 9
    head = polygon(x, y, [(0.25, 0.62), (0.9, 0.72), (0.62, 0.12)])
    return union(gap, head)


def next_shape(x, y):
    return union(polygon(x, y, [(-0.75, -0.7), (0.15, 0), (-0.75, 0.7)]) - 0.05,
                 polygon(x, y, [(-0.05, -0.7), (0.85, 0), (-0.05, 0.7)]) - 0.05)


def pause_shape(x, y):
    return union(box(x + 0.32, y, 0.18, 0.72, 0.08), box(x - 0.32, y, 0.18, 0.72, 0.08))


def info_shape(x, y):
    return cut(disc(x, y, 0, 0, 0.9), union(box(x, y + 0.18, 0.12, 0.4, 0.05), disc(x, y, 0, 0.45, 0.14)))


def speaker(x, y):
    return polygon(x, y, [(-0.85, -0.28), (-0.45, -0.28), (0.0, -0.7), (0.0, 0.7), (-0.45, 0.28), (-0.85, 0.28)]) - 0.04


def sound_on_shape(x, y):
    waves = 9
    for r in (0.42, 0.72):
        w = abs(math.hypot(x - 0.05, y) - r) - 0.07
        if x > 0.1 and abs(math.atan2(y, x - 0.05)) < 0.85:
            waves = min(waves, w)
    return union(speaker(x, y), waves)


def sound_off_shape(x, y):
    cross = union(capsule(x, y, 0.3, -0.35, 0.85, 0.35, 0.09), capsule(x, y, 0.3, 0.35, 0.85, -0.35, 0.09))
    return union(speaker(x, y), cross)


def fly_shape(x, y):
    wing = lambda s: polygon(x * s, y, [(0.1, -0.1), (0.95, 0.55), (0.8, 0.2), (0.9, 0.05), (0.7, -0.1), (0.75, -0.3), (0.1, -0.45)])
    return union(wing(1) - 0.03, wing(-1) - 0.03, disc(x, y, 0, -0.25, 0.2))


def up_shape(x, y):
    return union(polygon(x, y, [(-0.75, 0.05), (0, 0.85), (0.75, 0.05)]) - 0.04, box(x, y + 0.35, 0.22, 0.5, 0.05))


def jump_shape(x, y):
    arc = abs(math.hypot(x, y + 0.55) - 0.95) - 0.1 if y > -0.35 else 9
    hurdle = union(box(x, y + 0.62, 0.5, 0.08, 0.03), box(x - 0.42, y + 0.72, 0.07, 0.2, 0.02), box(x + 0.42, y + 0.72, 0.07, 0.2, 0.02))
    head = polygon(x, y, [(0.62, -0.1), (1.0, -0.28), (0.95, 0.12)])
    return union(arc, hurdle, head)


def speed_shape(x, y):
    return polygon(x, y, [(0.15, 0.95), (-0.55, -0.08), (-0.05, -0.08), (-0.2, -0.95), (0.6, 0.15), (0.08, 0.15)]) - 0.03


def mount_shape(x, y):
    # A saddle with its stirrup.
    seat = polygon(x, y, [(-0.85, 0.25), (-0.6, 0.1), (0.5, 0.1), (0.8, 0.45), (0.85, 0.15), (0.55, -0.2), (-0.6, -0.2), (-0.9, 0.05)]) - 0.04
    strap = box(x + 0.05, y + 0.45, 0.06, 0.28, 0.02)
    stirrup = abs(box(x + 0.05, y + 0.78, 0.22, 0.12, 0.1)) - 0.05
    return union(seat, strap, stirrup)


def attack_shape(x, y):
    # Two crossed swords.
    def sword(s):
        blade = capsule(x * s, y, -0.6, -0.6, 0.7, 0.7, 0.09)
        guard = capsule(x * s, y, -0.58, -0.22, -0.22, -0.58, 0.07)
        grip = capsule(x * s, y, -0.62, -0.62, -0.82, -0.82, 0.08)
        return union(blade, guard, grip)
    return union(sword(1), sword(-1))


def soap(x, y):
    return layers(ICON,
                  (lambda x, y: box(x, y + 0.22, 0.78, 0.46, 0.2), (40, 20, 40), 0.35),
                  (lambda x, y: box(x, y + 0.15, 0.75, 0.42, 0.18), (236, 120, 170), 1.0),
                  (lambda x, y: box(x, y + 0.02, 0.55, 0.12, 0.1), (255, 190, 220), 1.0),
                  (lambda x, y: abs(disc(x, y, -0.35, 0.55, 0.2)) - 0.04, (255, 255, 255), 1.0),
                  (lambda x, y: abs(disc(x, y, 0.15, 0.68, 0.14)) - 0.035, (255, 255, 255), 1.0),
                  (lambda x, y: abs(disc(x, y, 0.5, 0.5, 0.1)) - 0.03, (255, 255, 255), 1.0))(x, y)


def water(x, y):
    drop = lambda x, y: union(disc(x, y, 0, -0.25, 0.55), polygon(x, y, [(-0.48, -0.02), (0, 0.9), (0.48, -0.02)]))
    return layers(ICON,
                  (lambda x, y: drop(x, y + 0.06), (10, 20, 40), 0.35),
                  (drop, vgrad((120, 200, 255), (40, 120, 220)), 1.0),
                  (lambda x, y: capsule(x, y, -0.22, -0.05, -0.28, -0.4, 0.07), (255, 255, 255), 0.7))(x, y)


def gift(x, y):
    return layers(ICON,
                  (lambda x, y: box(x, y + 0.32, 0.78, 0.5, 0.06), (40, 10, 10), 0.35),
                  (lambda x, y: box(x, y + 0.3, 0.72, 0.5, 0.06), (220, 50, 60), 1.0),
                  (lambda x, y: box(x, y - 0.26, 0.84, 0.16, 0.05), (240, 70, 80), 1.0),
                  (lambda x, y: box(x, y + 0.05, 0.13, 0.86, 0.02), (255, 214, 64), 1.0),
                  (lambda x, y: abs(disc(x, y, -0.24, 0.58, 0.2)) - 0.07, (255, 214, 64), 1.0),
                  (lambda x, y: abs(disc(x, y, 0.24, 0.58, 0.2)) - 0.07, (255, 214, 64), 1.0))(x, y)


def lock_shape(x, y):
    body = box(x, y + 0.3, 0.66, 0.5, 0.12)
    shackle = abs(math.hypot(x, y - 0.2) - 0.4) - 0.12 if y > 0.2 else abs(abs(x) - 0.4) - 0.12 if y > -0.1 else 9
    keyhole = union(disc(x, y, 0, -0.22, 0.13), box(x, y + 0.42, 0.06, 0.18, 0.02))
    return union(cut(body, keyhole), shackle)


def close_shape(x, y):
    return union(capsule(x, y, -0.6, -0.6, 0.6, 0.6, 0.15), capsule(x, y, -0.6, 0.6, 0.6, -0.6, 0.15))


def star_outline(x, y):
    # The empty star of the rate-us dialog: a dark rim round a pale face.
    return layers(ICON,
                  (lambda x, y: star_shape(x, y), (120, 96, 60), 1.0),
                  (lambda x, y: star_shape(x, y) + 0.1, (255, 244, 214), 1.0))(x, y)


def star_rim(x, y):
    # Only the rim: laid over a star that may be see-through, it shows where the star is.
    return layers(ICON, (lambda x, y: abs(star_shape(x, y) + 0.04) - 0.045, (110, 84, 40), 1.0))(x, y)


def big_coin(x, y):
    return layers(ICON,
                  (lambda x, y: disc(x, y + 0.05, 0, 0, 0.92), (60, 30, 0), 0.35),
                  (lambda x, y: disc(x, y, 0, 0, 0.9), (196, 130, 20), 1.0),
                  (lambda x, y: disc(x, y, 0, 0.03, 0.78), vgrad((255, 226, 90), (240, 170, 30)), 1.0),
                  (lambda x, y: box(x, y, 0.12, 0.42, 0.06), (200, 136, 20), 1.0))(x, y)


def big_star(x, y):
    return layers(ICON,
                  (lambda x, y: star_shape(x, y + 0.05), (60, 40, 0), 0.35),
                  (star_shape, (214, 150, 20), 1.0),
                  (lambda x, y: star_shape(x, y - 0.02) + 0.1, vgrad((255, 236, 110), (255, 196, 40)), 1.0))(x, y)


SKIN = {
    "panel": panel,
    "panel_dark": panel_dark,
    "button": lambda x, y: button_look()(x, y),
    "button_pressed": lambda x, y: button_look(pressed=True)(x, y),
    "button_disabled": lambda x, y: button_look(disabled=True)(x, y),
    "chip": chip,
    "bar": bar,
    "bar_fill": bar_fill,
}

ICONS = {
    "joystick": joystick,
    "joystick_knob": joystick_knob,
    "icon_coin": big_coin,
    "icon_star": big_star,
    "star_outline": star_outline,
    "star_rim": star_rim,
    "icon_lock": shadowed(ICON, lock_shape),
    "icon_play": shadowed(ICON, play_shape),
    "icon_home": shadowed(ICON, home_shape),
    "icon_retry": shadowed(ICON, retry_shape),
    "icon_next": shadowed(ICON, next_shape),
    "icon_pause": shadowed(ICON, pause_shape),
    "icon_info": shadowed(ICON, info_shape),
    "icon_sound_on": shadowed(ICON, sound_on_shape),
    "icon_sound_off": shadowed(ICON, sound_off_shape),
    "icon_fly": shadowed(ICON, fly_shape),
    "icon_up": shadowed(ICON, up_shape),
    "icon_jump": shadowed(ICON, jump_shape),
    "icon_speed": shadowed(ICON, speed_shape),
    "icon_mount": shadowed(ICON, mount_shape),
    "icon_attack": shadowed(ICON, attack_shape),
    "icon_close": shadowed(ICON, close_shape),
    "icon_soap": soap,
    "icon_water": water,
    "icon_gift": gift,
}


def main():
    os.makedirs(os.path.join(HERE, "sprites"), exist_ok=True)
    for name, pixel in list(SPRITES.items()) + list(SKIN.items()):
        write_png(os.path.join(HERE, "sprites", name + ".png"), SIZE, pixel)
    for name, pixel in ICONS.items():
        write_png(os.path.join(HERE, "sprites", name + ".png"), ICON, pixel)


if __name__ == "__main__":
    main()
