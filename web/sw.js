// The site kept for visits without a network. scripts/build-web.sh writes
// the build's version below (a hash of the site's files), so a new build is
// a new worker: it keeps the new build's files (site.json lists them) and
// then removes every older copy. Requests are answered from the kept copy
// first (the page's URL with any ?at=, ?t= or #t= is the page), else from
// the network.
'use strict';

var VERSION = '@SITE_VERSION@';
var CACHE = 'zentrova-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(fetch('site.json', { cache: 'no-store' }).then(function (response) {
    if (!response.ok) throw new Error('site.json: ' + response.status);
    return response.json();
  }).then(function (site) {
    var paths = Object.keys(site.files).filter(function (path) { return path !== 'sw.js'; });
    return caches.open(CACHE).then(function (cache) {
      return cache.addAll(['./', 'site.json'].concat(paths).map(function (path) { return new Request(path, { cache: 'no-cache' }); }));
    });
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.indexOf('zentrova-') === 0 && name !== CACHE; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || fetch(request);
    });
  }));
});
