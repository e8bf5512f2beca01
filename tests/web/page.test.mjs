// The game in headless Chromium: a new game played through taps, the save found
// again after a reload, a simulated video, pause on a hidden page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { servedPage, open, state, tap, centre, frames } from './harness.mjs';
import { decodePng, compare } from './png.mjs';

const env = servedPage();

const CHOICE = 'Canvas/PanelChooseItem';
const WELCOME = 'Canvas/Tutorial/Step0/Card';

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

// Dark glyphs on an even card: the share of pixels well below the rect's usual
// brightness, and how many columns they span.
function ink(shot, rect) {
  const px = region(shot, rect).map(luma);
  const sorted = [...px].sort((a, b) => a - b);
  const usual = sorted[Math.floor(sorted.length / 2)];
  const width = Math.floor(rect[2]);
  const dark = px.map((l, i) => [l < usual - 35, i % width]).filter(([d]) => d);
  return { share: dark.length / px.length, columns: new Set(dark.map(([, x]) => x)).size, usual };
}

test('the first frame shows the welcome over the choice panel, with their Chinese captions', async () => {
  const context = await env.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  await page.goto(`${env.server.url}?test&store=memory&seed=7`);
  await page.waitForFunction(() => window.zarvelloPage && zarvelloPage.frames >= 1);
  const shot = decodePng(await page.screenshot());
  const rects = await page.evaluate(() => zarvelloPage.rects('Canvas/'));
  const s = await state(page);
  assert.equal(s.objects[`${CHOICE}/Body/Title`].text, '选择产品');
  assert.equal(s.objects[`${WELCOME}/Title`].text, '欢迎，新老板！');

  // The welcome card is light; the choice panel is drawn behind the welcome's shade.
  const card = ink(shot, rects[WELCOME]);
  assert.ok(card.usual > 200, `welcome card brightness ${card.usual}`);
  for (const [name, rect, chars] of [['welcome', rects[`${WELCOME}/Title`], 6], ['choice', rects[`${CHOICE}/Body/Title`], 4]]) {
    assert.ok(rect, `the ${name} caption is in the draw list`);
    const c = ink(shot, rect);
    assert.ok(c.share > 0.02 && c.share < 0.5, `${name} caption ink share ${c.share}`);
    assert.ok(c.columns > chars * 20, `${name} caption ink spans ${c.columns} columns`);
  }
  assert.ok(ink(shot, rects[`${CHOICE}/Body/Title`]).usual < card.usual - 60, 'the choice panel lies in the shade');
  await context.close();
});

for (const renderer of ['canvas2d', 'webgl2']) {
  test(`a fixed scene drawn with ${renderer} looks as the desktop host draws it`, { skip: !process.env.ZV_DESKTOP_SHOT && 'ZV_DESKTOP_SHOT (the desktop screenshot of the same scene) is not set' }, async () => {
    // The desktop's: zarvello --store memory --seed 7 --screenshot FILE --frames 90.
    const desktop = decodePng(readFileSync(process.env.ZV_DESKTOP_SHOT));
    const context = await env.browser.newContext({ viewport: { width: desktop.width, height: desktop.height } });
    const page = await open(context, env.server.url, `store=memory&seed=7&fixed-frames=90&renderer=${renderer}`);
    assert.equal(await page.evaluate(() => zarvelloPage.renderer), renderer);
    const shot = decodePng(await page.screenshot());
    // Glyph edges are rasterised by different engines; everything else must match.
    const d = compare(shot, desktop, 32);
    assert.ok(d.overShare < 0.015 && d.mean < 3, `differs from the desktop: ${JSON.stringify(d)}`);
    await context.close();
  });
}

test('a new game is played through taps and its save is found after a reload', async () => {
  const context = await env.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await open(context, env.server.url);
  let s = await state(page);
  assert.equal(s.objects[CHOICE].active, true, 'a new game opens the choice');
  assert.equal(s.state.GameManager.openFloors, 0);
  const before = await page.evaluate(() => localStorage.getItem('zarvello.save'));
  assert.equal(before === null ? undefined : JSON.parse(before).entries.Save, undefined, 'no game saved yet');

  await tap(page, `${WELCOME}/Start`);  // the welcome covers the choice at first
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

test('an unreadable save starts a new game and is kept; a reset keeps the old save', async () => {
  const context = await env.browser.newContext({ viewport: { width: 540, height: 960 } });
  const seed = await context.newPage();
  await seed.goto(`${env.server.url}font-chars.txt`);  // the same origin, without the game
  await seed.evaluate(() => { localStorage.clear(); localStorage.setItem('zarvello.save', '{"not":"a save"'); });
  await seed.close();

  let page = await open(context, env.server.url);
  let s = await state(page);
  assert.equal(s.objects[CHOICE].active, true, 'a new game');
  assert.equal(await page.evaluate(() => localStorage.getItem('zarvello.save.unreadable-1')), '{"not":"a save"');
  const log = await page.evaluate(() => zarvelloPage.log);
  assert.ok(log.some((l) => l.includes('unreadable')), 'and it says so in the log');
  await tap(page, `${WELCOME}/Start`);
  await tap(page, `${CHOICE}/Body/Next`);
  await tap(page, `${CHOICE}/Body/Next`);
  await tap(page, `${CHOICE}/Body/Done`);
  assert.ok(JSON.parse(await page.evaluate(() => localStorage.getItem('zarvello.save'))).entries.Save,
            'the new game saved');
  await page.close();  // the page going away saves once more (the time it was left)
  const peek = await context.newPage();
  await peek.goto(`${env.server.url}font-chars.txt`);
  const saved = await peek.evaluate(() => localStorage.getItem('zarvello.save'));
  await peek.close();

  page = await open(context, env.server.url, 'reset');
  s = await state(page);
  assert.equal(s.objects[CHOICE].active, true, 'a reset starts a new game');
  assert.equal(await page.evaluate(() => localStorage.getItem('zarvello.save.before-reset-1')), saved);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('sound starts with the first tap and the mixer feeds it', async () => {
  const context = await env.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await open(context, env.server.url, 'store=memory');
  assert.notEqual(await page.evaluate(() => zarvelloPage.audioStarted), true, 'no sound before a tap');
  await tap(page, `${WELCOME}/Start`);
  await page.waitForFunction(() => zarvelloPage.audioStarted && zarvelloPage.audioPulls > 2, null, { timeout: 5000 });
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('touches on a high-density phone screen land where the game draws its buttons', async () => {
  // A phone is narrower than the game: the canvas is letterboxed top and bottom.
  const context = await env.browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const page = await open(context, env.server.url, 'store=memory');
  const next = await centre(page, `${CHOICE}/Body/Next`);
  assert.ok(next.x < 390 && next.y > (844 - 390 * 960 / 540) / 2, 'inside the letterboxed canvas');
  assert.equal(await page.evaluate(() => document.getElementById('game').width), 390 * 3, 'drawn at device pixels');
  await tap(page, `${WELCOME}/Start`, { touch: true });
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
    const context = await env.browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await open(context, env.server.url, 'store=memory&video-seconds=1.5');
    // Which offers are locked is random: take the first one that is.
    const first = await state(page);
    const n = [0, 1, 2, 3, 4].find((i) => first.objects[`${CHOICE}/Body/Slots/Slot${i}/Lock`]?.active);
    assert.notEqual(n, undefined, 'some offer is locked behind a video');
    const SLOT = `${CHOICE}/Body/Slots/Slot${n}`;
    const unlocked = async () => {
      const s = await state(page);
      return !s.objects[`${SLOT}/Lock`].active && s.objects[SLOT].interactable;
    };

    await tap(page, `${WELCOME}/Start`);
    await tap(page, `${SLOT}/Lock/Video`);
    await page.waitForSelector('#video:not([hidden])');
    assert.equal(await page.textContent('#video .hint'), '看完视频即可获得奖励');
    if (watch) {
      await page.waitForSelector('#video.completed', { timeout: 5000 });
      assert.equal(await page.textContent('#video .hint'), '奖励已获得，点击 × 关闭');
    }
    await page.click('#video .close');
    await page.waitForSelector('#video', { state: 'hidden' });
    await frames(page, 30);  // the SDK's report reaches the game some frames later
    assert.equal(await unlocked(), watch, watch ? 'a watched video unlocks' : 'an early close unlocks nothing');
    const shows = (await state(page)).sdk.calls.filter((c) => c.method === 'showWaterFallRewardAd');
    assert.equal(shows.length, 1);
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

test('a hidden page pauses the game and a visible one resumes it', async () => {
  const context = await env.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await open(context, env.server.url, 'store=memory');
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const t0 = (await state(page)).unscaledTime;
  await frames(page, 20);
  assert.equal((await state(page)).unscaledTime, t0, 'no game time passes while hidden');
  await setHidden(false);
  await page.waitForFunction((t) => zarvelloPage.state().unscaledTime > t, t0);
  assert.deepEqual(page.errors, []);
  await context.close();
});
