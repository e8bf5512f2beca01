// The game in headless Chromium: a new game played through taps, the save found
// again after a reload, a simulated video, pause on a hidden page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { serve, launch, open, state, tap, centre } from './harness.mjs';
import { decodePng, compare } from './png.mjs';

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

// The pixels of a rect of a screenshot (CSS pixels at a device scale of 1).
function region(shot, [x, y, w, h]) {
  const px = [];
  for (let j = Math.ceil(y); j < Math.floor(y + h); ++j)
    for (let i = Math.ceil(x); i < Math.floor(x + w); ++i) {
      const o = (j * shot.width + i) * 4;
      px.push([shot.rgba[o], shot.rgba[o + 1], shot.rgba[o + 2]]);
    }
  return px;
}
const luma = ([r, g, b]) => 0.299 * r + 0.587 * g + 0.114 * b;

test('the first frame shows the choice panel and its Chinese caption', async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  await page.goto(`${server.url}?test&store=memory&seed=7`);
  await page.waitForFunction(() => window.zarvelloPage && zarvelloPage.frames >= 1);
  const shot = decodePng(await page.screenshot());
  const rects = await page.evaluate((p) => zarvelloPage.rects(p), CHOICE);
  const title = rects[`${CHOICE}/Body/Title`];
  assert.ok(title, 'the caption is in the draw list');
  assert.equal((await state(page)).objects[`${CHOICE}/Body/Title`].text, '选择产品');

  // The panel: its body is mostly the light card colour, not the scene behind it.
  const body = region(shot, rects[`${CHOICE}/Body`]);
  const light = body.filter((p) => luma(p) > 220).length / body.length;
  assert.ok(light > 0.3, `panel body light share ${light}`);
  // The caption: dark glyph ink on the card, spread over four characters' width.
  const ink = region(shot, title).map((p, i) => [luma(p) < 110, i % Math.floor(title[2])]);
  const inkShare = ink.filter(([dark]) => dark).length / ink.length;
  assert.ok(inkShare > 0.03 && inkShare < 0.5, `caption ink share ${inkShare}`);
  const columns = new Set(ink.filter(([dark]) => dark).map(([, x]) => x));
  assert.ok(columns.size > 4 * 20, `caption ink spans ${columns.size} columns`);
  assert.deepEqual(page.errors ?? [], []);
  await context.close();
});

for (const renderer of ['canvas2d', 'webgl2']) {
  test(`a fixed scene drawn with ${renderer} looks as the desktop host draws it`, { skip: !process.env.ZV_DESKTOP_SHOT && 'ZV_DESKTOP_SHOT (the desktop screenshot of the same scene) is not set' }, async () => {
    // The desktop's: zarvello --store memory --seed 7 --screenshot FILE --frames 90.
    const desktop = decodePng(readFileSync(process.env.ZV_DESKTOP_SHOT));
    const context = await browser.newContext({ viewport: { width: desktop.width, height: desktop.height } });
    const page = await open(context, server.url, `store=memory&seed=7&fixed-frames=90&renderer=${renderer}`);
    assert.equal(await page.evaluate(() => zarvelloPage.renderer), renderer);
    const shot = decodePng(await page.screenshot());
    // Glyph edges are rasterised by different engines; everything else must match.
    const d = compare(shot, desktop, 32);
    assert.ok(d.overShare < 0.015 && d.mean < 3, `differs from the desktop: ${JSON.stringify(d)}`);
    await context.close();
  });
}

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
