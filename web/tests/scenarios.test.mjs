// Shipped scenarios of each mode played in the page through ?scenario=, with the exit code the
// runner gives; a scenario the site does not have, or from another site, exits 2.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { skipUnlessReady, useSiteAndBrowser } from './browser.mjs';

skipUnlessReady();
let browser, origin;
useSiteAndBrowser((b, o) => ((browser = b), (origin = o)));

async function play(query) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
  const page = await context.newPage();
  const lines = [];
  const ended = new Promise((done) => page.on('console', (m) => {
    lines.push(m.text());
    const exit = /^quillenmoor: exit (\d+)$/.exec(m.text());
    if (exit) done(Number(exit[1]));
  }));
  await page.goto(`${origin}/?${query}`);
  let timer;
  const late = new Promise((_, fail) => { timer = setTimeout(() => fail(new Error(`${query}: no exit line`)), 90000); });
  const code = await Promise.race([ended, late]).finally(() => clearTimeout(timer));
  await context.close();
  return { code, lines };
}

const table = [
  ['scenario=scenarios/menu_first_run.scn', 0],
  ['scenario=scenarios/taxi_level_03.scn', 0],
  ['scenario=scenarios/free_ride.scn', 0],
  ['scenario=scenarios/care_level_2.scn', 0],
  ['scenario=scenarios/presentation_turntable.scn', 0],  // loads a scene file from beside it
  ['scenario=scenarios/prefs_store.scn&data=kept', 0],
  ['scenario=scenarios/failing/expectation_fails.scn', 1],
  ['scenario=scenarios/failing/unknown_object.scn', 2],
  ['scenario=scenarios/no_such_scenario.scn', 2],
  ['scenario=https://example.invalid/a.scn', 2],
  ['scenario=scenarios/menu_consent.scn&data=../escape', 2],
];

for (const [query, want] of table) {
  test(`?${query} exits ${want}`, async () => {
    const { code, lines } = await play(query);
    assert.equal(code, want, lines.join('\n'));
    assert.equal(lines.at(-1), `quillenmoor: exit ${want}`, 'the exit line is the last one');
  });
}
