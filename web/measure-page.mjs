// The page's own figures, measured in one run against make web's server (web/serve.mjs):
//
//   node web/measure-page.mjs [--visits N] [--rounds N] [--frames N] [SITE_DIR]
//
// (--visits first visits; --rounds turns of the frame benchmark, each native run against a page
// run of five rounds of --frames frames.)
//
// - a first visit's download: every file the server sends until the first frame (in a fresh
//   browser context each time), and with the service worker's copy for offline play, in bytes
//   as served and as gzip would send them;
// - the first frame after navigation: when the game had started (`quillFirstFrame`) and the
//   animation frame by which it had drawn, from the navigation's start;
// - the headless frame of the busiest taxi level (bench/TaxiWorld.h), in the page
//   (quill_page_bench_frame) and natively (quill_bench's BM_MainSceneFrameBusiestLevel), taken
//   in turns so both see the same load on the machine.
// Medians are printed, with every value measured.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { resolveInSite, startServer } from './serve.mjs';
import { launchBrowser, phone } from './tests/browser.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const repo = resolve(here, '..');
const options = { visits: 3, rounds: 5, frames: 40000, site: join(repo, 'build-web', 'site') };
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a === '--visits') options.visits = Number(process.argv[++i]);
  else if (a === '--rounds') options.rounds = Number(process.argv[++i]);
  else if (a === '--frames') options.frames = Number(process.argv[++i]);
  else options.site = resolve(a);
}
const bench = join(repo, 'build', 'bin', 'quill_bench');
if (!existsSync(join(options.site, 'index.html')) || !existsSync(bench)) {
  console.error(`needs the page (${options.site}) and the native benchmarks (${bench}): make web-build; make build`);
  process.exit(2);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(2);

const server = await startServer(options.site, 0);
// Every file the server sends, the service worker's requests included (which the page's own
// responses do not show).
let served = [];
server.on('request', (req) => served.push(new URL(req.url, 'http://x').pathname));
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchBrowser();

// One first visit: a context with nothing cached, on a phone.
async function firstVisit() {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.addInitScript(() => {
    const watch = () => {
      if (window.quillFirstFrame !== undefined && window.quillSeenStarted === undefined) {
        window.quillSeenStarted = true;
        // The frame after the one that saw the game start: the game's main loop has drawn by then.
        requestAnimationFrame(() => { window.quillDrawnBy = performance.now(); });
        return;
      }
      requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  });
  served = [];
  await page.goto(origin + '/');
  await page.waitForFunction(() => window.quillDrawnBy !== undefined, null, { timeout: 60000, polling: 50 });
  const [started, drawn] = await page.evaluate(() => [window.quillFirstFrame, window.quillDrawnBy]);
  const untilDrawn = [...served];
  // The service worker keeps the site for offline play once it is installed.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const whole = [...served];
  await context.close();
  const sizes = (paths) => {
    let raw = 0, gzip = 0;
    for (const path of paths) {
      const file = resolveInSite(options.site, path.endsWith('/') ? path + 'index.html' : path);
      if (!file || !existsSync(file)) continue;
      const body = readFileSync(file);
      raw += body.length;
      gzip += gzipSync(body, { level: 9 }).length;
    }
    return { raw, gzip };
  };
  const all = sizes(whole);
  let raw = 0, gzip = 0;
  const byFile = {};
  for (const path of untilDrawn) {
    const file = resolveInSite(options.site, path.endsWith('/') ? path + 'index.html' : path);
    if (!file || !existsSync(file)) continue;
    const body = readFileSync(file);
    const packed = gzipSync(body, { level: 9 }).length;
    raw += body.length;
    gzip += packed;
    byFile[path] = packed;
  }
  return { started, drawn, raw, gzip, byFile, allGzip: all.gzip, allRaw: all.raw, requests: whole.length };
}

// The busiest level's frame in the page, in microseconds: the page idles after an empty scenario,
// then plays five rounds of `frames` frames in one world and gives their median, so the rounds
// before the browser has compiled the code fully do not count.
async function pageFrame() {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, serviceWorkers: 'block' });
  await context.route(`${origin}/scenarios/idle.scn`, (route) => route.fulfill({ body: '# nothing\n' }));
  const page = await context.newPage();
  const ended = new Promise((done) => page.on('console', (m) => { if (/^quillenmoor: exit/.test(m.text())) done(); }));
  await page.goto(`${origin}/?scenario=scenarios/idle.scn`);
  await ended;
  const us = await page.evaluate(([frames]) => Module.ccall('quill_page_bench_frame', 'number', ['number', 'number'],
                                                            [frames, 5]), [options.frames]);
  await context.close();
  if (us < 0) throw new Error('the page could not ride the busiest level');
  return us;
}

function nativeFrame() {
  const out = execFileSync(bench, ['--benchmark_filter=^BM_MainSceneFrameBusiestLevel$', '--benchmark_format=json'],
                           { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const run = JSON.parse(out).benchmarks[0];
  return run.real_time;  // microseconds (the benchmark's unit)
}

const visits = [];
for (let i = 0; i < options.visits; i++) visits.push(await firstVisit());
const page = [], native = [];
for (let i = 0; i < options.rounds; i++) {
  native.push(nativeFrame());
  page.push(await pageFrame());
}
await browser.close();
server.close();

const last = visits.at(-1);
console.log(`first visit: ${mb(median(visits.map((v) => v.gzip)))} MB gzipped, ${mb(median(visits.map((v) => v.raw)))} MB as served`);
console.log(`  with the service worker's copy for offline play: ${mb(median(visits.map((v) => v.allGzip)))} MB gzipped, ` +
            `${mb(median(visits.map((v) => v.allRaw)))} MB as served (${last.requests} requests)`);
console.log(`  by file (gzipped MB): ${Object.entries(last.byFile).map(([f, b]) => `${f} ${mb(b)}`).join(', ')}`);
console.log(`first frame after navigation: started ${median(visits.map((v) => v.started)).toFixed(0)} ms, ` +
            `drawn by ${median(visits.map((v) => v.drawn)).toFixed(0)} ms ` +
            `(each: ${visits.map((v) => v.drawn.toFixed(0)).join(', ')})`);
const p = median(page), n = median(native);
console.log(`busiest level's headless frame: page ${p.toFixed(2)} us, native ${n.toFixed(2)} us, ${(p / n).toFixed(2)}x ` +
            `(page ${page.map((v) => v.toFixed(2)).join(', ')}; native ${native.map((v) => v.toFixed(2)).join(', ')})`);
