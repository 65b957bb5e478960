// Draws the page's icons (a golden horseshoe on the moor's green) as PNG files:
//   node web/make-icons.mjs OUT_DIR
import { deflateSync } from 'node:zlib';
import { writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';

const crcTable = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}
function png(size, pixel) {
  const raw = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    raw[y * (size * 4 + 1)] = 0;
    for (let x = 0; x < size; x++) {
      const [r, g, b, a] = pixel(x, y);
      const at = y * (size * 4 + 1) + 1 + x * 4;
      raw[at] = r, raw[at + 1] = g, raw[at + 2] = b, raw[at + 3] = a;
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8, header[9] = 6, header[10] = 0, header[11] = 0, header[12] = 0;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

const mix = (a, b, t) => a.map((v, i) => Math.round(v + (b[i] - v) * t));
const smooth = (edge, d, w) => Math.max(0, Math.min(1, (edge - d) / w + 0.5));

// Coverage of the horseshoe at (u, v) in [-1, 1]: an open ring with its ends squared off and
// six nail holes; supersampled by the caller.
function shoe(u, v) {
  const r = Math.hypot(u, v + 0.05);
  const angle = Math.atan2(u, -(v + 0.05));  // 0 at the top, ±π at the bottom
  if (r < 0.36 || r > 0.62) return 0;
  if (Math.abs(angle) > 2.55) return 0;
  for (const a of [-1.9, -1.15, -0.45, 0.45, 1.15, 1.9]) {
    const hx = Math.sin(a) * 0.49, hy = -Math.cos(a) * 0.49 - 0.05;
    if (Math.hypot(u - hx, v - hy) < 0.045) return 0;
  }
  return 1;
}

function icon(size) {
  const top = [70, 122, 80], bottom = [29, 58, 38], gold = [232, 193, 90], shade = [176, 128, 44];
  const samples = 3;
  return png(size, (x, y) => {
    const t = y / size;
    let color = mix(top, bottom, t);
    let cover = 0;
    for (let sy = 0; sy < samples; sy++)
      for (let sx = 0; sx < samples; sx++) {
        const u = ((x + (sx + 0.5) / samples) / size) * 2 - 1;
        const v = ((y + (sy + 0.5) / samples) / size) * 2 - 1;
        cover += shoe(u, v);
      }
    cover /= samples * samples;
    const metal = mix(gold, shade, Math.max(0, Math.min(1, t * 1.4 - 0.2)));
    color = mix(color, metal, cover);
    // A soft round hill behind the shoe.
    const hill = smooth(0, Math.hypot(x / size - 0.5, y / size - 1.25) - 0.62, 0.01);
    if (cover === 0) color = mix(color, [52, 96, 60], hill * 0.6);
    return [...color, 255];
  });
}

const out = process.argv[2];
if (!out) {
  console.error('usage: node make-icons.mjs OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
for (const size of [192, 512]) writeFileSync(join(out, `icon-${size}.png`), icon(size));
