// Keeps the game's files so that the page plays offline after the first visit.
// Network first: online, the page always gets the files as they are on the server
// (script, WebAssembly and packed assets from one build); offline, the last copies.
const CACHE = 'cardmere-1';
const FILES = ['./', './index.html', './cardmere.js', './cardmere.wasm', './cardmere.data',
               './manifest.webmanifest', './icons/cardmere.svg', './icons/cardmere-192.png',
               './icons/cardmere-512.png', './server/data2/counts.json'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('cardmere-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  // Only the page's own files: nothing of another origin is ever asked for.
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    // Whole answers only (a cache refuses partial ones); the built-in file server's
    // files are kept as they are fetched.
    if (response.ok && response.status === 200 && response.type === 'basic') {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)).catch(() => {}));
    }
    return response;
  }).catch(() => caches.open(CACHE).then(async (cache) =>
    (await cache.match(request, { ignoreSearch: true })) ||
    (request.mode === 'navigate' ? await cache.match('./index.html') : undefined) ||
    Response.error())));
});
