// Figures of the page in headless Chromium: time to the first drawn frame, the
// wasm's size gzipped, and frames per second with a full tower on screen (with the
// game step and draw cost per frame, since the browser caps frames at its own rate).
// Usage (after a web build and `npm ci` in tests/web):
//   node bench/web/measure.mjs [SECONDS]
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve, launch, open, pageDir, root } from '../../tests/web/harness.mjs';

const seconds = Number(process.argv[2] || 5);
const server = await serve();
const browser = await launch();
try {
  const wasm = readFileSync(path.join(pageDir, 'zarvello.wasm'));
  console.log(`wasm: ${wasm.length} bytes, ${gzipSync(wasm, { level: 9 }).length} gzipped`);

  const first = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await open(context, server.url, 'store=memory&seed=7');
    first.push(await page.evaluate(() => zarvelloPage.firstFrameMs));
    await context.close();
  }
  first.sort((a, b) => a - b);
  console.log(`first frame: median ${first[2].toFixed(0)} ms after navigation (of ${first.map((t) => t.toFixed(0)).join(', ')})`);

  for (const renderer of ['canvas2d', 'webgl2']) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await open(context, server.url, `store=memory&seed=7&renderer=${renderer}`);
  const script = readFileSync(path.join(root, 'tests/screenshot/full-tower.scn'), 'utf8');
  const code = await page.evaluate((s) => zarvelloPage.script(s), script);
  if (code !== 0) throw new Error(`full-tower script ended with ${code}`);
  const floors = (await page.evaluate(() => zarvelloPage.state())).state.GameManager.openFloors;
  await page.waitForTimeout(1000);
  // The rating prompt may come up over the tower; it is not what is measured.
  const prompt = 'Canvas/RatePanel';
  if ((await page.evaluate(() => zarvelloPage.state())).objects[prompt]?.active) {
    await page.evaluate((p) => zarvelloPage.script(`press ${p}/Body/Never\n`), prompt);
    await page.waitForTimeout(500);
  }
  const result = await page.evaluate(async (ms) => {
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
  await page.screenshot({ path: path.join(root, `build/web/full-tower-${renderer}.png`) });
  console.log(`${renderer}, full tower (${floors} floors, ${result.objects} objects, ${result.batches} batches): ` +
              `${result.fps.toFixed(1)} frames/s; per frame: game step ${result.step.toFixed(2)} ms, ` +
              `draw list + submit ${result.draw.toFixed(2)} ms`);
  await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
