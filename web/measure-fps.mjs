// The page's frame rate per scene on Chromium's software WebGL 2 (SwiftShader), on a phone-sized
// landscape screen with touch, for one or more built sites measured side by side in one run:
//
//   node web/measure-fps.mjs [--seconds N] [--settle N] [--rounds N] [--ratio R] [--gl] [--cpu]
//                            [--touch] [--cores N] [--scenes menu,free,...] [SITE_DIR ...]
//
// SITE_DIR defaults to build-web/site; give two (an old build and a new one) to compare them.
// Each scene is one of the look fixtures played through ?scenario= with a long wait added at its
// end: once the fixture has set the scene up, the animation frames of the next N seconds are
// counted (requestAnimationFrame in the page). With --touch the scenes the game reaches by touch
// from its first screen in a few taps (menu, onboarding) are measured in free play instead, for a page whose
// scenarios do not yet hand their frames back to the browser.
//
// --gl counts the WebGL calls a frame makes (by name); --cpu gives the processor time the page's
// renderer process and the GPU process (where SwiftShader runs) took a frame. --cores N keeps
// the browser to N processors (taskset), as on a machine busy with other work or a weaker one,
// so builds that both reach the display's 60 frames a second on an idle machine still compare. The sites are
// measured in turns, scene by scene, so both see the same load on the machine.
import { cpSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { startServer } from './serve.mjs';
import { findChromium, Fingers, locate, waitForPref, waitForScene } from './tests/browser.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const repo = resolve(here, '..');

const options = { seconds: 8, settle: 2, rounds: 1, ratio: 3, gl: false, cpu: false, touch: false, cores: 0,
                  scenes: ['menu', 'onboarding', 'taxi', 'free', 'care'], sites: [] };
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  const value = () => process.argv[++i];
  if (a === '--seconds') options.seconds = Number(value());
  else if (a === '--settle') options.settle = Number(value());
  else if (a === '--rounds') options.rounds = Number(value());
  else if (a === '--ratio') options.ratio = Number(value());
  else if (a === '--scenes') options.scenes = value().split(',');
  else if (a === '--gl') options.gl = true;
  else if (a === '--cpu') options.cpu = true;
  else if (a === '--touch') options.touch = true;
  else if (a === '--cores') options.cores = Number(value());
  else if (a.startsWith('--')) { console.error(`unknown option ${a}`); process.exit(2); }
  else options.sites.push(resolve(a));
}
if (!options.sites.length) options.sites.push(join(repo, 'build-web', 'site'));
for (const site of options.sites)
  if (!existsSync(join(site, 'index.html'))) { console.error(`no page at ${site}`); process.exit(2); }

const device = { viewport: { width: 844, height: 390 }, deviceScaleFactor: options.ratio, hasTouch: true, isMobile: true };
const flags = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
               '--disable-quic', '--disable-default-apps', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
               '--use-gl=angle', '--autoplay-policy=no-user-gesture-required'];

// The look fixtures, each with a marker line and a wait long enough for the measurement.
const fixtures = { menu: 'look_menu', onboarding: 'look_onboarding', taxi: 'look_taxi', free: 'look_free',
                   care: 'look_care' };
const waitSeconds = Math.ceil(options.settle + options.seconds + 10);

// Each site is served from a copy with the measuring fixtures beside the shipped ones, so the
// built folder is left as it is.
function prepareSite(site) {
  const copy = mkdtempSync(join(tmpdir(), 'quillenmoor-fps-'));
  cpSync(site, copy, { recursive: true });
  const from = join(repo, 'tests', 'scenarios', 'fixtures');
  for (const name of Object.values(fixtures)) {
    const text = readFileSync(join(from, `${name}.scn`), 'utf8');
    writeFileSync(join(copy, 'scenarios', 'fixtures', `fps_${name}.scn`),
                  `${text.trimEnd()}\nlog "fps: measure"\nwait ${waitSeconds}\n`);
  }
  return copy;
}

// Counts every WebGL 2 call by name, per animation frame, from before the page's own script runs.
function countGlCalls() {
  const counts = new Map();
  const proto = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (!d || typeof d.value !== 'function' || name === 'constructor') continue;
    const original = d.value;
    proto[name] = function (...args) {
      counts.set(name, (counts.get(name) || 0) + 1);
      return original.apply(this, args);
    };
  }
  window.quillGlCounts = counts;
}

// The page's animation frames from now on, for `seconds`: how many, and the gaps between them.
async function frameTimes(page, seconds) {
  return page.evaluate((s) => new Promise((done) => {
    const times = [];
    const glAtStart = window.quillGlCounts ? new Map(window.quillGlCounts) : null;
    const tick = (t) => {
      times.push(t);
      if (t - times[0] < s * 1000) { requestAnimationFrame(tick); return; }
      let gl = null;
      if (glAtStart) {
        gl = {};
        for (const [name, n] of window.quillGlCounts) {
          const d = n - (glAtStart.get(name) || 0);
          if (d) gl[name] = d;
        }
      }
      done({ times, gl });
    };
    requestAnimationFrame(tick);
  }), seconds);
}

// Processor seconds so far of each of the browser's processes, by kind (renderer, gpu-process).
function processTimes(browserPid) {
  const ticks = 100;  // the kernel's clock ticks a second on Linux
  const kids = new Map();
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      kids.set(pid, { ppid: fields[1], cpu: (Number(fields[11]) + Number(fields[12])) / ticks });
    } catch {}
  }
  const ours = new Set([String(browserPid)]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const [pid, k] of kids) if (!ours.has(pid) && ours.has(k.ppid)) { ours.add(pid); grew = true; }
  }
  const byPid = {};
  for (const pid of ours) {
    let cmd = '';
    try { cmd = readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch { continue; }
    byPid[pid] = { kind: /--type=([a-z-]+)/.exec(cmd)?.[1] || 'browser', cpu: kids.get(pid).cpu };
  }
  return byPid;
}

// Processor milliseconds a frame by kind of process, over the processes alive at both readings.
function cpuPerFrame(before, after, frames) {
  const byKind = {};
  for (const [pid, a] of Object.entries(after)) {
    if (!(pid in before)) continue;
    byKind[a.kind] = (byKind[a.kind] || 0) + (a.cpu - before[pid].cpu);
  }
  for (const kind of Object.keys(byKind)) byKind[kind] = Math.round((byKind[kind] / frames) * 1e4) / 10;
  return byKind;
}

async function reachByTouch(page, origin, scene) {
  await page.goto(`${origin}/`);
  await page.waitForFunction(() => window.quillFirstFrame !== undefined, null, { timeout: 60000 });
  const fingers = await Fingers.on(page);
  const tap = async (query, timeout) => fingers.tap(await locate(page, query, timeout));
  await tap('@PrivacyPolicy.AcceptPolicy');
  await waitForPref(page, 'PrivacyPolicy', '1');
  await tap('@DairRewardSystemPrefb.CloseWindow');
  if (scene === 'menu') return;
  await tap('@MainMenu.BTN_Play');
  if (scene === 'onboarding') {
    // A first ride goes through the onboarding whichever mode is chosen.
    await tap('@ModeSelection.BTN_Select("two")');
    await waitForScene(page, 'OnBording', 60000);
    return;
  }
  throw new Error(`${scene} is not reached by touch here`);
}

async function reachByScenario(page, origin, scene) {
  const marked = new Promise((done, fail) => {
    page.on('console', (m) => {
      if (m.text() === 'fps: measure') done();
      if (/^quillenmoor: exit/.test(m.text())) fail(new Error(`${scene}: the scenario ended (${m.text()})`));
    });
  });
  await page.goto(`${origin}/?scenario=scenarios/fixtures/fps_${fixtures[scene]}.scn`);
  let timer;
  const late = new Promise((_, fail) => { timer = setTimeout(() => fail(new Error(`${scene}: no marker line`)), 120000); });
  await Promise.race([marked, late]).finally(() => clearTimeout(timer));
}

function quantile(sorted, q) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN;
}

async function measure(browser, origin, scene) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (options.gl) await page.addInitScript(countGlCalls);
  try {
    if (options.touch) await reachByTouch(page, origin, scene);
    else await reachByScenario(page, origin, scene);
    await page.waitForTimeout(options.settle * 1000);
    const cpuBefore = options.cpu ? processTimes(browser.pid) : null;
    const { times, gl } = await frameTimes(page, options.seconds);
    const cpuAfter = options.cpu ? processTimes(browser.pid) : null;
    const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
    const elapsed = (times.at(-1) - times[0]) / 1000;
    const frames = gaps.length;
    const result = { fps: frames / elapsed, p50: quantile(gaps, 0.5), p90: quantile(gaps, 0.9), frames };
    if (gl) {
      result.gl = Object.fromEntries(Object.entries(gl).sort((a, b) => b[1] - a[1])
        .map(([name, n]) => [name, Math.round((n / frames) * 10) / 10]));
    }
    if (cpuBefore) result.cpu = cpuPerFrame(cpuBefore, cpuAfter, frames);
    if (errors.length) result.errors = errors;
    return result;
  } finally {
    await context.close();
  }
}

const served = [];
for (const site of options.sites) {
  const copy = prepareSite(site);
  const server = await startServer(copy, 0);
  served.push({ site, copy, server, origin: `http://127.0.0.1:${server.address().port}` });
}
// The browser on the first N processors: started through a small wrapper that runs it under taskset.
function launcher() {
  if (!options.cores) return findChromium();
  const dir = mkdtempSync(join(tmpdir(), 'quillenmoor-fps-cores-'));
  const file = join(dir, 'chromium');
  writeFileSync(file, `#!/bin/sh\nexec taskset -c 0-${options.cores - 1} "${findChromium()}" "$@"\n`, { mode: 0o755 });
  return file;
}
const browser = await chromium.launch({ executablePath: launcher(), headless: true, args: flags });
// Chromium's own process (the child of this one), for the processor times of its children.
browser.pid = readdirSync('/proc').filter((p) => /^\d+$/.test(p)).find((pid) => {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1] === String(process.pid) &&
           readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('remote-debugging-pipe');
  } catch {
    return false;
  }
});
const results = new Map();
try {
  console.log(`${device.viewport.width}x${device.viewport.height} at pixel ratio ${options.ratio}, ` +
              `${options.seconds} s a scene after ${options.settle} s, ${options.rounds} round(s), ` +
              (options.touch ? 'by touch' : 'look fixtures through ?scenario=') +
              (options.cores ? `, on ${options.cores} processor(s)` : ''));
  for (let round = 0; round < options.rounds; round++) {
    for (const scene of options.scenes) {
      for (const s of served) {
        let r;
        try {
          r = await measure(browser, s.origin, scene);
        } catch (e) {
          r = { error: e.message.split('\n')[0] };
        }
        const key = `${scene}\t${s.site}`;
        if (!results.has(key)) results.set(key, []);
        results.get(key).push(r);
        const text = r.error ? r.error
          : `${r.fps.toFixed(1)} fps (frame p50 ${r.p50.toFixed(1)} ms, p90 ${r.p90.toFixed(1)} ms)` +
            (r.cpu ? ` cpu ms/frame ${JSON.stringify(r.cpu)}` : '') + (r.errors ? ` errors: ${r.errors.join('; ')}` : '');
        console.log(`${scene.padEnd(11)} ${s.site}: ${text}`);
        if (r.gl) console.log(`  gl calls a frame: ${JSON.stringify(r.gl)}`);
      }
    }
  }
  if (options.rounds > 1) {
    console.log('\nmedian of rounds:');
    for (const [key, rs] of results) {
      const fps = rs.filter((r) => !r.error).map((r) => r.fps).sort((a, b) => a - b);
      const [scene, site] = key.split('\t');
      console.log(`${scene.padEnd(11)} ${site}: ${fps.length ? quantile(fps, 0.5).toFixed(1) + ' fps' : 'n/a'}` +
                  (fps.length ? ` (${fps.map((f) => f.toFixed(1)).join(', ')})` : ''));
    }
  }
} finally {
  await browser.close();
  for (const s of served) {
    s.server.close();
    rmSync(s.copy, { recursive: true, force: true });
  }
}
