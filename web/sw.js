// The page's offline worker: after the first visit every file of the site comes from a cache
// named after the site's version, so the game plays without a network. The page registers it
// once the game has loaded, so most files are in the browser's own cache by then: each is
// taken from there when its bytes are this build's, and fetched anew only otherwise, so a
// first visit moves each file once. A new build has a new version: its worker fills a new
// cache, takes over (the page then offers to reload) and drops the old ones.
'use strict';
const CACHE = 'starcatch-@VERSION@';
// Each file of the site with the SHA-256 of its bytes; "./" is the page.
const FILES = @FILES@;

async function sha256(bytes) {
  const sum = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(sum, (b) => b.toString(16).padStart(2, '0')).join('');
}
async function thisBuilds(file, url) {
  for (const cache of ['force-cache', 'reload']) {
    const response = await fetch(url, { cache });
    if (!response.ok) throw new Error(`${file}: the server answered ${response.status}`);
    const bytes = await response.arrayBuffer();
    if (await sha256(bytes) === FILES[file]) {
      return new Response(bytes, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
    }
  }
  throw new Error(`${file} is not this build's`);
}
async function fill() {
  const cache = await caches.open(CACHE);
  await Promise.all(Object.keys(FILES).map(async (file) => {
    // The page as it was asked for ("./"), kept under its own name too.
    const response = await thisBuilds(file, file === 'index.html' ? './' : file);
    if (file === 'index.html') await cache.put('./', response.clone());
    await cache.put(file, response);
  }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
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
    .then((cache) => cache.match(event.request, { ignoreSearch: event.request.mode === 'navigate' }))
    .then((hit) => hit || fetch(event.request)));
});
