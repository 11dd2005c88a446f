// Before main(): the data folder is the browser's IndexedDB (IDBFS mounted at /data),
// read in before the game starts. If the browser refuses storage (private mode, no
// quota), the game plays on in memory and the page says so once.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('cardmere-data');
  Module.cardmereStorageOk = true;
  try {
    FS.syncfs(true, function (err) {
      if (err) Module.cardmereStorageRefused(err);
      removeRunDependency('cardmere-data');
    });
  } catch (e) {
    Module.cardmereStorageRefused(e);
    removeRunDependency('cardmere-data');
  }
});

Module.cardmereStorageRefused = function (err) {
  console.warn('cardmere: browser storage refused: ' + err);
  if (!Module.cardmereStorageOk) return;  // said once
  Module.cardmereStorageOk = false;
  if (Module.onStorageRefused) Module.onStorageRefused(String(err));
};

// One write-back at a time; a save during one is written by the next.
Module.cardmereSync = function () {
  if (!Module.cardmereStorageOk) return;
  if (Module.cardmereSyncing) { Module.cardmereSyncAgain = true; return; }
  Module.cardmereSyncing = true;
  FS.syncfs(false, function (err) {
    Module.cardmereSyncing = false;
    if (err) { Module.cardmereStorageRefused(err); return; }
    if (Module.cardmereSyncAgain) { Module.cardmereSyncAgain = false; Module.cardmereSync(); }
  });
};
