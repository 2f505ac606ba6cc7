// The page's service worker. The files of one build live in one cache named after the build's content
// hash (each file's address carries it too), so a page always gets the script, module and data of one
// build. Cache first, the network for what the cache lacks; a navigation gets the cached page, whatever
// its address's parameters, so the game opens offline. A new build fills a cache of its own in the
// background and takes over at the next launch, once no page of the old one is open; the old cache then
// goes.
const BUILD = '@SHIFTSTACK_BUILD@';
const CACHE = `shiftstack-${BUILD}`;
const PAGE = new URL('./', self.location).href;
const FILES = [
  PAGE, 'manifest.webmanifest',
  'icons/icon.svg', 'icons/icon-32.png', 'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png',
  'icons/apple-touch-icon.png',
  `shiftstack.js?v=${BUILD}`, `shiftstack.wasm?v=${BUILD}`, `shiftstack.data?v=${BUILD}`,
];

self.addEventListener('install', (event) => {
  // What the page put in already stays; the rest comes past the browser's own cache, as the server has it.
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const file of FILES) {
      if (!(await cache.match(file))) await cache.add(new Request(file, { cache: 'reload' }));
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('shiftstack-') && name !== CACHE) await caches.delete(name);
    }
    // The first visit's page is served by this worker from now on, without a reload.
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const cached = await cache.match(request.mode === 'navigate' ? PAGE : request);
    return cached ?? fetch(request);
  })());
});
