// The page's offline worker: after the first visit every file of the site comes from a cache
// named after the site's version, so the game plays without a network. A new build has a new
// version: its worker fills a new cache and, once it takes over, drops the old ones.
'use strict';
const CACHE = 'starcatch-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('starcatch-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The site's own files from the cache; anything else (the test mode's scripts) from the network.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: false }))
    .then((hit) => hit || fetch(event.request)));
});
