// Keeps the site for offline play. Every request of the site goes to the network first, so a
// new build is picked up at once; what was fetched is kept, and served when the network fails.
const CACHE = 'quillenmoor-site';

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(['./', 'index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest',
                                     'icon-192.png', 'icon-512.png']))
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
