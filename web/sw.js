// The page's service worker: keeps every file of one build in a cache named for that build,
// serves the page from it (offline too), and gives way to a newer build only as a whole.
// scripts/web.sh writes the build's name and its files' digests into the two lines below.
const BUILD = "@MB_BUILD@";
const FILES = @MB_FILES@;
const PREFIX = "melonbowl-";
const CACHE = PREFIX + BUILD;

// The files' addresses in this worker's scope: "" is the page itself.
const scope = new URL(self.registration.scope);
const nameOf = (url) => {
  const u = new URL(url);
  if (u.origin !== scope.origin || !u.pathname.startsWith(scope.pathname)) return null;
  const name = u.pathname.slice(scope.pathname.length) || "index.html";
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
};

async function digest(buffer) {
  const hash = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(hash, (b) => b.toString(16).padStart(2, "0")).join("");
}

// Every file is fetched past the browser's cache and checked against this build's digest: a
// server that changed while the files came fails the install, and the build in use stays.
self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    await caches.delete(CACHE);
    const cache = await caches.open(CACHE);
    for (const name of Object.keys(FILES)) {
      const response = await fetch(new URL(name, scope), { cache: "no-store" });
      if (!response.ok) throw new Error(name + ": " + response.status);
      const body = await response.clone().arrayBuffer();
      if (await digest(body) !== FILES[name]) throw new Error(name + " is not this build's");
      await cache.put(new URL(name, scope), response);
    }
    // The first build of a browser takes over at once; a newer one waits until the page
    // lets it (at the page's start, before any file of the old build is in use).
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "mb-take-over") self.skipWaiting();
});

// The old builds' caches go once this build is the one in use.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const name = nameOf(event.request.url);
  if (!name) return;
  // The page's address may carry data (?script=, ?play=): the page is the same file.
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(new URL(name, scope));
    return hit || fetch(event.request);
  })());
});
