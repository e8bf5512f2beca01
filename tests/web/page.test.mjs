// The game in headless Chromium: a new game played through taps, the save found
// again after a reload, a simulated video, pause on a hidden page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, open, state, tap, centre } from './harness.mjs';

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

const CHOICE = 'Canvas/PanelChooseItem';

test('a new game is played through taps and its save is found after a reload', async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await open(context, server.url);
  let s = await state(page);
  assert.equal(s.objects[CHOICE].active, true, 'a new game opens the choice');
  assert.equal(s.state.GameManager.openFloors, 0);
  assert.equal(await page.evaluate(() => localStorage.getItem('zarvello.save')), null);

  await tap(page, `${CHOICE}/Body/Next`);
  await tap(page, `${CHOICE}/Body/Next`);
  await tap(page, `${CHOICE}/Body/Done`);
  s = await state(page);
  assert.equal(s.objects[CHOICE].active, false);
  assert.equal(s.state.GameManager.openFloors, 1);
  const saved = JSON.parse(await page.evaluate(() => localStorage.getItem('zarvello.save')));
  assert.equal(saved.format, 'zarvello-store-1');
  assert.ok(saved.entries.Save, 'the save record is in the item');

  await page.reload();
  await page.waitForFunction(() => window.zarvelloPage && zarvelloPage.ready && zarvelloPage.frames > 3);
  s = await state(page);
  assert.equal(s.state.GameManager.openFloors, 1, 'the reloaded page plays the saved game');
  assert.equal(s.objects[CHOICE].active, false);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('touches on a high-density phone screen land where the game draws its buttons', async () => {
  // A phone is narrower than the game: the canvas is letterboxed top and bottom.
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const page = await open(context, server.url, 'store=memory');
  const next = await centre(page, `${CHOICE}/Body/Next`);
  assert.ok(next.x < 390 && next.y > (844 - 390 * 960 / 540) / 2, 'inside the letterboxed canvas');
  assert.equal(await page.evaluate(() => document.getElementById('game').width), 390 * 3, 'drawn at device pixels');
  await tap(page, `${CHOICE}/Body/Next`, { touch: true });
  await tap(page, `${CHOICE}/Body/Next`, { touch: true });
  await tap(page, `${CHOICE}/Body/Done`, { touch: true });
  assert.equal((await state(page)).state.GameManager.openFloors, 1);
  // A tap in the letterbox reaches nothing.
  await page.touchscreen.tap(195, 5);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a simulated video unlocks an offer only when watched to the end', async () => {
  // Each page asks once: after an early close the game drops further asks for a while.
  for (const watch of [false, true]) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await open(context, server.url, 'store=memory&video-seconds=1.5');
    // Which offers are locked is random: take the first one that is.
    const first = await state(page);
    const n = [0, 1, 2, 3, 4].find((i) => first.objects[`${CHOICE}/Body/Slots/Slot${i}/Lock`]?.active);
    assert.notEqual(n, undefined, 'some offer is locked behind a video');
    const SLOT = `${CHOICE}/Body/Slots/Slot${n}`;
    const unlocked = async () => {
      const s = await state(page);
      return !s.objects[`${SLOT}/Lock`].active && s.objects[SLOT].interactable;
    };

    await tap(page, `${SLOT}/Lock/Video`);
    await page.waitForSelector('#video:not([hidden])');
    assert.equal(await page.textContent('#video .hint'), '看完视频即可获得奖励');
    if (watch) {
      await page.waitForSelector('#video.completed', { timeout: 5000 });
      assert.equal(await page.textContent('#video .hint'), '奖励已获得，点击 × 关闭');
    }
    await page.click('#video .close');
    await page.waitForSelector('#video', { state: 'hidden' });
    await page.waitForTimeout(500);  // the report reaches the game some frames later
    assert.equal(await unlocked(), watch, watch ? 'a watched video unlocks' : 'an early close unlocks nothing');
    const shows = (await state(page)).sdk.calls.filter((c) => c.method === 'showWaterFallRewardAd');
    assert.equal(shows.length, 1);
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

test('a hidden page pauses the game and a visible one resumes it', async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await open(context, server.url, 'store=memory');
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const t0 = (await state(page)).unscaledTime;
  await page.waitForTimeout(400);
  assert.equal((await state(page)).unscaledTime, t0, 'no game time passes while hidden');
  await setHidden(false);
  await page.waitForFunction((t) => zarvelloPage.state().unscaledTime > t, t0);
  assert.deepEqual(page.errors, []);
  await context.close();
});
