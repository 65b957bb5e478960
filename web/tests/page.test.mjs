// The page on a phone held sideways and on a tablet: it loads and draws with no console error,
// and a phone held upright gets the notice to turn it, over the paused game.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ask, colourCount, Fingers, locate, openGame, phone, skipUnlessReady, tablet, useSiteAndBrowser,
         waitForFirstFrame, waitForPref, watchConsole } from './browser.mjs';

skipUnlessReady();
let browser, origin, server;
useSiteAndBrowser((b, o, s) => ((browser = b), (origin = o), (server = s)));

for (const [name, device] of [['a phone at 844 x 390, pixel ratio 3, with touch', phone],
                              ['a 4:3 tablet with touch', tablet]]) {
  test(`loads and draws on ${name}`, async () => {
    const context = await browser.newContext(device);
    const page = await context.newPage();
    const seen = watchConsole(page);
    await openGame(page, origin + '/');
    await page.waitForTimeout(1500);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, Module.canvas.clientWidth]);
    assert.equal(size[2], device.viewport.width, 'the canvas fills the viewport');
    assert.ok(size[0] >= device.viewport.width && size[0] / size[1] > 1.2, `drawing buffer ${size[0]} x ${size[1]}`);
    assert.ok(colourCount(await page.screenshot()) > 8, 'the first screen is drawn, not one colour');
    assert.deepEqual(seen.errors, []);
    await context.close();
  });
}

// The page carries the scene files the game loads; scenes/gen (their generators and level
// tables) stays out of the download, as it does out of the install.
test('the page carries the scenes and prefabs, not the scene generators', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page, origin + '/');
  const [scenes, generators] =
    await page.evaluate(() => [Module.FS.readdir('/scenes'), Module.FS.analyzePath('/scenes/gen').exists]);
  for (const name of ['scenes.json', 'MainScene.json', 'prefabs']) assert.ok(scenes.includes(name), scenes.join(' '));
  assert.equal(generators, false, 'scenes/gen is in the page');
  await context.close();
});

test('a phone held upright shows the notice to turn it, and the game waits', async () => {
  const context = await browser.newContext({ ...phone, viewport: { width: 390, height: 844 } });
  const page = await context.newPage();
  const seen = watchConsole(page);
  await openGame(page, origin + '/');
  const notice = page.locator('#turn');
  assert.equal(await notice.isVisible(), true);
  assert.match(await notice.innerText(), /Turn your phone/);
  assert.equal(await page.evaluate(() => Module.quillPortrait), true);
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(300);
  assert.equal(await notice.isVisible(), false);
  assert.equal(await page.evaluate(() => Module.quillPortrait), false);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a browser without WebGL 2 gets a message instead of a blank page', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  });
  await page.goto(origin + '/');
  const message = page.locator('#nogl');
  await message.waitFor({ state: 'visible', timeout: 10000 });
  assert.match(await message.innerText(), /needs WebGL 2/);
  await context.close();
});

// The first visit keeps the site (the service worker, registered once the game has started,
// takes the files from the browser's cache, so a phone downloads the code and data once), and
// the next visit starts without a network.
test('a first visit downloads the game once and a second visit plays offline', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const seen = watchConsole(page);
  const sent = [];
  const count = (req) => sent.push(new URL(req.url, origin).pathname);
  server.on('request', count);
  await openGame(page, origin + '/');
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  server.off('request', count);
  for (const file of ['/index.wasm', '/index.data', '/index.js'])
    assert.equal(sent.filter((path) => path === file).length, 1, `${file} sent once: ${sent.join(' ')}`);
  await context.setOffline(true);
  await page.reload();
  await waitForFirstFrame(page);
  await page.waitForTimeout(500);
  assert.ok(colourCount(await page.screenshot()) > 8, 'the game draws offline');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a browser that refuses storage still plays, on the values held for the visit', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
  const seen = watchConsole(page);
  await openGame(page, origin + '/');
  assert.equal(await page.evaluate(() => Module.quillStorage.persistent), false);
  await (await Fingers.on(page)).tap(await locate(page, '@PrivacyPolicy.AcceptPolicy'));
  await waitForPref(page, 'PrivacyPolicy', '1');
  assert.notEqual(await ask(page, 'quill_page_locate', '@DairRewardSystemPrefb.CloseWindow'), '', 'the game goes on');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('the first tap on a phone asks for the whole screen', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const seen = watchConsole(page);
  await openGame(page, origin + '/');
  assert.equal(await page.evaluate(() => document.fullscreenElement), null);
  await (await Fingers.on(page)).tap({ x: 20, y: 200 });
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement, null, { timeout: 5000 });
  assert.deepEqual(seen.errors, []);
  await context.close();
});
