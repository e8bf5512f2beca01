// Figures of the page in headless Chromium, each beside its yardstick in the same run:
// - the first frame (ms from navigation until the first frame is drawn) of the game and
//   of an empty canvas page (bench/web/empty/), from a cold cache (a fresh browser
//   context each time) and warm (the game's service worker holds the page; the empty
//   page again in its context): medians of interleaved runs, and the ratios;
// - the game's step per frame with a full tower at 60 frames a second, in the page
//   (wasm) and in the desktop host (native, `zarvello --bench-frames --no-draw`), and the
//   ratio; frames per second and the draw cost with each renderer;
// - the wasm's size, and Lighthouse's scores and first contentful paint.
// Usage (after the web build, `npm ci` in tests/web, and the native build that
// scripts/ci/web.sh makes in build/web-native):
//   node bench/web/measure.mjs [SECONDS] [RUNS]
// ZV_NATIVE_ZARVELLO names another desktop binary; ZV_LIGHTHOUSE=0 leaves Lighthouse out.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { serve, launch, open, pageDir, root, serviceWorkerReady } from '../../tests/web/harness.mjs';
import { lighthouseFigures, describe } from '../../tests/web/lighthouse.mjs';

const seconds = Number(process.argv[2] || 5);
const runs = Number(process.argv[3] || 7);
const here = path.dirname(fileURLToPath(import.meta.url));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const list = (xs) => xs.map((t) => t.toFixed(0)).join(', ');
const PHONE = { viewport: { width: 390, height: 844 } };

const server = await serve();
const empty = await serve(path.join(here, 'empty'));
const browser = await launch();

async function firstFrame(context, url, query) {
  const page = await context.newPage();
  await page.goto(`${url}${query}`);
  await page.waitForFunction(() => window.zarvelloPage && zarvelloPage.firstFrameMs !== null);
  const t = await page.evaluate(() => ({
    ms: zarvelloPage.firstFrameMs,
    worker: !!(navigator.serviceWorker && navigator.serviceWorker.controller),
    baked: zarvelloPage.firstFrameStats ? zarvelloPage.firstFrameStats.artBaked : undefined,
    drawn: zarvelloPage.firstFrameStats ? zarvelloPage.firstFrameStats.artDrawn : undefined,
  }));
  await page.close();
  return t;
}

try {
  const wasm = readFileSync(path.join(pageDir, 'zarvello.wasm'));
  console.log(`wasm: ${wasm.length} bytes, ${gzipSync(wasm, { level: 9 }).length} gzipped`);

  // ---- first frame ----
  const game = '?test&store=memory&seed=7';
  const cold = { game: [], empty: [] }, warm = { game: [], empty: [] };
  let bakedNote = '';
  for (let i = 0; i < runs; ++i) {
    for (const [name, url, query] of [['game', server.url, game], ['empty', empty.url, '']]) {
      const context = await browser.newContext(PHONE);
      const t = await firstFrame(context, url, query);
      cold[name].push(t.ms);
      if (name === 'game') bakedNote = `pictures at the first frame: ${t.baked} from the pack, ${t.drawn} drawn`;
      await context.close();
    }
  }
  const warmGame = await browser.newContext(PHONE);
  {
    const page = await open(warmGame, server.url, 'store=memory&seed=7');
    await serviceWorkerReady(page);
    await page.close();
  }
  const warmEmpty = await browser.newContext(PHONE);
  await firstFrame(warmEmpty, empty.url, '');
  let fromWorker = 0;
  for (let i = 0; i < runs; ++i) {
    const g = await firstFrame(warmGame, server.url, game);
    warm.game.push(g.ms);
    fromWorker += g.worker ? 1 : 0;
    warm.empty.push((await firstFrame(warmEmpty, empty.url, '')).ms);
  }
  await warmGame.close();
  await warmEmpty.close();
  for (const [name, m] of [['cold', cold], ['warm', warm]]) {
    const g = median(m.game), e = median(m.empty);
    console.log(`first frame, ${name}: the game ${g.toFixed(0)} ms (${list(m.game)}), the empty page ${e.toFixed(0)} ms ` +
                `(${list(m.empty)}): ${(g / e).toFixed(1)} times`);
  }
  console.log(`  warm starts served by the service worker: ${fromWorker} of ${runs}; cold, ${bakedNote}`);

  // ---- per frame: a full tower ----
  const towerScript = path.join(root, 'tests/screenshot/full-tower.scn');
  const script = readFileSync(towerScript, 'utf8');
  async function tower(renderer) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await open(context, server.url, `store=memory&seed=7&renderer=${renderer}`);
    const code = await page.evaluate((s) => zarvelloPage.script(s), script);
    if (code !== 0) throw new Error(`full-tower script ended with ${code}`);
    await page.waitForTimeout(1000);
    // The rating prompt may come up over the tower; it is not what is measured.
    const prompt = 'Canvas/RatePanel';
    if ((await page.evaluate(() => zarvelloPage.state())).objects[prompt]?.active) {
      await page.evaluate((p) => zarvelloPage.script(`press ${p}/Body/Never\n`), prompt);
      await page.waitForTimeout(500);
    }
    return { context, page };
  }
  async function paced(page) {
    return page.evaluate(async (ms) => {
      const p = window.zarvelloPage;
      const f0 = p.frames, t0 = performance.now();
      let step = 0, draw = 0, n = 0, batches = 0, objects = 0;
      while (performance.now() - t0 < ms) {
        await new Promise((r) => requestAnimationFrame(r));
        const s = p.stats();
        step += s.stepMs, draw += s.drawMs, n += 1, batches = s.batches, objects = s.objects;
      }
      return { fps: ((p.frames - f0) * 1000) / (performance.now() - t0), step: step / n, draw: draw / n, batches, objects };
    }, seconds * 1000);
  }
  const native = process.env.ZV_NATIVE_ZARVELLO || path.join(root, 'build/web-native/zarvello');
  const nativeSim = path.join(path.dirname(native), 'zarvello-sim');
  // The desktop host at 60 frames a second, drawing nothing: its game step.
  const nativePaced = () => {
    const out = execFileSync(native, ['--store', 'memory', '--seed', '7', '--mute', '--script', towerScript,
      '--bench-frames', String(Math.max(60, Math.round(seconds * 60))), '--no-draw'],
    { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
    return Number(out.match(/game step ([\d.]+) ms/)[1]);
  };
  // The headless runner's steps back to back: the tower with and without N more frames.
  const STEPS = 20000;
  const nativeBackToBack = () => {
    const dir = mkdtempSync(path.join(tmpdir(), 'zv-steps-'));
    const run = (extra) => {
      const file = path.join(dir, `s${extra}.scn`);
      writeFileSync(file, script + (extra ? `frames ${extra}\n` : ''));
      const t0 = process.hrtime.bigint();
      execFileSync(nativeSim, ['--store', 'memory', '--seed', '7', '--script', file], { stdio: 'ignore' });
      return Number(process.hrtime.bigint() - t0) / 1e6;
    };
    const ms = (run(STEPS) - run(0)) / STEPS;
    rmSync(dir, { recursive: true, force: true });
    return ms;
  };

  const rounds = 3, pageSteps = [], nativeSteps = [], pageBack = [], nativeBack = [];
  const haveNative = existsSync(native) && existsSync(nativeSim);
  for (let r = 0; r < rounds; ++r) {
    const { context, page } = await tower('canvas2d');
    const result = await paced(page);
    pageSteps.push(result.step);
    pageBack.push(await page.evaluate((n) => zarvelloPage.steps(n), STEPS));
    if (r === 0) {
      await page.screenshot({ path: path.join(root, 'build/web/full-tower-canvas2d.png') });
      console.log(`canvas2d, full tower (${result.objects} objects, ${result.batches} batches): ${result.fps.toFixed(1)} frames/s; ` +
                  `per frame: game step ${result.step.toFixed(3)} ms, draw list + submit ${result.draw.toFixed(2)} ms`);
    }
    await context.close();
    if (haveNative) {
      nativeSteps.push(nativePaced());
      nativeBack.push(nativeBackToBack());
    }
  }
  {
    const { context, page } = await tower('webgl2');
    const result = await paced(page);
    await page.screenshot({ path: path.join(root, 'build/web/full-tower-webgl2.png') });
    console.log(`webgl2, full tower (${result.objects} objects, ${result.batches} batches): ${result.fps.toFixed(1)} frames/s; ` +
                `per frame: game step ${result.step.toFixed(3)} ms, draw list + submit ${result.draw.toFixed(2)} ms`);
    await context.close();
  }
  const f3 = (xs) => xs.map((t) => t.toFixed(3)).join(', ');
  if (haveNative) {
    console.log(`game step, full tower at 60 frames/s: the page ${median(pageSteps).toFixed(3)} ms (${f3(pageSteps)}), ` +
                `the desktop host ${median(nativeSteps).toFixed(3)} ms (${f3(nativeSteps)}): ` +
                `${(median(pageSteps) / median(nativeSteps)).toFixed(2)} times`);
    console.log(`game step, full tower, ${STEPS} back to back: the page ${median(pageBack).toFixed(4)} ms (${f3(pageBack)}), ` +
                `the headless runner ${median(nativeBack).toFixed(4)} ms (${f3(nativeBack)}): ` +
                `${(median(pageBack) / median(nativeBack)).toFixed(2)} times`);
  } else {
    console.log(`native step: no ${native} or ${nativeSim} (build them, or set ZV_NATIVE_ZARVELLO)`);
  }

  if (process.env.ZV_LIGHTHOUSE !== '0') console.log(describe(await lighthouseFigures(server.url)));
} finally {
  await browser.close();
  server.close();
  empty.close();
}
