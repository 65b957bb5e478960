// Saves in the browser's storage: consent and coins given in one visit are there after a
// reload and after the browser is closed and started again on the same profile, and a write
// made just before the page is hidden is there even when the browser closes at once.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { after, before, test } from 'node:test';

import { ask, Fingers, launchOnProfile, locate, newProfile, openGame, phone, serve, skipUnlessReady,
         waitForFirstFrame, waitForPref, watchConsole } from './browser.mjs';

skipUnlessReady();
let server, origin;
const profile = newProfile();
const hiddenProfile = newProfile();
before(async () => {
  ({ server, origin } = await serve());
});
after(() => {
  server?.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(hiddenProfile, { recursive: true, force: true });
});

// The menu is up with the unclaimed daily reward, and the consent gate is not: what a
// returning player sees.
async function expectReturningPlayer(page, step) {
  await locate(page, '@DairRewardSystemPrefb.CloseWindow');
  await page.waitForTimeout(500);
  assert.equal(await ask(page, 'quill_page_locate', '@PrivacyPolicy.AcceptPolicy'), '', `${step}: consent is not asked again`);
  assert.equal(await ask(page, 'quill_page_pref', 'PrivacyPolicy'), '1', `${step}: consent kept`);
  assert.equal(await ask(page, 'quill_page_pref', 'Coins'), '100', `${step}: coins kept`);
}

let context;
after(() => context?.close());

// A phone's browser started on `profile`, with the game open and its console watched.
async function startOn(profile) {
  context = await launchOnProfile(profile, phone);
  const page = context.pages()[0] || (await context.newPage());
  const seen = watchConsole(page);
  await openGame(page, origin + '/');
  return { page, seen };
}

test('consent and coins outlive a reload and a new start of the browser', async () => {
  let { page, seen } = await startOn(profile);
  const fingers = await Fingers.on(page);
  await fingers.tap(await locate(page, '@PrivacyPolicy.AcceptPolicy'));
  await waitForPref(page, 'PrivacyPolicy', '1');
  await fingers.tap(await locate(page, '@DairRewardSystemPrefb.CloseWindow'));
  // The free-coins video (loaded a moment after the menu opens) pays once it has played for
  // its five seconds.
  await page.waitForTimeout(2500);
  await fingers.tap(await locate(page, '@MainMenu.BTN_WatchVideo'));
  await page.waitForTimeout(5800);
  await fingers.tap(await locate(page, 'ad-close'));
  await waitForPref(page, 'Coins', '100');
  // Written back to the browser's storage within a second of the write.
  await page.waitForTimeout(1200);

  await page.reload();
  await waitForFirstFrame(page);
  await expectReturningPlayer(page, 'after a reload');
  assert.deepEqual(seen.errors, []);
  await context.close();

  ({ page, seen } = await startOn(profile));
  await expectReturningPlayer(page, 'after the browser started again');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

// The page is hidden (a phone's home button, a tab closed) the moment the game has stored
// consent; the browser then closes without waiting for anything more.
test('a write just before the page is hidden is kept when the browser closes at once', async () => {
  let { page, seen } = await startOn(hiddenProfile);
  const fingers = await Fingers.on(page);
  await fingers.tap(await locate(page, '@PrivacyPolicy.AcceptPolicy'));
  await waitForPref(page, 'PrivacyPolicy', '1', 20000, 0);
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
  });
  await context.close();
  assert.deepEqual(seen.errors, []);

  ({ page, seen } = await startOn(hiddenProfile));
  assert.equal(await ask(page, 'quill_page_pref', 'PrivacyPolicy'), '1', 'consent kept');
  assert.deepEqual(seen.errors, []);
  await context.close();
});
