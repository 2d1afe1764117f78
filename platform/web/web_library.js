// The page's half of the browser host, linked in with --js-library: the save
// files' persistence to IndexedDB, Web Audio, and the page around the canvas.

mergeInto(LibraryManager.library, {
  // --- Saves ---------------------------------------------------------------
  // /data is an IDBFS mount (web_pre.js loads it before the game starts). The
  // game makes every save durable with fsync; in the browser that writes the
  // file store to IndexedDB, once the frame that saved has finished (the
  // rename that puts a save in place comes after its fsync).
  $SixfoldStore: {
    timer: 0,
    busy: false,
    again: false,
    schedule: function () {
      if (SixfoldStore.timer) return;
      SixfoldStore.timer = setTimeout(function () {
        SixfoldStore.timer = 0;
        SixfoldStore.run();
      }, 0);
    },
    run: function () {
      if (SixfoldStore.busy) {
        SixfoldStore.again = true;
        return;
      }
      SixfoldStore.busy = true;
      FS.syncfs(false, function (e) {
        SixfoldStore.busy = false;
        if (e) err('sixfold: the saves could not be written to IndexedDB: ' + e);
        if (SixfoldStore.again) {
          SixfoldStore.again = false;
          SixfoldStore.run();
        }
      });
    },
    pending: function () {
      return !!(SixfoldStore.timer || SixfoldStore.busy || SixfoldStore.again);
    },
  },
  $SixfoldStore__deps: ['$FS'],
  $SixfoldStore__postset:
    'Module["sixfoldSavesPending"] = function () { return SixfoldStore.pending(); };' +
    'addEventListener("pagehide", function () { SixfoldStore.run(); });',

  fd_sync__deps: ['$SixfoldStore', '$FS'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    if (!FS.getStream(fd)) return {{{ cDefine('EBADF') }}};
    SixfoldStore.schedule();
    return 0;
  },

  // --- Audio ---------------------------------------------------------------
  // One music source (looping or not) and one-shot effects, each group
  // through its gain. Browsers let sound start only from a user gesture, so
  // the audio context is made at the first tap, click or key: what was asked
  // before (the title's music) is decoded and starts then, effects asked
  // before it are let go. Decoded effects stay; of the music, only the two
  // tracks used last stay decoded (a track is tens of megabytes as PCM).
  $SixfoldAudio: {
    ctx: null,
    gains: null,   // [effects, music]
    volumes: [0.9, 0.6],
    buffers: {},   // path -> {path, bytes, buffer, failed, waiters}
    waiting: [],   // entries read before the context, to decode with it
    musicPaths: [],
    music: null,   // {path, loop, source, startedAt, offset, paused, ended}
    effects: {},
    effectCount: 0,
    nextId: 1,
    maxEffects: 16,
    hidden: false,
    // Every gesture resumes a context that is not running (iOS suspends it
    // now and then); the first one makes it.
    unlock: function () {
      var A = SixfoldAudio;
      if (A.hidden) return;
      if (!A.ctx) {
        var Ctor = window.AudioContext || window.webkitAudioContext;
        if (!Ctor) return;
        try {
          A.ctx = new Ctor();
        } catch (x) {
          return;
        }
        A.gains = [A.ctx.createGain(), A.ctx.createGain()];
        for (var i = 0; i < 2; ++i) {
          A.gains[i].gain.value = A.volumes[i];
          A.gains[i].connect(A.ctx.destination);
        }
        var w = A.waiting;
        A.waiting = [];
        w.forEach(function (e) { A.decode(e); });
      }
      if (A.ctx.state !== 'running' && A.ctx.resume) A.ctx.resume();
    },
    decode: function (e) {
      var A = SixfoldAudio;
      if (A.buffers[e.path] !== e || !e.bytes) return;  // let go meanwhile
      var data = e.bytes;
      e.bytes = null;
      var done = function (buffer) {
        e.buffer = buffer;
        var w = e.waiters;
        e.waiters = [];
        w.forEach(function (f) { f(); });
      };
      var fail = function () {
        e.failed = true;
        e.waiters = [];
        err('sixfold: cannot decode ' + e.path);
      };
      var p = A.ctx.decodeAudioData(data, done, fail);
      if (p && p.catch) p.catch(function () {});
    },
    load: function (path, music) {
      var A = SixfoldAudio;
      var e = A.buffers[path];
      if (!e) {
        e = {path: path, bytes: null, buffer: null, failed: false, waiters: []};
        A.buffers[path] = e;
        var read = function () {
          if (A.buffers[path] !== e) return;  // let go meanwhile
          try {
            var b = FS.readFile(path);
            e.bytes = b.buffer.slice(b.byteOffset, b.byteOffset + b.byteLength);
          } catch (x) {
            e.failed = true;
            e.waiters = [];
            return;
          }
          if (A.ctx) A.decode(e);
          else A.waiting.push(e);
        };
        // A track still on its way is read when its pack is in; what waits
        // for it (the music asked to play) waits on.
        var assets = Module['sixfoldAssets'];
        if (assets && assets.isPending(path)) assets.whenHere(path, read);
        else read();
      }
      if (music) {
        var at = A.musicPaths.indexOf(path);
        if (at >= 0) A.musicPaths.splice(at, 1);
        A.musicPaths.push(path);
        while (A.musicPaths.length > 2) {
          var old = A.musicPaths.shift();
          if (!A.music || A.music.path !== old) delete A.buffers[old];
        }
      }
      return e;
    },
    startMusic: function (m) {
      var A = SixfoldAudio;
      var e = A.buffers[m.path];
      if (!A.ctx || !e || !e.buffer || m.source || m.paused || A.music !== m) return;
      var src = A.ctx.createBufferSource();
      src.buffer = e.buffer;
      src.loop = m.loop;
      src.connect(A.gains[1]);
      src.onended = function () {
        if (m.source !== src) return;
        m.source = null;
        if (!m.paused) m.ended = true;
      };
      var offset = e.buffer.duration > 0 ? m.offset % e.buffer.duration : 0;
      src.start(0, offset);
      m.startedAt = A.ctx.currentTime - offset;
      m.source = src;
    },
    stopSource: function (src) {
      try {
        src.onended = null;
        src.stop();
      } catch (x) {}
    },
  },
  $SixfoldAudio__deps: ['$FS'],
  $SixfoldAudio__postset:
    'Module["sixfoldAudioState"] = function () {' +
    '  var m = SixfoldAudio.music;' +
    '  return {context: SixfoldAudio.ctx ? SixfoldAudio.ctx.state : "none",' +
    '          music: m ? m.path : "", playing: !!(m && m.source)};' +
    '};' +
    '["touchend", "mousedown", "pointerup", "keydown"].forEach(function (t) {' +
    '  addEventListener(t, function () { SixfoldAudio.unlock(); }, true);' +
    '});' +
    'document.addEventListener("visibilitychange", function () {' +
    '  SixfoldAudio.hidden = document.hidden;' +
    '  var ctx = SixfoldAudio.ctx;' +
    '  if (!ctx) return;' +
    '  if (document.hidden) { if (ctx.suspend) ctx.suspend(); }' +
    '  else if (ctx.state !== "running" && ctx.resume) ctx.resume();' +
    '});',

  sixfold_audio_preload__deps: ['$SixfoldAudio'],
  sixfold_audio_preload: function (path, music) {
    SixfoldAudio.load(UTF8ToString(path), !!music);
  },

  sixfold_audio_play_music__deps: ['$SixfoldAudio', 'sixfold_audio_stop_music'],
  sixfold_audio_play_music: function (path, loop) {
    var A = SixfoldAudio;
    _sixfold_audio_stop_music();
    var m = {path: UTF8ToString(path), loop: !!loop, source: null, startedAt: 0, offset: 0,
             paused: false, ended: false};
    A.music = m;
    var e = A.load(m.path, true);
    if (e.failed) m.ended = true;
    else if (e.buffer) A.startMusic(m);
    else e.waiters.push(function () { A.startMusic(m); });
  },

  sixfold_audio_stop_music__deps: ['$SixfoldAudio'],
  sixfold_audio_stop_music: function () {
    var A = SixfoldAudio;
    if (A.music && A.music.source) A.stopSource(A.music.source);
    A.music = null;
  },

  sixfold_audio_pause_music__deps: ['$SixfoldAudio'],
  sixfold_audio_pause_music: function (pause) {
    var A = SixfoldAudio, m = A.music;
    if (!m || m.ended || m.paused === !!pause) return;
    if (pause) {
      m.paused = true;
      if (m.source) {
        m.offset = A.ctx.currentTime - m.startedAt;
        A.stopSource(m.source);
        m.source = null;
      }
    } else {
      m.paused = false;
      A.startMusic(m);
    }
  },

  sixfold_audio_music_playing__deps: ['$SixfoldAudio'],
  sixfold_audio_music_playing: function () {
    var m = SixfoldAudio.music;
    return m && !m.paused && !m.ended ? 1 : 0;
  },

  sixfold_audio_play_effect__deps: ['$SixfoldAudio'],
  sixfold_audio_play_effect: function (path) {
    var A = SixfoldAudio;
    var e = A.load(UTF8ToString(path), false);
    if (!A.ctx || e.failed || A.effectCount >= A.maxEffects) return -1;
    var id = A.nextId++;
    if (A.nextId > 0x3fffffff) A.nextId = 1;
    var asked = A.ctx.currentTime;
    var start = function () {
      // One still decoding plays when ready, unless it would come late.
      if (!e.buffer || A.ctx.currentTime - asked > 0.25) return;
      var src = A.ctx.createBufferSource();
      src.buffer = e.buffer;
      src.connect(A.gains[0]);
      src.onended = function () {
        if (A.effects[id] === src) {
          delete A.effects[id];
          --A.effectCount;
        }
      };
      A.effects[id] = src;
      ++A.effectCount;
      src.start(0);
    };
    if (e.buffer) start();
    else e.waiters.push(start);
    return id;
  },

  sixfold_audio_stop_effect__deps: ['$SixfoldAudio'],
  sixfold_audio_stop_effect: function (id) {
    var A = SixfoldAudio, src = A.effects[id];
    if (!src) return;
    delete A.effects[id];
    --A.effectCount;
    A.stopSource(src);
  },

  sixfold_audio_set_volume__deps: ['$SixfoldAudio'],
  sixfold_audio_set_volume: function (music, volume) {
    var A = SixfoldAudio, i = music ? 1 : 0;
    A.volumes[i] = volume;
    if (A.gains) A.gains[i].gain.value = volume;
  },

  // --- The page --------------------------------------------------------------
  // The page's size in CSS pixels and its device pixel ratio.
  sixfold_web_page_size: function (w, h) {
    HEAP32[w >> 2] = Math.max(1, Math.floor(window.innerWidth));
    HEAP32[h >> 2] = Math.max(1, Math.floor(window.innerHeight));
  },

  // Puts the canvas (CSS pixels) where the game draws; the rest of the
  // page is the black of its background.
  sixfold_web_place_canvas: function (x, y, w, h) {
    var c = Module['canvas'];
    if (!c) return;
    c.style.left = x + 'px';
    c.style.top = y + 'px';
    c.style.width = w + 'px';
    c.style.height = h + 'px';
  },

  // The options the page's address may give (?seed=5&start=stage,1,3...),
  // as command-line words separated by newlines; only these few are taken.
  sixfold_web_query_args: function () {
    var words = [];
    try {
      var q = new URLSearchParams(location.search);
      ['seed', 'start', 'fps'].forEach(function (k) {
        var v = q.get(k);
        if (v !== null && /^[0-9a-z,]{1,64}$/.test(v)) words.push('--' + k, v);
      });
      ['autoplay', 'trace'].forEach(function (k) {
        if (q.has(k)) words.push('--' + k);
      });
    } catch (x) {}
    return allocateUTF8(words.join('\n'));
  },

  // --- The packs (web_pre.js) -----------------------------------------------
  // Whether the packs named (one a line) are here; those that are not go to
  // the front of the line, and the page shows how far they are.
  sixfold_web_packs_ready: function (names) {
    var A = Module['sixfoldAssets'];
    var list = UTF8ToString(names).split('\n').filter(function (n) { return n; });
    var ready = !A || A.need(list);
    if (Module['onAssetWait']) Module['onAssetWait'](ready ? null : A.progress(list));
    return ready ? 1 : 0;
  },

  // The first screen is up: the rest of the packs may come.
  sixfold_web_packs_release: function () {
    if (Module['sixfoldAssets']) Module['sixfoldAssets'].release();
  },

  // The first frame is on the screen: the loading screen goes.
  sixfold_web_started: function () {
    if (Module['onGameStarted']) Module['onGameStarted']();
  },

  // The game asked to quit (its exit dialog): a page cannot close itself.
  sixfold_web_ended: function () {
    if (Module['onGameEnded']) Module['onGameEnded']();
  },

  // A message for the player about the address, over the game that runs.
  sixfold_web_notice: function (why) {
    if (Module['onGameNotice']) Module['onGameNotice'](UTF8ToString(why));
  },

  // A replay offered to the player: the file's bytes as a download.
  sixfold_web_download: function (data, size, name) {
    var bytes = HEAPU8.slice(data, data + size);
    var url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    var a = document.createElement('a');
    a.href = url;
    a.download = UTF8ToString(name);
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
    // The download has its own copy by then.
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  },

  // A short vibration (milliseconds on, off, on...), where the browser has
  // one; elsewhere, and before the player's first tap, nothing.
  sixfold_web_vibrate: function (ms, count) {
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return;
    var pattern = [];
    for (var i = 0; i < count && i < 8; ++i) pattern.push(Math.max(0, Math.min(1000, HEAP32[(ms >> 2) + i])));
    try {
      navigator.vibrate(pattern);
    } catch (e) {}
  },

  // A message for the player when the game cannot run here.
  sixfold_web_fail: function (why) {
    if (Module['onGameFailed']) Module['onGameFailed'](UTF8ToString(why));
  },
});
