// What the browser tests share: the built site served on a free local port, the machine's own
// Chromium (found on PATH, or QUILL_CHROMIUM) driven headless by playwright-core, and touches
// sent to the page as a phone's fingers.
import { accessSync, constants, existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

import { startServer } from '../serve.mjs';

// The driver comes from `make web-node` (npm ci in web/); without it the tests have nothing to run.
let chromium = null;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  chromium = null;
}

const here = fileURLToPath(new URL('.', import.meta.url));
export const site = resolve(process.env.QUILL_SITE || join(here, '..', '..', 'build-web', 'site'));

export function findChromium() {
  if (process.env.QUILL_CHROMIUM) return process.env.QUILL_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const file = join(dir, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {}
    }
  }
  return null;
}

// Without the page or a browser there is nothing to test: say so, and CTest counts it skipped.
export function skipUnlessReady() {
  if (!chromium) {
    console.log('SKIPPED: playwright-core is not installed (make web-node)');
    process.exit(0);
  }
  if (!existsSync(join(site, 'index.html'))) {
    console.log(`SKIPPED: no page at ${site} (make web-build)`);
    process.exit(0);
  }
  if (!findChromium()) {
    console.log('SKIPPED: no chromium on PATH');
    process.exit(0);
  }
}

// Chromium on a closed network: no background connections; SwiftShader gives it WebGL 2.
const flags = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
               '--disable-quic', '--disable-default-apps', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
               '--use-gl=angle', '--autoplay-policy=no-user-gesture-required'];

export const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const tablet = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

export async function serve() {
  const server = await startServer(site, 0);
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

export function launchBrowser() {
  return chromium.launch({ executablePath: findChromium(), headless: true, args: flags });
}

// One site server and one browser for a test file: started before its tests and handed to `ready`
// (with the server, to count what it sends), closed after them.
export function useSiteAndBrowser(ready) {
  let server, browser;
  before(async () => {
    let origin;
    ({ server, origin } = await serve());
    browser = await launchBrowser();
    ready(browser, origin, server);
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });
}

// A browser on a profile folder of its own that outlives it, as a phone's browser keeps its storage.
export function launchOnProfile(profile, device = phone) {
  return chromium.launchPersistentContext(profile, { executablePath: findChromium(), headless: true, args: flags, ...device });
}

export function newProfile() {
  return mkdtempSync(join(tmpdir(), 'quillenmoor-profile-'));
}

// Console errors and page faults, so a test can say there were none.
export function watchConsole(page) {
  const errors = [];
  const lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  return { errors, lines };
}

export async function openGame(page, url) {
  await page.goto(url);
  await waitForFirstFrame(page);
}

// Until the game has drawn its first frame (after a load or a reload).
export async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.quillFirstFrame !== undefined, null, { timeout: 60000 });
}

export function ask(page, fn, arg = '') {
  return page.evaluate(([f, a]) => Module.ccall(f, 'string', ['string'], [a]), [fn, arg]);
}

// The element's centre in CSS pixels, waiting until it is shown.
export async function locate(page, query, timeout = 20000) {
  const handle = await page.waitForFunction(
    (q) => { const at = Module.ccall('quill_page_locate', 'string', ['string'], [q]); return at || false; },
    query, { timeout, polling: 50 });
  const [x, y] = (await handle.jsonValue()).split(' ').map(Number);
  return { x, y };
}

// Waits until the store holds the value; polling 0 looks on every animation frame, so the
// caller acts within a frame of the write.
export async function waitForPref(page, key, value, timeout = 20000, polling = 50) {
  await page.waitForFunction(([k, v]) => Module.ccall('quill_page_pref', 'string', ['string'], [k]) === v,
                             [key, value], { timeout, polling: polling || 'raf' });
}

export async function waitForScene(page, scene, timeout = 30000) {
  await page.waitForFunction((s) => Module.ccall('quill_page_scene', 'string', [], []) === s, scene,
                             { timeout, polling: 100 });
}

export async function position(page, path) {
  const text = await ask(page, 'quill_page_position', path);
  return text ? text.split(' ').map(Number) : null;
}

// Fingers on the screen, sent as the browser's touch events: `points` lists every finger that
// is down after the change, by id.
export class Fingers {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.down = new Map();
  }
  static async on(page) {
    return new Fingers(page, await page.context().newCDPSession(page));
  }
  points() {
    return [...this.down.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
  }
  async press(id, at) {
    this.down.set(id, at);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }
  async move(id, at) {
    this.down.set(id, at);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }
  async lift(id) {
    this.down.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.points() });
  }
  // A tap: down, a frame or two held, up.
  async tap(at, id = 9) {
    await this.press(id, at);
    await this.page.waitForTimeout(60);
    await this.lift(id);
    await this.page.waitForTimeout(60);
  }
}

// How many colours a PNG screenshot holds, up to `enough`: a blank or one-colour page has 1.
export function colourCount(png, enough = 16) {
  let at = 8;
  let width = 0, height = 0, depth = 0, type = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const kind = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); depth = body[8]; type = body[9]; }
    if (kind === 'IDAT') data.push(body);
    at += 12 + length;
  }
  if (depth !== 8 || (type !== 2 && type !== 6)) throw new Error(`unexpected PNG (depth ${depth}, type ${type})`);
  const channels = type === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = [new Uint8Array(stride), new Uint8Array(stride)];
  const seen = new Set();
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const prev = rows[(y + 1) % 2], cur = rows[y % 2];
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = v & 0xff;
    }
    for (let x = 0; x < width; x += 7) {
      const o = x * channels;
      seen.add((cur[o] << 16) | (cur[o + 1] << 8) | cur[o + 2]);
      if (seen.size >= enough) return seen.size;
    }
  }
  return seen.size;
}

export function readJson(file) {
  return JSON.parse(readFileSync(file, 'utf8'));
}
