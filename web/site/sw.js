// Keeps the site for offline play. Every request of the site goes to the network first, so a
// new build is picked up at once; what was fetched is kept, and served when the network fails.
const CACHE = 'quillenmoor-site';

// The page registers this once the game has started, so the site's files are in the browser's
// HTTP cache by then: they are kept from there rather than downloaded a second time (a phone's
// first visit would otherwise fetch the 2 MB of code and data twice).
self.addEventListener('install', (event) => {
  const files = ['./', 'index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest', 'icon-192.png',
                 'icon-512.png'];
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'force-cache' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin || url.searchParams.has('scenario')) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true }).then((hit) => hit || Response.error())));
});
