// Lighthouse (pinned in package.json) on the page in Debian's headless Chromium: its
// performance, accessibility and best-practice scores and the first contentful paint,
// as figures. A report, not a test: no score fails anything; Lighthouse failing to run
// does. As a program it serves the built page, writes build/web/lighthouse.{json,html}
// and prints the figures; bench/web/measure.mjs takes them the same way.
// Usage: node tests/web/lighthouse.mjs
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { findBrowser, root, serve } from './harness.mjs';

const CATEGORIES = ['performance', 'accessibility', 'best-practices'];

// The figures of one run, and the report's JSON and HTML.
export async function lighthouseFigures(url) {
  const chrome = await chromeLauncher.launch({
    chromePath: findBrowser(),
    chromeFlags: ['--headless', '--no-sandbox', '--disable-background-networking', '--disable-component-update',
                  '--disable-sync', '--no-first-run', '--disable-quic', '--disable-default-apps'],
  });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: ['json', 'html'], logLevel: 'error',
                                           onlyCategories: CATEGORIES });
    const lhr = result.lhr;
    if (lhr.runtimeError) throw new Error(`Lighthouse: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
    const scores = Object.fromEntries(CATEGORIES.map((c) => [c, lhr.categories[c].score]));
    const audit = (id) => lhr.audits[id] || {};
    return {
      scores,
      fcpMs: audit('first-contentful-paint').numericValue,
      lcpMs: audit('largest-contentful-paint').numericValue,
      tbtMs: audit('total-blocking-time').numericValue,
      // What kept a score below 1 (binary audits that failed).
      failing: Object.values(lhr.audits).filter((a) => a.scoreDisplayMode === 'binary' && a.score === 0).map((a) => a.id),
      settings: `${lhr.configSettings.formFactor}, ${lhr.configSettings.throttlingMethod} throttling`,
      json: result.report[0],
      html: result.report[1],
    };
  } finally {
    await chrome.kill();
  }
}

export function describe(f) {
  const score = (s) => (s === null || s === undefined ? 'n/a' : Math.round(s * 100));
  const ms = (v) => (v === undefined ? 'n/a' : `${Math.round(v)} ms`);
  return `Lighthouse (${f.settings}): performance ${score(f.scores.performance)}, accessibility ` +
         `${score(f.scores.accessibility)}, best practices ${score(f.scores['best-practices'])}; first contentful ` +
         `paint ${ms(f.fcpMs)}, largest ${ms(f.lcpMs)}, total blocking ${ms(f.tbtMs)}` +
         (f.failing.length ? `; failed audits: ${f.failing.join(', ')}` : '');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const server = await serve();
  try {
    const f = await lighthouseFigures(server.url);
    const out = path.join(root, 'build/web');
    mkdirSync(out, { recursive: true });
    writeFileSync(path.join(out, 'lighthouse.json'), f.json);
    writeFileSync(path.join(out, 'lighthouse.html'), f.html);
    console.log(describe(f));
    console.log(`report: ${path.join(out, 'lighthouse.html')}`);
  } finally {
    server.close();
  }
}
