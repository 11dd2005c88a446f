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
      else Module.cardmereApplyPending();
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
  const started = Date.now();
  FS.syncfs(false, function (err) {
    Module.cardmereSyncing = false;
    if (err) { Module.cardmereStorageRefused(err); return; }
    Module.cardmereSyncedAt = started;
    if (Module.cardmerePendingApplied) {
      Module.cardmerePendingApplied = false;
      try { localStorage.removeItem(PENDING_KEY); } catch (e) { /* nothing kept there */ }
    }
    if (Module.cardmereSyncAgain) { Module.cardmereSyncAgain = false; Module.cardmereSync(); }
  });
};

// The page is going away (reload, tab closed): a write-back to IndexedDB does not finish
// in the time a leaving page has, so the files saved since the last one are also kept,
// byte for byte, in the page's synchronous storage under a key of their own, and put
// back into the folder at the next start (where not older than what IndexedDB had).
const PENDING_KEY = 'cardmere-pending-files';
const PENDING_LIMIT = 2 * 1024 * 1024;  // characters; larger sets wait for the next write-back

Module.cardmereSyncNow = function () {
  if (!Module.cardmereStorageOk) return;
  const since = Module.cardmereSyncedAt || 0;
  const files = [];
  let size = 0;
  IDBFS.getLocalSet({ mountpoint: '/data' }, function (err, set) {
    if (err) return;
    Object.keys(set.entries).sort().forEach(function (path) {
      const stat = FS.stat(path);
      if (!FS.isFile(stat.mode) || stat.mtime.getTime() < since) return;
      const bytes = FS.readFile(path);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      const data = btoa(text);
      size += data.length;
      files.push({ path: path, time: stat.mtime.getTime(), data: data });
    });
  });
  if (!files.length) return;
  if (size > PENDING_LIMIT) { console.warn('cardmere: too much unsaved data to keep while the page leaves'); return; }
  try {
    localStorage.setItem(PENDING_KEY, JSON.stringify(files));
  } catch (e) {
    console.warn('cardmere: the last saves could not be kept: ' + e);
  }
  Module.cardmereSync();  // may yet finish
};

Module.cardmereApplyPending = function () {
  let files;
  try {
    const text = localStorage.getItem(PENDING_KEY);
    if (!text) return;
    files = JSON.parse(text);
  } catch (e) {
    console.warn('cardmere: the last saves could not be read back: ' + e);
    return;
  }
  if (!Array.isArray(files)) return;
  files.forEach(function (f) {
    // Only files of the data folder, as this page wrote them.
    if (!f || typeof f.path !== 'string' || typeof f.data !== 'string' || typeof f.time !== 'number' ||
        f.path.indexOf('/data/') !== 0 || f.path.indexOf('/../') >= 0) return;
    try {
      const old = FS.analyzePath(f.path);
      if (old.exists && FS.stat(f.path).mtime.getTime() >= f.time) return;
      const text = atob(f.data);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      FS.mkdirTree(PATH.dirname(f.path));
      FS.writeFile(f.path, bytes);
      FS.utime(f.path, f.time, f.time);
    } catch (e) {
      console.warn('cardmere: a last save could not be put back (' + f.path + '): ' + e);
    }
  });
  Module.cardmerePendingApplied = true;
  Module.cardmereSync();
};
