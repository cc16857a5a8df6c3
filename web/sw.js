// The page's service worker: every file the page loads, kept in one cache per build, so that a
// second visit starts with no network and a new build replaces the old whole. web.sh writes in
// the build's name (its version and the hash of its files) and the list of files.
"use strict";
var kCache = "kobrlin-@KOBRLIN_BUILD@";
var kFiles = [@KOBRLIN_FILES@];
// The game's files come gzipped where the browser can inflate them (as the page fetches them).
var kGame = ["kobrlin.js", "kobrlin.wasm", "kobrlin.data", "music.ogg"];

self.addEventListener("install", function (event) {
  var inflating = typeof DecompressionStream === "function";
  var files = kFiles.concat(kGame.map(function (f) { return inflating ? f + ".gz" : f; }));
  event.waitUntil(caches.open(kCache).then(function (cache) {
    // The host says whether the browser's copy (the page has just fetched these) is this build's:
    // a copy kept past its time would mix another build in; an unchanged file costs no bytes.
    return cache.addAll(files.map(function (f) { return new Request(f, { cache: "no-cache" }); }));
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf("kobrlin-") === 0 && n !== kCache; })
                            .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page says when a waiting build may take over: before the player starts, or at "play again";
// and which language's packs it brought ({keep: [...]}), kept beside the build's files (the host
// says whether the browser's copy is this build's, as at install).
var kPack = /^(menu|round)-[a-z]{2}\.pack(\.gz)?$/;
self.addEventListener("message", function (event) {
  if (event.data === "switch") self.skipWaiting();
  var keep = event.data && event.data.keep;
  if (Array.isArray(keep)) {
    var packs = keep.filter(function (f) { return typeof f === "string" && kPack.test(f); });
    event.waitUntil(caches.open(kCache).then(function (cache) {
      return cache.addAll(packs.map(function (f) { return new Request(f, { cache: "no-cache" }); }));
    }).catch(function () {}));
  }
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache).then(function (cache) {
    // The page's address may carry a query (?seed=N): it is the same page; so is index.html, kept
    // once, under the folder's address.
    var navigate = request.mode === "navigate";
    return cache.match(request, { ignoreSearch: navigate }).then(function (kept) {
      if (kept || !navigate || !/\/index\.html$/.test(new URL(request.url).pathname)) return kept;
      return cache.match("./");
    }).then(function (kept) {
      if (kept) return kept;
      // A pack of another language (the player chose it): kept too, once it has come whole.
      var name = new URL(request.url).pathname.split("/").pop();
      if (!kPack.test(name)) return fetch(request);
      return fetch(request).then(function (response) {
        if (response.ok) cache.put(request, response.clone()).catch(function () {});
        return response;
      });
    });
  }));
});
