// Plays every scenario the site ships through ?scenario= and prints each one's exit code beside
// the one `run` gives (from the native build), so the two can be compared at a glance:
//   node web/tests/sweep.mjs [SPEED] [QUILLENMOOR]
// A line ends in "differs" where they disagree; the last line counts them.
import { execFileSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { launchBrowser, serve, site } from './browser.mjs';

const speed = Number(process.argv[2] || 50);
const exe = resolve(process.argv[3] || 'build/bin/quillenmoor');
const root = join(site, 'scenarios');
const files = [
  ...readdirSync(root).filter((f) => f.endsWith('.scn')),
  ...readdirSync(join(root, 'failing')).filter((f) => f.endsWith('.scn')).map((f) => `failing/${f}`),
].sort();

function runExit(file) {
  try {
    execFileSync(exe, ['run', '--scenes', resolve('scenes'), join(root, file)], { stdio: 'ignore' });
    return 0;
  } catch (e) {
    return e.status;
  }
}

const { server, origin } = await serve();
const browser = await launchBrowser();
let differ = 0;
for (const file of files) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  const code = await new Promise((done) => {
    const timer = setTimeout(() => done('none'), 180000);
    page.on('console', (m) => {
      const exit = /^quillenmoor: exit (\d+)$/.exec(m.text());
      if (exit) { clearTimeout(timer); done(Number(exit[1])); }
    });
    page.goto(`${origin}/?scenario=scenarios/${file}&speed=${speed}`);
  });
  await context.close();
  const want = runExit(file);
  if (code !== want) differ++;
  console.log(`${file}: page ${code}, run ${want}${code === want ? '' : ' differs'}`);
}
await browser.close();
server.close();
console.log(`${files.length} scenarios, ${differ} differ`);
process.exit(differ ? 1 : 0);
