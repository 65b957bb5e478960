// Scenarios played in the page through ?scenario=: shipped ones of each mode with the exit code
// the runner gives, played over the browser's animation frames with their lines as they come; a
// scenario the site does not have, or from another site, or with a bad store name or speed,
// exits 2.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { colourCount, skipUnlessReady, useSiteAndBrowser } from './browser.mjs';

skipUnlessReady();
let browser, origin;
useSiteAndBrowser((b, o) => ((browser = b), (origin = o)));

// Plays the page at ?query and collects its console lines, each with the number of animation
// frames the browser had shown when it came. `scenarios` serves extra scenario files by name.
async function play(query, scenarios = {}) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, serviceWorkers: 'block' });
  for (const [name, text] of Object.entries(scenarios))
    await context.route(`${origin}/scenarios/${name}`, (route) => route.fulfill({ body: text, contentType: 'text/plain' }));
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.quillAnimationFrames = 0;
    const count = () => { window.quillAnimationFrames++; requestAnimationFrame(count); };
    requestAnimationFrame(count);
    window.quillLines = [];
    for (const kind of ['log', 'warn', 'error', 'info']) {
      const real = console[kind];
      console[kind] = function (...args) {
        window.quillLines.push([window.quillAnimationFrames, args.join(' ')]);
        return real.apply(this, args);
      };
    }
  });
  const ended = new Promise((done) => page.on('console', (m) => {
    const exit = /^quillenmoor: exit (\d+)$/.exec(m.text());
    if (exit) done(Number(exit[1]));
  }));
  await page.goto(`${origin}/?${query}`);
  let timer;
  const late = new Promise((_, fail) => { timer = setTimeout(() => fail(new Error(`${query}: no exit line`)), 90000); });
  const code = await Promise.race([ended, late]).finally(() => clearTimeout(timer));
  const timed = await page.evaluate(() => window.quillLines);
  const covered = await page.evaluate(() => !document.getElementById('loading').classList.contains('hidden'));
  const colours = colourCount(await page.screenshot());
  await context.close();
  return { code, timed, lines: timed.map(([, text]) => text), covered, colours };
}

// The browser tests play the longer scenarios twenty game frames a drawn frame, as
// `play --speed 20` would in the window.
const table = [
  ['scenario=scenarios/menu_first_run.scn&speed=20', 0],
  ['scenario=scenarios/taxi_level_03.scn&speed=20', 0],
  ['scenario=scenarios/free_ride.scn&speed=20', 0],
  ['scenario=scenarios/care_level_2.scn&speed=20', 0],
  ['scenario=scenarios/presentation_turntable.scn&speed=20', 0],  // loads a scene file from beside it
  ['scenario=scenarios/prefs_store.scn&data=kept&speed=20', 0],
  ['scenario=scenarios/failing/expectation_fails.scn', 1],
  ['scenario=scenarios/failing/unknown_object.scn', 2],
  ['scenario=scenarios/no_such_scenario.scn', 2],
  ['scenario=https://example.invalid/a.scn', 2],
  ['scenario=scenarios/menu_consent.scn&data=../escape', 2],
  ['scenario=scenarios/menu_consent.scn&speed=0', 2],
  ['scenario=scenarios/menu_consent.scn&speed=2x', 2],
  ['scenario=scenarios/menu_consent.scn&speed=1001', 2],
];

for (const [query, want] of table) {
  test(`?${query} exits ${want}`, async () => {
    const { code, lines } = await play(query);
    assert.equal(code, want, lines.join('\n'));
    assert.equal(lines.at(-1), `quillenmoor: exit ${want}`, 'the exit line is the last one');
  });
}

// Notes, a failed expectation and the exit line, each some game frames after the one before.
const paced = `start
log "first note"
frames 40
expect prefs Coins == 5
frames 40
log "second note"
frames 20
`;

// At one game frame an animation frame (the window's pace), or N at &speed=N, the lines come
// out over the frames they happen in, not all at once when the scenario is over; the game is
// seen meanwhile, and its last picture stays.
for (const [speed, per] of [['', 1], ['&speed=10', 10]]) {
  test(`a scenario plays over animation frames, ${per} game frame(s) each, its lines as they come`, async () => {
    const { code, timed, lines, covered, colours } = await play(`scenario=scenarios/paced.scn${speed}`,
                                                                 { 'paced.scn': paced });
    assert.equal(code, 1, lines.join('\n'));
    assert.equal(covered, false, 'the loading cover is gone, so the scenario is seen');
    assert.ok(colours > 8, 'the scenario\'s last picture stays on the page');
    const at = (pattern) => {
      const hit = timed.find(([, text]) => pattern.test(text));
      assert.ok(hit, `${pattern} in\n${lines.join('\n')}`);
      return hit[0];
    };
    const first = at(/^first note$/);
    const failed = at(/paced\.scn:4: expected prefs Coins == 5, found 0/);
    const second = at(/^second note$/);
    const exit = at(/^quillenmoor: exit 1$/);
    assert.ok(failed - first >= 40 / per, `the failure ${failed - first} frames after the first note`);
    assert.ok(second - failed >= 40 / per, `the second note ${second - failed} frames after the failure`);
    assert.ok(exit - second >= 20 / per, `the exit ${exit - second} frames after the second note`);
  });
}
