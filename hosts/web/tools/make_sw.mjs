// Writes the page's service worker: shell/sw.js with the list of every file of the
// built page (and a hash of each, for Workbox's revisions and the browser's integrity
// check), and Workbox's libraries beside it from tools/node_modules.
// Usage: node make_sw.mjs PAGE_DIR SW_TEMPLATE NODE_MODULES
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [pageDir, template, modules] = process.argv.slice(2);
if (!modules) {
  console.error('usage: node make_sw.mjs PAGE_DIR SW_TEMPLATE NODE_MODULES');
  process.exit(2);
}

// Build by-products and the worker itself stay out.
const SKIP = new Set(['sw.js', 'font-chars.txt']);

const libs = [
  'workbox-sw/build/workbox-sw.js',
  'workbox-core/build/workbox-core.prod.js',
  'workbox-routing/build/workbox-routing.prod.js',
  'workbox-strategies/build/workbox-strategies.prod.js',
  'workbox-precaching/build/workbox-precaching.prod.js',
];
mkdirSync(path.join(pageDir, 'workbox'), { recursive: true });
for (const lib of libs) {
  const from = path.join(modules, lib);
  // Without the source map line: the maps are not shipped.
  const text = readFileSync(from, 'utf8').replace(/\n\/\/# sourceMappingURL=.*\s*$/, '\n');
  writeFileSync(path.join(pageDir, 'workbox', path.basename(lib)), text);
}

const entries = readdirSync(pageDir)
  .filter((f) => !SKIP.has(f) && !f.endsWith('.map') && statSync(path.join(pageDir, f)).isFile())
  .sort()
  .map((f) => {
    const bytes = readFileSync(path.join(pageDir, f));
    const digest = createHash('sha256').update(bytes).digest();
    return { url: f, revision: digest.toString('hex').slice(0, 20), integrity: 'sha256-' + digest.toString('base64') };
  });
const list = JSON.stringify(entries, null, 1);
const build = createHash('sha256').update(list).digest('hex').slice(0, 16);
const source = readFileSync(template, 'utf8');
for (const mark of ['self.__WB_MANIFEST', 'self.__ZV_BUILD']) {
  if (!source.includes(mark)) throw new Error(`${template} has no ${mark} to fill in`);
}
writeFileSync(path.join(pageDir, 'sw.js'),
  source.replace('self.__WB_MANIFEST', list).replace('self.__ZV_BUILD', JSON.stringify(build)));
console.log(`sw.js: build ${build}, ${entries.length} files precached`);
