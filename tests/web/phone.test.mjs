// The page on phones, whose screens are taller than the game's 9:16 canvas: the sky and
// the ground go on to the screen's edges (no dark bars), a panel's shade darkens them
// with the canvas, and the game keeps clear of the screen's unsafe edges.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { servedPage, open, state, frames, openFirstFloor, pageDir } from './harness.mjs';
import { decodePng } from './png.mjs';

const env = servedPage();

const luma = (r, g, b) => 0.299 * r + 0.587 * g + 0.114 * b;
// The sky's colour at its top, as the build took it from the game's art.
const sky = (() => {
  const hex = JSON.parse(readFileSync(path.join(pageDir, 'manifest.webmanifest'), 'utf8')).theme_color;
  const n = parseInt(hex.slice(1), 16);
  return luma(n >> 16, (n >> 8) & 255, n & 255);
})();

// The rows of the top and bottom tenth of the screen that lie outside the game's canvas
// (device pixels), each with its darkest pixel's brightness.
function bandRows(shot, canvas) {
  const rows = [];
  const tenth = Math.floor(shot.height / 10);
  for (let y = 0; y < shot.height; ++y) {
    const inBand = y < tenth || y >= shot.height - tenth;
    const outside = y < Math.floor(canvas.y) - 1 || y > Math.ceil(canvas.y + canvas.h) + 1;
    if (!inBand || !outside) continue;
    let darkest = 255;
    for (let x = 0; x < shot.width; ++x) {
      const o = (y * shot.width + x) * 4;
      darkest = Math.min(darkest, luma(shot.rgba[o], shot.rgba[o + 1], shot.rgba[o + 2]));
    }
    rows.push({ y, darkest });
  }
  return rows;
}

async function canvasOf(page, dpr) {
  const r = await page.evaluate(() => zarvelloPage.canvasRect);
  return { x: r.x * dpr, y: r.y * dpr, w: r.w * dpr, h: r.h * dpr };
}

const PHONES = [
  { width: 360, height: 740, dpr: 2 },
  { width: 390, height: 844, dpr: 3 },
  { width: 412, height: 915, dpr: 2.625 },
];

for (const phone of PHONES) {
  test(`no dark bars on a ${phone.width}x${phone.height} phone: above and below the game the sky and the ground go on`, async () => {
    const context = await env.browser.newContext({
      viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.dpr, isMobile: true, hasTouch: true,
    });
    const page = await open(context, env.server.url, 'store=memory&seed=7');
    await openFirstFloor(page, { touch: true });
    await frames(page, 10);
    const shot = decodePng(await page.screenshot());
    assert.equal(shot.width, Math.round(phone.width * phone.dpr));
    const canvas = await canvasOf(page, phone.dpr);
    assert.ok(Math.abs(canvas.w - shot.width) <= 1, 'the game is as wide as the screen');
    const rows = bandRows(shot, canvas);
    // Both bands are there to be measured: the screen is taller than the canvas.
    assert.ok(rows.filter((r) => r.y < canvas.y).length > 20 && rows.filter((r) => r.y > canvas.y).length > 20,
              `${rows.length} rows outside the canvas`);
    const dark = rows.filter((r) => r.darkest < sky - 3);
    assert.deepEqual(dark.slice(0, 5), [], `${dark.length} rows darker than the sky (luma ${sky.toFixed(1)})`);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}

test('a panel\'s shade darkens the sky above the canvas as it darkens the canvas', async () => {
  const context = await env.browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const page = await open(context, env.server.url, 'store=memory&seed=7');
  assert.equal((await state(page)).objects['Canvas/Tutorial/Step0'].active, true, 'the welcome and its shade are up');
  const shot = decodePng(await page.screenshot());
  const canvas = await canvasOf(page, 1);
  const at = (x, y) => Array.from(shot.rgba.subarray((y * shot.width + x) * 4, (y * shot.width + x) * 4 + 3));
  const inside = Math.ceil(canvas.y) + 1, above = Math.floor(canvas.y) - 2;
  assert.ok(above > 10, 'there is room above the canvas');
  for (const x of [5, 60, 195]) {
    const a = at(x, above), b = at(x, inside);
    assert.ok(a.every((v, i) => Math.abs(v - b[i]) <= 8), `at x ${x}: above ${a}, inside ${b}`);
    assert.ok(luma(...a) < sky - 30, `the shade reaches above the canvas (${a})`);
  }
  await context.close();
});

test('the game keeps inside the safe area of a screen with a notch and a home bar, and taps still land', async () => {
  const context = await env.browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const page = await open(context, env.server.url, 'store=memory&seed=7');
  // What env(safe-area-inset-*) gives on such a phone; the headless shell has none.
  await page.addStyleTag({ content: '#safe { padding: 59px 0 34px 0 !important; }' });
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  await frames(page, 2);
  const r = await page.evaluate(() => zarvelloPage.canvasRect);
  assert.ok(r.y >= 59 && r.y + r.h <= 844 - 34 + 0.5, `canvas ${JSON.stringify(r)}`);
  assert.ok(Math.abs(r.w - 390) <= 1, 'as wide as the screen');
  assert.ok(Math.abs(r.y + r.h / 2 - (59 + (844 - 59 - 34) / 2)) <= 1, 'centred in the safe area');
  await openFirstFloor(page, { touch: true });
  assert.equal((await state(page)).state.GameManager.openFloors, 1);
  // The unsafe edges show the sky and the ground, not bars.
  await frames(page, 10);
  const shot = decodePng(await page.screenshot());
  const rows = bandRows(shot, r).filter((row) => row.y < 59 || row.y >= 844 - 34);
  assert.ok(rows.length > 60, `${rows.length} rows`);
  assert.deepEqual(rows.filter((row) => row.darkest < sky - 3).slice(0, 5), []);
  assert.deepEqual(page.errors, []);
  await context.close();
});
