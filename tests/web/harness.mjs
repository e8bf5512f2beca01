// What the page's tests share: the page served on a free loopback port, and
// Debian's headless Chromium driven by playwright-core, fully offline.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { before, after } from 'node:test';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const pageDir = process.env.ZV_WEB_PAGE || path.join(root, 'build/web/page');

export function findBrowser() {
  if (process.env.ZV_CHROMIUM) return process.env.ZV_CHROMIUM;
  for (const name of ['chromium-headless-shell', 'chromium']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // next
    }
  }
  throw new Error('no chromium-headless-shell or chromium on PATH (set ZV_CHROMIUM)');
}

// The page (or another build of it, in dir) on a free loopback port.
export async function serve(dir = pageDir) {
  if (!existsSync(path.join(dir, dir === pageDir ? 'zarvello.wasm' : 'index.html'))) throw new Error(`no page built in ${dir}`);
  const server = spawn('python3', [path.join(root, 'hosts/web/tools/serve.py'), dir, '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise((resolve, reject) => {
    server.stdout.once('data', (d) => resolve(String(d).trim()));
    server.once('exit', (code) => reject(new Error(`server ended with ${code}`)));
  });
  return { url, close: () => server.kill() };
}

// For a test file: the page served and a browser launched before its tests, both closed
// after them; env.server.url and env.browser once the tests run.
export function servedPage() {
  const env = { server: null, browser: null };
  before(async () => {
    env.server = await serve();
    env.browser = await launch();
  });
  after(async () => {
    await env.browser?.close();
    env.server?.close();
  });
  return env;
}

export async function launch() {
  // The machine has no network: nothing in the background may try to reach one.
  return chromium.launch({
    executablePath: findBrowser(),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-quic', '--disable-default-apps'],
  });
}

// A page of the game, started with the given query, once its first frames ran.
export async function open(context, url, query = '') {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(`${url}?test${query ? '&' + query : ''}`);
  await page.waitForFunction(() => window.zarvelloPage && zarvelloPage.ready && zarvelloPage.frames > 3);
  return page;
}

export const state = (page) => page.evaluate(() => zarvelloPage.state());

// The centre of the object at path, in CSS pixels, from the game's own rects.
export async function centre(page, objectPath) {
  const rects = await page.evaluate((p) => zarvelloPage.rects(p), objectPath);
  const r = rects[objectPath];
  if (!r) throw new Error(`${objectPath} is not on screen`);
  return { x: r[0] + r[2] / 2, y: r[1] + r[3] / 2 };
}

// Waits until the page has drawn n more frames (frames, not seconds: a loaded
// machine slows both alike).
export async function frames(page, n) {
  const f = await page.evaluate(() => zarvelloPage.frames);
  await page.waitForFunction(([f0, k]) => zarvelloPage.frames >= f0 + k, [f, n]);
}

export async function tap(page, objectPath, { touch = false } = {}) {
  const c = await centre(page, objectPath);
  if (touch) await page.touchscreen.tap(c.x, c.y);
  else await page.mouse.click(c.x, c.y);
  await frames(page, 2);  // the game sees the tap at its next frame
}

export function objectState(dump, objectPath) {
  return dump.objects[objectPath];
}

export const CHOICE = 'Canvas/PanelChooseItem';
export const WELCOME = 'Canvas/Tutorial/Step0/Card';

// A new game's first steps: past the welcome, the first floor's product, worker and
// wall taken as offered; the game then has one open floor and has saved it.
export async function openFirstFloor(page, { touch = false } = {}) {
  await tap(page, `${WELCOME}/Start`, { touch });
  await tap(page, `${CHOICE}/Body/Next`, { touch });
  await tap(page, `${CHOICE}/Body/Next`, { touch });
  await tap(page, `${CHOICE}/Body/Done`, { touch });
}

// Resolves with the page's service worker registration once a worker is active and
// has stored every file it lists.
export function serviceWorkerReady(page) {
  return page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    const w = reg.active;
    if (w.state !== 'activated') await new Promise((r) => w.addEventListener('statechange', () => w.state === 'activated' && r()));
    return { state: w.state, controlled: !!navigator.serviceWorker.controller };
  });
}
