// Runs inside the game's module before main: the saves' folder is kept in
// the browser's IndexedDB, read in before the game starts and written back
// after every commit of the settings store and when the page is hidden.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = "/save";
  FS.mkdir("/save");
  if (!Module.wwPersistent) return;
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("ww-saves");
  FS.syncfs(true, function (err) {
    if (err) {
      // What cannot be read is not overwritten: the game runs on, unsaved.
      Module.wwPersistent = false;
      if (Module.wwStorageProblem) Module.wwStorageProblem(String(err));
    }
    removeRunDependency("ww-saves");
  });
});

(function () {
  var busy = false, again = false;
  // One copy at a time; a commit during a copy is taken by one more copy.
  Module.wwSyncStore = function () {
    if (!Module.wwPersistent) return;
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error("wordwheel: saving to the browser's storage failed: " + err);
      if (again) { again = false; Module.wwSyncStore(); }
    });
  };
  // True once every commit so far is in the browser's storage.
  Module.wwSaved = function () { return !busy && !again; };
  addEventListener("pagehide", function () { Module.wwSyncStore(); });
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") Module.wwSyncStore();
  });
})();
