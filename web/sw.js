// The page's service worker: keeps every file of one build in a cache named for that build,
// serves the page from it (offline too), and gives way to a newer build only as a whole.
// scripts/web.sh writes the build's name, its files' digests and the files kept only once
// a page asks for them (the art sets of other densities) into the three lines below.
const BUILD = "@MB_BUILD@";
const FILES = @MB_FILES@;
const ON_USE = @MB_ON_USE@;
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

// A file is fetched (revalidated: an unchanged file is not sent again) and checked against
// this build's digest: a server that changed meanwhile fails, and the build in use stays.
async function keep(cache, name) {
  const response = await fetch(new URL(name, scope), { cache: "no-cache" });
  if (!response.ok) throw new Error(name + ": " + response.status);
  const body = await response.clone().arrayBuffer();
  if (await digest(body) !== FILES[name]) throw new Error(name + " is not this build's");
  await cache.put(new URL(name, scope), response.clone());
  return response;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    await caches.delete(CACHE);
    const cache = await caches.open(CACHE);
    for (const name of Object.keys(FILES)) if (!ON_USE.includes(name)) await keep(cache, name);
    // The first build of a browser takes over at once; a newer one waits until the page
    // lets it (at the page's start, before any file of the old build is in use).
    if (!self.registration.active) await self.skipWaiting();
  })());
});

// The page names the art set it uses (the first load, not yet served by the worker,
// fetched it itself): kept from then on.
self.addEventListener("message", (event) => {
  if (event.data === "mb-take-over") self.skipWaiting();
  const name = event.data && event.data.keep;
  if (typeof name === "string" && ON_USE.includes(name))
    event.waitUntil(caches.open(CACHE).then(async (cache) => (await cache.match(new URL(name, scope))) || keep(cache, name)));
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
    if (hit) return hit;
    if (!ON_USE.includes(name)) return fetch(event.request);
    // Another build's file is never handed out in place of this build's.
    return keep(cache, name).catch(() => new Response("", { status: 503, statusText: "not this build's" }));
  })());
});
