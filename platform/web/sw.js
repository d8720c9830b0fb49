// The page offline: every file of the page is kept on the first visit and
// served from the cache from then on. The build names the cache after the
// files' contents, so a new version installs a new cache; the name holds the
// worker's scope too, since copies of the page in other folders of one
// server share the caches' names: each copy drops only its own old caches.
'use strict';
const SCOPE = `sinostra ${self.registration.scope} `;
const CACHE = `${SCOPE}@VERSION@`;
const FILES = [@FILES@];

// Past the browser's own cache, which may still hold the files it replaces.
// A new version then waits until the page asks for it ('update'), so that a
// page running keeps the files it was loaded with.
self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('message', (e) => {
  if (e.data === 'update') self.skipWaiting();
});

// Older versions named their caches "sinostra-VERSION" whatever their scope:
// such a cache is this copy's if it holds this scope's page.
function ours(key) {
  if (key.startsWith(SCOPE)) return Promise.resolve(key !== CACHE);
  if (!key.startsWith('sinostra-')) return Promise.resolve(false);
  return caches.open(key).then((c) => c.match(self.registration.scope)).then((hit) => hit !== undefined);
}

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.map((k) => ours(k).then((old) => old && caches.delete(k)))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(CACHE).then((c) => c.match(e.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(e.request)));
});
