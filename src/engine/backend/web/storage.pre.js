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

// The page is going away (reload, tab closed): no time for the read of what is stored
// that a write-back starts with, so every file of the folder is written in one
// transaction, all asked for at once and committed at once. Files removed since the
// last write-back stay stored until the next one.
Module.cardmereSyncNow = function () {
  if (!Module.cardmereStorageOk) return;
  const db = IDBFS.dbs['/data'];
  if (!db) return;
  try {
    const tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    const store = tx.objectStore(IDBFS.DB_STORE_NAME);
    IDBFS.getLocalSet({ mountpoint: '/data' }, function (err, set) {
      if (err) throw err;
      Object.keys(set.entries).sort().forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (e, entry) { if (!e) store.put(entry, path); });
      });
    });
    if (tx.commit) tx.commit();
  } catch (e) {
    console.warn('cardmere: the last write-back failed: ' + e);
  }
};
