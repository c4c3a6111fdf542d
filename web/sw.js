// Keeps the whole site so the game opens with no network after the first
// visit. A new build has a new version: its files are fetched in full and
// the old cache goes once it takes over.
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "wordwheel-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("wordwheel-") && k !== CACHE)
                                      .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The cached copy first; what is not cached comes from the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(CACHE).then((c) => c.match(event.request, { ignoreSearch: true })
      .then((hit) => hit || fetch(event.request))));
});
