// Runs before the game starts: the save files' directory (the replays
// recorded in it too) is an IndexedDB file store (IDBFS), read in before
// main() so the game finds its saves; and the assets, in packs
// (pack_assets.mjs, assets.json): the start pack before main(), the title's
// right after it, the rest in the background. Also the page's way to open a
// replay file.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('sixfold-saves');
  FS.syncfs(true, function (e) {
    // Without IndexedDB (a private window may refuse it) the game still
    // runs; its saves last until the page closes.
    if (e) err('sixfold: the saves could not be read from IndexedDB: ' + e);
    removeRunDependency('sixfold-saves');
  });
  addRunDependency('sixfold-assets');
  SixfoldAssets.begin(function () { removeRunDependency('sixfold-assets'); });
});

// The packs, fetched one at a time in the manifest's order, so the one a
// screen waits for gets the whole line. Until the game says its first
// screen is up (release) only the logo's and the title's packs follow the
// start pack.
var SixfoldAssets = {
  packs: [],          // {name, wait, url, gz, bytes, fetchBytes, files, state, got}
  byName: {},
  pending: {},        // '/assets/<file>' -> pack, until the pack is in the file system
  waiters: {},        // '/assets/<file>' -> [callback]
  cache: '',
  held: true,
  busy: false,
  failures: 0,

  begin: function (started) {
    var A = SixfoldAssets;
    fetch('assets.json').then(function (r) {
      if (!r.ok) throw new Error('assets.json: ' + r.status);
      return r.json();
    }).then(function (m) {
      A.cache = m.cache || '';
      m.packs.forEach(function (p) {
        p.state = 'waiting';  // then 'fetching', 'here' or 'failed'
        p.got = 0;
        A.packs.push(p);
        A.byName[p.name] = p;
        p.files.forEach(function (f) { A.pending['/assets/' + f[0]] = p; });
      });
      var start = A.byName['start'];
      if (!start) return started();
      A.fetchPack(start).then(function () {
        started();
        A.next();
      });
    }).catch(function (e) {
      // The game starts without its files and says what it misses.
      err('sixfold: the asset list could not be read (' + e + ')');
      started();
    });
  },

  // The game's first screen is up: the rest may come.
  release: function () {
    SixfoldAssets.held = false;
    SixfoldAssets.next();
    if (Module['keepOffline']) Module['keepOffline']();
  },

  // The packs of `names` go before the others; true when all are here.
  need: function (names) {
    var A = SixfoldAssets, all = true;
    names.forEach(function (n) {
      var p = A.byName[n];
      if (!p || p.state === 'here' || p.state === 'failed') return;
      all = false;
      p.urgent = true;
    });
    if (!all) A.next();
    return all;
  },

  // Of the packs of `names`: bytes fetched, bytes in all.
  progress: function (names) {
    var A = SixfoldAssets, got = 0, total = 0;
    names.forEach(function (n) {
      var p = A.byName[n];
      if (!p) return;
      total += p.fetchBytes;
      got += p.state === 'here' || p.state === 'failed' ? p.fetchBytes : Math.min(p.got, p.fetchBytes);
    });
    return [got, total];
  },

  isPending: function (path) {
    return !!SixfoldAssets.pending[path];
  },

  // Calls back once `path` is in the file system (or its pack failed).
  whenHere: function (path, f) {
    var A = SixfoldAssets;
    if (!A.pending[path]) return f();
    (A.waiters[path] = A.waiters[path] || []).push(f);
    A.need([A.pending[path].name]);
  },

  done: function () {
    return SixfoldAssets.packs.every(function (p) { return p.state === 'here' || p.state === 'failed'; });
  },

  next: function () {
    var A = SixfoldAssets;
    if (A.busy) return;
    var open = A.packs.filter(function (p) { return p.state === 'waiting'; });
    var p = open.filter(function (q) { return q.urgent; })[0] ||
            open.filter(function (q) { return !A.held || q.wait === 'logo' || q.wait === 'title'; })[0];
    if (!p) return;
    A.fetchPack(p).then(function () { A.next(); });
  },

  fetchPack: function (p) {
    var A = SixfoldAssets;
    A.busy = true;
    p.state = 'fetching';
    var gz = !!p.gz && typeof DecompressionStream === 'function';
    var url = gz ? p.gz : p.url;
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      A.keep(url, r.clone());
      var body = r.body.pipeThrough(new TransformStream({
        transform: function (chunk, c) {
          p.got += chunk.length;
          c.enqueue(chunk);
        },
      }));
      if (gz) body = body.pipeThrough(new DecompressionStream('gzip'));
      return new Response(body).arrayBuffer();
    }).then(function (buf) {
      if (buf.byteLength !== p.bytes) throw new Error(url + ': ' + buf.byteLength + ' bytes, not ' + p.bytes);
      var all = new Uint8Array(buf);
      p.files.forEach(function (f) {
        var path = '/assets/' + f[0];
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, all.subarray(f[1], f[1] + f[2]));
      });
      p.state = 'here';
    }).catch(function (e) {
      // A pack that cannot come is given up after a few tries: what waits
      // for it goes on without it (the reads then fail as missing files).
      p.got = 0;
      if (++A.failures <= 3) {
        p.state = 'waiting';
        err('sixfold: ' + e + '; trying again');
        return new Promise(function (ok) { setTimeout(ok, 1000 * A.failures); });
      }
      p.state = 'failed';
      err('sixfold: ' + e);
    }).then(function () {
      A.busy = false;
      if (p.state === 'waiting') return;
      p.files.forEach(function (f) {
        var path = '/assets/' + f[0];
        delete A.pending[path];
        var w = A.waiters[path] || [];
        delete A.waiters[path];
        w.forEach(function (cb) { cb(); });
      });
    });
  },

  // A copy in the service worker's cache, so the next visit, online or not,
  // fetches nothing (the worker may not control this first page yet).
  keep: function (url, response) {
    var A = SixfoldAssets;
    if (!A.cache || !window.caches || !window.isSecureContext) return;
    caches.open(A.cache).then(function (c) { return c.put(url, response); }).catch(function () {});
  },
};
Module['sixfoldAssets'] = SixfoldAssets;

// The code compressed (a third of the bytes) where the browser can unpack a
// stream; the plain file otherwise, or when the compressed one fails.
Module['instantiateWasm'] = function (imports, receive) {
  var plain = function () {
    return fetch('index.wasm').then(function (r) {
      if (!r.ok) throw new Error('index.wasm: ' + r.status);
      return r.arrayBuffer();
    }).then(function (b) { return WebAssembly.instantiate(b, imports); });
  };
  var packed = typeof DecompressionStream === 'function' && WebAssembly.instantiateStreaming
    ? fetch('index.wasm.gz').then(function (r) {
        if (!r.ok) throw new Error('index.wasm.gz: ' + r.status);
        var body = r.body.pipeThrough(new DecompressionStream('gzip'));
        return WebAssembly.instantiateStreaming(new Response(body, {headers: {'Content-Type': 'application/wasm'}}), imports);
      }).catch(plain)
    : plain();
  packed.then(function (out) { receive(out.instance, out.module); }, function (e) {
    abort('the code could not be loaded (' + e + ')');
  });
  return {};
};

// A replay file the player dropped on the page or picked (shell.html): read
// unless it is larger than any replay, handed to the game, and the game's
// answer given back: '' when it plays, else what the page tells the player.
Module['sixfoldOpenReplay'] = function (file) {
  var max = Module['_sixfold_web_max_replay_bytes']();
  if (!file) return Promise.resolve('No file was given');
  if (file.size === 0) return Promise.resolve('The replay file is empty');
  if (file.size > max)
    return Promise.resolve('This file is too large for a replay (' + (file.size / 1048576).toFixed(1) +
                           ' MB; a replay is at most ' + (max / 1048576).toFixed(0) + ' MB)');
  return file.arrayBuffer().then(function (buf) {
    var bytes = new Uint8Array(buf);
    var at = Module['_sixfold_web_replay_buffer'](bytes.length);
    if (!at) return 'The replay file could not be read';
    HEAPU8.set(bytes, at);
    return UTF8ToString(Module['_sixfold_web_open_replay'](bytes.length));
  }, function () {
    return 'The replay file could not be read';
  });
};
