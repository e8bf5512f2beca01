// The page's service worker, on Workbox: every file of the page is kept in the
// browser's cache (the list below is written at build time, each file with a hash of
// its content), so the game starts from that cache, with or without a network. When
// the browser finds a changed list (it looks at every start), the new build is fetched
// whole in the background (a file that does not match its hash fails it) and takes
// over at once: a running game has loaded all it needs, and the next start is the
// new build. It never touches localStorage, where the save lives.
'use strict';
importScripts('workbox/workbox-sw.js');
workbox.setConfig({ modulePathPrefix: 'workbox/', debug: false });
self.skipWaiting();
workbox.core.clientsClaim();
workbox.precaching.cleanupOutdatedCaches();
// Any query (?seed=7, ?store=memory, ...) is the same page.
workbox.precaching.precacheAndRoute(self.__WB_MANIFEST, { ignoreURLParametersMatching: [/.*/] });

// Which build this worker keeps (a hash of its list), for whoever asks over a port.
const BUILD = self.__ZV_BUILD;
self.addEventListener('message', (e) => {
  if (e.data === 'build' && e.ports[0]) e.ports[0].postMessage(BUILD);
});
