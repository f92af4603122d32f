// The site's service worker: it keeps the files of one version of the site in a cache named by
// that version and the files' contents, so that the site, once visited, and the installed app
// play without a network. make_pages.py fills in the cache's name and the files with their
// hashes.
//
// A new version is a new worker (its text names another cache): it fetches all of its files, each
// checked against its hash, into its own cache before it counts as installed; one file missing or
// not the one it expects (a server half way through an update) and nothing is kept, the old
// version plays on and the browser tries again on a later visit. The new version takes over only
// once no page of the old one is open, and then deletes the old caches. The page names its script
// and WebAssembly by their contents, so a page never mixes the files of two versions, also where
// they come from the server.
//
// The browser may evict the cache, or the user delete it, while the worker stays. Whenever the
// worker finds a file of its version missing from the cache, it fetches the missing ones again,
// each checked against its hash, so the next start without a network plays again.
'use strict';

const CACHE_NAME = '@CACHE_NAME@';
const CACHE_PREFIX = 'zellbild-';
// [path relative to this worker, Subresource Integrity hash]; the first is the page. The build
// puts the list in place of the string, which keeps the template a script of its own.
const FILES = '@FILES@';

// A request for a file of this version: 'no-cache' asks the server rather than the browser's
// HTTP cache, which may still hold the files of another version; the hash refuses any file but
// this version's.
function versionRequest(file) { return new Request(file[0], { cache: 'no-cache', integrity: file[1] }); }

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE_NAME).then(function(cache) {
    // addAll keeps all or nothing.
    return cache.addAll(FILES.map(versionRequest)).catch(function(error) {
      // Nothing of a failed install stays behind. (The cache is this worker's alone: the name of
      // the version in use differs, as its worker's text does.)
      return caches.delete(CACHE_NAME).then(function() { throw error; });
    });
  }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(
      caches.keys()
          .then(function(names) {
            return Promise.all(
                names.filter(function(name) { return name.indexOf(CACHE_PREFIX) === 0 && name !== CACHE_NAME; })
                    .map(function(name) { return caches.delete(name); }));
          })
          .then(function() {
            // The page of the first visit plays on from the cache as well.
            return self.clients.claim();
          }));
});

// Fetches the files of this version that the cache lacks, all of them or none; one refill at a
// time. Without a network, or from a server that has moved on to another version, it fails and
// leaves the cache as it was; the next request that misses the cache tries again.
let refilling = null;

function refill() {
  if (refilling) return refilling;
  refilling = caches.open(CACHE_NAME)
                  .then(function(cache) {
                    return Promise
                        .all(FILES.map(function(file) {
                          return cache.match(new URL(file[0], self.registration.scope).href)
                              .then(function(cached) { return cached ? null : file; });
                        }))
                        .then(function(found) {
                          const missing = found.filter(function(file) { return file !== null; });
                          return missing.length > 0 ? cache.addAll(missing.map(versionRequest)) : undefined;
                        });
                  })
                  .catch(function() {})
                  .then(function() { refilling = null; });
  return refilling;
}

self.addEventListener('fetch', function(event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const cached = caches.open(CACHE_NAME).then(function(cache) {
    // Every address of the page (the start address, with a query, index.html) is the page.
    const key = request.mode === 'navigate' ? new URL(FILES[0][0], self.registration.scope).href : request;
    return cache.match(key, { ignoreSearch: true });
  });
  event.respondWith(cached.then(function(response) { return response || fetch(request); }));
  event.waitUntil(cached.then(function(response) { return response ? undefined : refill(); }));
});
