// The page as an installed app: Chromium finds it installable from the manifest it
// parses, the icons are what the manifest says, the service worker starts the game
// without a network and with the save, and a new build is taken at the next start.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { servedPage, serve, open, state, frames, openFirstFloor, serviceWorkerReady, pageDir, root, CHOICE } from './harness.mjs';
import { decodePng } from './png.mjs';

const env = servedPage();

const rgbOfHex = (hex) => {
  const n = parseInt(hex.slice(1), 16);
  return [n >> 16, (n >> 8) & 255, n & 255];
};
const rgbOfCss = (css) => css.match(/[\d.]+/g).slice(0, 3).map(Number);

test('Chromium parses the manifest with every field an installed app needs and finds nothing against installing', async () => {
  const context = await env.browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const page = await open(context, env.server.url, 'store=memory');
  await serviceWorkerReady(page);
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);

  const got = await cdp.send('Page.getAppManifest');
  assert.equal(new URL(got.url).pathname, '/manifest.webmanifest', 'the page links its manifest');
  assert.deepEqual(got.errors, []);
  const m = got.manifest;  // as Chromium understood it
  assert.ok(m, 'Chromium parsed a manifest');
  assert.equal(m.name, 'Zarvello');
  assert.equal(m.startUrl, env.server.url);
  assert.ok(['kStandalone', 'kFullscreen'].includes(m.display), `display ${m.display}`);
  assert.equal(m.orientation, 'PORTRAIT');
  const raw = JSON.parse(got.data);
  assert.ok(raw.short_name, 'a short name');
  assert.match(raw.theme_color, /^#[0-9a-f]{6}$/);
  assert.deepEqual(rgbOfCss(m.themeColor), rgbOfHex(raw.theme_color));
  assert.deepEqual(rgbOfCss(m.backgroundColor), rgbOfHex(raw.background_color));
  const sizes = m.icons.map((i) => i.sizes);
  for (const size of ['192x192', '512x512']) assert.ok(sizes.includes(size), `an icon of ${size}`);
  assert.ok(raw.icons.some((i) => i.purpose === 'maskable'), 'a maskable icon');
  // The page shows the manifest's colour while it loads, as the launcher's splash does.
  assert.deepEqual(rgbOfCss(await page.evaluate(() => getComputedStyle(document.body).backgroundColor)),
                   rgbOfHex(raw.background_color));
  assert.equal(await page.evaluate(() => document.querySelector('meta[name=theme-color]').content), raw.theme_color);
  await context.close();
});

test('every icon the manifest lists is a PNG of the size it claims; the maskable one fills its square', async () => {
  const manifest = JSON.parse(readFileSync(path.join(pageDir, 'manifest.webmanifest'), 'utf8'));
  assert.ok(manifest.icons.length >= 3);
  for (const icon of manifest.icons) {
    const res = await fetch(new URL(icon.src, env.server.url));
    assert.equal(res.status, 200, icon.src);
    assert.equal(res.headers.get('content-type'), icon.type, icon.src);
    const png = decodePng(Buffer.from(await res.arrayBuffer()));
    const [w, h] = icon.sizes.split('x').map(Number);
    assert.deepEqual([png.width, png.height], [w, h], `${icon.src} is ${png.width}x${png.height}`);
    const alpha = (x, y) => png.rgba[(y * png.width + x) * 4 + 3];
    if (icon.purpose === 'maskable') {
      // A launcher cuts it to its own shape: any clear pixel would show as a hole.
      for (let i = 3; i < png.rgba.length; i += 4) assert.equal(png.rgba[i], 255, `${icon.src} has a clear pixel`);
    } else {
      assert.equal(alpha(0, 0), 0, `${icon.src}: rounded corners`);
      assert.equal(alpha(w >> 1, h >> 1), 255, `${icon.src}: an opaque middle`);
    }
  }
});

test('after the first visit the service worker is active; with the network cut a reload plays the saved game', async () => {
  const context = await env.browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await open(context, env.server.url);
  await openFirstFloor(page);
  assert.equal((await state(page)).state.GameManager.openFloors, 1);
  const sw = await serviceWorkerReady(page);
  assert.equal(sw.state, 'activated');
  assert.equal(sw.controlled, true, 'the first page is taken over too');

  await context.setOffline(true);
  // The network really is gone: a file the worker does not keep cannot be fetched.
  assert.equal(await page.evaluate(() => fetch('font-chars.txt').then(() => 'fetched', () => 'failed')), 'failed');
  await page.reload();
  await page.waitForFunction(() => window.zarvelloPage && zarvelloPage.ready && zarvelloPage.frames > 3);
  const s = await state(page);
  assert.equal(s.state.GameManager.openFloors, 1, 'the save is there offline');
  assert.equal(s.objects[CHOICE].active, false);
  const rects = await page.evaluate(() => zarvelloPage.rects('Canvas/Game/Content/Tower/Floors/Floor0'));
  assert.ok(Object.keys(rects).length > 0, 'the open floor is drawn');
  await frames(page, 10);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// A second build of the page in a folder of its own: page.js marks it, and the worker's
// list is written again from that folder, as a build would.
// Returns the build's name, as its worker gives it.
function secondBuild(dir) {
  const js = path.join(dir, 'page.js');
  writeFileSync(js, readFileSync(js, 'utf8') + "\nwindow.zvBuild = 'second';\n");
  const out = execFileSync(process.execPath, [path.join(root, 'hosts/web/tools/make_sw.mjs'), dir,
    path.join(root, 'hosts/web/shell/sw.js'), path.join(root, 'hosts/web/tools/node_modules')], { encoding: 'utf8' });
  return out.match(/build (\w+)/)[1];
}

// The build the active service worker keeps, once it is activated.
const activeBuild = (page) => page.evaluate(async () => {
  const reg = await navigator.serviceWorker.getRegistration();
  if (!reg || !reg.active || reg.active.state !== 'activated') return null;
  const channel = new MessageChannel();
  const answer = new Promise((resolve) => { channel.port1.onmessage = (e) => resolve(e.data); });
  reg.active.postMessage('build', [channel.port2]);
  return answer;
});

for (const how of ['reload', 'close and open again']) {
  test(`a new build at the same address is fetched while a game plays and taken at the next start (${how}); the save stays`, async () => {
    const dir = mkdtempSync(path.join(tmpdir(), 'zv-page-'));
    cpSync(pageDir, dir, { recursive: true });
    const own = await serve(dir);
    const context = await env.browser.newContext({ viewport: { width: 390, height: 844 } });
    try {
      let page = await open(context, own.url);
      await openFirstFloor(page);
      await serviceWorkerReady(page);
      const first = await activeBuild(page);
      assert.ok(first, 'the first build is active');
      await page.close();

      const second = secondBuild(dir);
      assert.notEqual(second, first);
      // This start still plays the build it has; the browser finds the new one, which
      // is fetched and takes over the worker while the game plays on unchanged.
      page = await open(context, own.url);
      assert.equal(await page.evaluate(() => window.zvBuild), undefined);
      for (let waited = 0; (await activeBuild(page)) !== second; waited += 250) {
        assert.ok(waited < 30000, 'the new build never became active');
        await page.waitForTimeout(250);
      }
      await frames(page, 30);
      assert.equal(await page.evaluate(() => window.zvBuild), undefined, 'no change under a running game');

      if (how === 'reload') {
        await page.reload();
      } else {
        await page.close();
        page = await open(context, own.url);
      }
      await page.waitForFunction(() => window.zvBuild === 'second' && zarvelloPage.ready && zarvelloPage.frames > 3,
        null, { timeout: 30000 });
      const s = await state(page);
      assert.equal(s.state.GameManager.openFloors, 1, 'the save is there in the new build');
      assert.equal(s.objects[CHOICE].active, false);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      own.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
