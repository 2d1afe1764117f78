// Runs before the game starts: the save files' directory is an IndexedDB
// file store (IDBFS), read in before main() so the game finds its saves.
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
});
