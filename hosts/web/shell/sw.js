// The page's service worker, on Workbox: every file of the page is kept in the
// browser's cache (the list below is written at build time, each file with a hash of
// its content), so the game starts from that cache, with or without a network. When
// the browser finds a changed list, the new build is fetched whole in the background
// (a file that does not match its hash fails it) and taken at the next start; old
// files are dropped then. It never touches localStorage, where the save lives.
'use strict';
importScripts('workbox/workbox-sw.js');
workbox.setConfig({ modulePathPrefix: 'workbox/', debug: false });
workbox.core.clientsClaim();
workbox.precaching.cleanupOutdatedCaches();
// Any query (?seed=7, ?store=memory, ...) is the same page.
workbox.precaching.precacheAndRoute(self.__WB_MANIFEST, { ignoreURLParametersMatching: [/.*/] });

// A page starting while a new build waits asks for it before its game runs.
self.addEventListener('message', (e) => {
  if (e.data === 'take-new-build') self.skipWaiting();
});
