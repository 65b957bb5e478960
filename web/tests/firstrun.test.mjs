// A first run on a phone, by touch only: the consent gate, the daily window, the menu, the mode
// and level choosers, the shop, the ad, the onboarding ride, and the first taxi level, where one
// finger holds the stick forward while another taps Gallop. Every step draws a picture.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { colourCount, Fingers, locate, openGame, phone, position, skipUnlessReady, useSiteAndBrowser,
         waitForPref, waitForScene, watchConsole } from './browser.mjs';

skipUnlessReady();
let browser, origin;
useSiteAndBrowser((b, o) => ((browser = b), (origin = o)));

test('first run from the consent gate to a taxi level by touch', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const seen = watchConsole(page);
  await openGame(page, origin + '/');
  const fingers = await Fingers.on(page);
  const shot = async (step) => {
    assert.ok(colourCount(await page.screenshot()) > 4, `${step}: the screen is drawn, not one colour`);
  };
  const tap = async (query, timeout) => fingers.tap(await locate(page, query, timeout));

  await shot('consent');
  await tap('@PrivacyPolicy.AcceptPolicy');
  await waitForPref(page, 'PrivacyPolicy', '1');
  await tap('@DairRewardSystemPrefb.CloseWindow');
  await shot('menu');
  await tap('@MainMenu.BTN_Play');
  await tap('@ModeSelection.BTN_Select("one")');
  await waitForPref(page, 'Mode', 'one');
  await shot('levels');
  await tap('@LevelSelection.BTN_SelectLevel(0)');
  await shot('shop');
  await tap('@Shop.btn_Start');
  // The interstitial before the ride, closed with its X.
  await page.waitForTimeout(500);
  await fingers.tap(await locate(page, 'ad-close'));
  await waitForScene(page, 'OnBording');
  await shot('onboarding');

  // The onboarding ride: each button shows when the step before is done.
  for (const button of ['/Canvas/Mount', '/Canvas/Fly', '/Canvas/Up', '/Canvas/Speed', '/Canvas/Fly_2'])
    await tap(button, 30000);
  await waitForScene(page, 'MainScene', 40000);
  await waitForPref(page, 'FirstTime', '1');
  await shot('taxi level');

  // Level 0: the instructions, then on foot to the horse with the stick, and mount.
  await tap('@GameManager.BTN_Ins_OK');
  const stick = await locate(page, '/ControlCanvas/Joystick');
  const forward = { x: stick.x, y: stick.y - 40 };
  await fingers.press(0, stick);
  for (let i = 1; i <= 4; i++) await fingers.move(0, { x: stick.x, y: stick.y - 10 * i });
  // Held forward until the horse is near enough to mount.
  const mount = await locate(page, '@RideControls.Mount', 30000);
  await fingers.lift(0);
  await fingers.tap(mount);
  await page.waitForTimeout(500);

  // Stick forward with one finger, Gallop with another; the stick keeps its hold through the tap.
  const start = await position(page, '/Horse0');
  assert.ok(start, 'the horse is there');
  await fingers.press(0, stick);
  for (let i = 1; i <= 4; i++) await fingers.move(0, { x: stick.x, y: stick.y - 10 * i });
  await page.waitForTimeout(800);
  await fingers.tap(await locate(page, '@RideControls.Gallop'), 1);
  const atTap = await position(page, '/Horse0');
  await fingers.move(0, forward);
  await page.waitForTimeout(1500);
  const later = await position(page, '/Horse0');
  await shot('riding');
  await fingers.lift(0);
  const moved = (a, b) => Math.hypot(b[0] - a[0], b[2] - a[2]);
  assert.ok(moved(start, atTap) > 0.5, `the horse walks on the stick (${moved(start, atTap).toFixed(2)} m)`);
  assert.ok(moved(atTap, later) > 2, `and rides on after Gallop is tapped (${moved(atTap, later).toFixed(2)} m)`);
  assert.deepEqual(seen.errors, []);
  await context.close();
});
