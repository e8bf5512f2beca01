// How the page starts: the wasm is fetched and compiled while the fonts load, and the
// first frame waits for no sound: the music is made afterwards, in a worker, with the
// very samples the game would make itself (and on the page when there is no worker).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedPage } from './harness.mjs';

const env = servedPage();

const started = (page) => page.waitForFunction(() => window.zarvelloPage && zarvelloPage.ready && zarvelloPage.frames > 3);

test('the wasm is fetched and compiled while the fonts are still on their way; the game starts once they are there', async () => {
  const context = await env.browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await context.newPage();
  let release;
  const fontsHeld = new Promise((r) => { release = r; });
  await page.route('**/*.woff2', async (route) => {
    await fontsHeld;
    await route.continue();
  });
  const wasmAsked = page.waitForEvent('request', { predicate: (r) => r.url().endsWith('/zarvello.wasm'), timeout: 15000 });
  await page.goto(`${env.server.url}?test&store=memory`, { waitUntil: 'commit' });  // the load event waits for the fonts
  await wasmAsked;
  await page.waitForFunction(() => zarvelloPage.compiledMs, null, { timeout: 15000 });
  assert.equal(await page.evaluate(() => zarvelloPage.fontsMs), undefined, 'the fonts are still held');
  assert.notEqual(await page.evaluate(() => zarvelloPage.ready), true, 'the game waits for its fonts');
  release();
  await started(page);
  const t = await page.evaluate(() => ({ compiled: zarvelloPage.compiledMs, fonts: zarvelloPage.fontsMs, frame: zarvelloPage.firstFrameMs }));
  assert.ok(t.compiled < t.fonts && t.fonts <= t.frame, JSON.stringify(t));
  // The text is measured with the page's own font.
  assert.equal(await page.evaluate(() => document.fonts.check('bold 20px "Zarvello Sans"', '升级')), true);
  await context.close();
});

for (const worker of [true, false]) {
  test(`the first frame is drawn before the music is made; it is made ${worker ? 'in a worker' : 'on the page when no worker runs'}, the game's own samples`, async () => {
    const context = await env.browser.newContext({ viewport: { width: 390, height: 844 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    if (!worker) await page.route('**/synth-worker.js', (route) => route.abort());
    await page.goto(`${env.server.url}?test&store=memory`);
    await started(page);
    const first = await page.evaluate(() => zarvelloPage.firstFrameMusic);
    assert.equal(first.made, false, 'no music made before the first frame');
    assert.equal(first.waiting, 1, 'the music voice waits for its clip');
    assert.equal(first.mixerVoices, 0);

    await page.waitForFunction(() => zarvelloPage.music().made, null, { timeout: 30000 });
    const now = await page.evaluate(() => zarvelloPage.music());
    assert.equal(now.same, true, 'the very samples the game makes');
    assert.ok(now.samples > 48000 * 10, `${now.samples} samples`);
    assert.equal(now.waiting, 0);
    assert.equal(now.mixerVoices, 1, 'the music plays (silently until the first tap)');
    // Every clip comes from the worker, the effects too, so none is made on the page
    // when it first plays; without one, none comes from it.
    if (worker) await page.waitForFunction(() => zarvelloPage.clipsMade >= 13, null, { timeout: 30000 });
    else assert.equal(await page.evaluate(() => zarvelloPage.clipsMade), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('the first screen\'s pictures come baked with the page, the very pixels the game draws', async () => {
  const context = await env.browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await context.newPage();
  // Waiting as long as it takes, so a loaded machine cannot make the pictures late.
  await page.goto(`${env.server.url}?test&store=memory&seed=7&art-wait=60000`);
  await started(page);
  const first = await page.evaluate(() => zarvelloPage.firstFrameStats);
  assert.equal(first.artDrawn, 0, 'no picture drawn for the first frame');
  assert.ok(first.artBaked > 20, `${first.artBaked} pictures from the first pack`);
  // The rest come after the first frame; then every picture the game holds is checked.
  await page.waitForFunction(() => zarvelloPage.stats().artLeft > 40, null, { timeout: 30000 });
  await page.evaluate(() => zarvelloPage.script('frames 2\npress Canvas/Tutorial/Step0/Card/Start\nframes 2\n' +
    'press Canvas/PanelChooseItem/Body/Next\nframes 2\npress Canvas/PanelChooseItem/Body/Next\nframes 2\n'));
  const after = await page.evaluate(() => zarvelloPage.stats());
  assert.equal(after.artDrawn, 0, 'the worker and wall pages come from the packs too');
  const art = await page.evaluate(() => zarvelloPage.art());
  assert.ok(art.checked >= first.artBaked, `${art.checked} pictures checked`);
  assert.deepEqual(art.differ, []);
  await context.close();
});

test('without the baked pictures the game draws them itself and plays', async () => {
  const context = await env.browser.newContext({ viewport: { width: 390, height: 844 } });
  await context.route('**/art-*.bin', (route) => route.abort());
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${env.server.url}?test&store=memory&seed=7`);
  await started(page);
  const first = await page.evaluate(() => zarvelloPage.firstFrameStats);
  assert.equal(first.artBaked, 0);
  assert.equal(first.artDrawn, -1, 'no pack came: no art cache at all');
  assert.ok(first.spriteTextures > 20, 'and the first screen has its pictures');
  const art = await page.evaluate(() => zarvelloPage.art());
  assert.deepEqual(art.differ, []);
  assert.deepEqual(errors, []);
  await context.close();
});
