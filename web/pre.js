// The page's side of the game, run inside the module before it starts: the loading bar, the
// browser's storage under /data (read in before the store opens, written back after each write
// the game makes and when the page is hidden), the scenario fetched from the address, and the
// runtime pieces the SDL build expects.

// SDL's audio hands its context here: browsers hold sound until the first tap or key, which
// resumes it (and every context made later resumes on the next one).
var quillAudioContexts = [];
function autoResumeAudioContext(ctx) {
  quillAudioContexts.push(ctx);
}
Module.quillResumeAudio = function () {
  quillAudioContexts.forEach(function (ctx) {
    if (ctx && ctx.state === 'suspended' && ctx.resume) ctx.resume().catch(function () {});
  });
};
['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
  window.addEventListener(type, Module.quillResumeAudio, true);
});

Module.quillPaused = false;
// `remote`: what the browser's storage holds, path to modification time, as far as this page
// knows (null when a write-back failed, so it must be read again); `written`: the paths written
// since the last write-back, kept apart from their times, which two writes in one millisecond share.
Module.quillStorage = { persistent: false, timer: 0, dirty: false, refused: false, remote: null, reading: false,
                        written: new Set() };

// Writes under /data mark the storage dirty; it is written back at most a second later, once
// per burst of writes, and at once when the page is hidden.
Module.quillWatchWrites = function () {
  const wrap = function (name, pathsOf) {
    const original = FS[name];
    FS[name] = function () {
      const result = original.apply(this, arguments);
      try {
        const paths = pathsOf.apply(null, arguments).filter(function (path) {
          return typeof path === 'string' && path.indexOf('/data/') === 0;
        });
        if (paths.length) Module.quillNoteWrite(paths);
      } catch (e) {}
      return result;
    };
  };
  const streamPath = function (stream) { return [stream && stream.path]; };
  const firstPath = function (path) { return [path]; };
  wrap('write', streamPath);
  wrap('ftruncate', function (fd) { const s = FS.getStream(fd); return [s && s.path]; });
  wrap('truncate', firstPath);
  wrap('unlink', firstPath);
  wrap('rename', function (from, to) { return [from, to]; });
  wrap('rmdir', firstPath);
  wrap('mkdir', firstPath);
};

Module.quillNoteWrite = function (paths) {
  const s = Module.quillStorage;
  if (!s.persistent) return;
  paths.forEach(function (path) { s.written.add(path); });
  s.dirty = true;
  if (!s.timer) s.timer = setTimeout(Module.quillSyncNow, 250);
};

// What /data holds now: path to modification time in milliseconds.
Module.quillLocalFiles = function () {
  let files = {};
  IDBFS.getLocalSet(FS.lookupPath('/data').node.mount, function (err, set) {
    if (err) throw err;
    Object.keys(set.entries).forEach(function (path) { files[path] = set.entries[path].timestamp.getTime(); });
  });
  return files;
};

Module.quillStorageRefused = function () {
  const s = Module.quillStorage;
  s.dirty = true;
  s.remote = null;
  if (!s.refused) {
    s.refused = true;
    Module.quillToast('The browser refused to save the game: progress holds for this visit only');
  }
};

// Writes what changed under /data to the browser's storage in one transaction, issued before
// this returns: a page being hidden or closed may not get another turn, so nothing here waits
// for the storage first. Needs `remote` known.
Module.quillWriteBack = function () {
  const s = Module.quillStorage;
  const local = Module.quillLocalFiles();
  const written = s.written;
  const put = Object.keys(local).filter(function (path) {
    return written.has(path) || s.remote[path] !== local[path];
  }).sort();  // folders before what they hold
  const gone = Object.keys(s.remote).filter(function (path) { return !(path in local); }).sort().reverse();
  s.written = new Set();
  s.dirty = false;
  if (!put.length && !gone.length) return;
  try {
    const transaction = IDBFS.dbs['/data'].transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    put.forEach(function (path) {
      IDBFS.loadLocalEntry(path, function (err, entry) {
        if (err) throw err;
        store.put(entry, path);
      });
    });
    gone.forEach(function (path) { store.delete(path); });
    // All of it or none: a failed request undoes the whole write-back.
    transaction.onerror = function (e) {
      e.preventDefault();
      try { transaction.abort(); } catch (ignored) {}
    };
    transaction.onabort = Module.quillStorageRefused;
    transaction.oncomplete = function () {
      s.refused = false;
      Module.quillSaved = (Module.quillSaved || 0) + 1;
    };
    if (transaction.commit) transaction.commit();
  } catch (e) {
    Module.quillStorageRefused();
    return;
  }
  // What the next write-back compares with; a failure above reads it again.
  s.remote = local;
};

Module.quillSyncNow = function () {
  const s = Module.quillStorage;
  if (s.timer) { clearTimeout(s.timer); s.timer = 0; }
  if (!s.persistent || !s.dirty) return;
  if (s.remote) { Module.quillWriteBack(); return; }
  // After a failure, what the storage holds is read again first.
  if (s.reading) return;
  s.reading = true;
  IDBFS.getRemoteSet(FS.lookupPath('/data').node.mount, function (err, set) {
    s.reading = false;
    if (err) { Module.quillStorageRefused(); return; }
    s.remote = {};
    Object.keys(set.entries).forEach(function (path) { s.remote[path] = set.entries[path].timestamp.getTime(); });
    Module.quillSyncNow();
  });
};

Module.quillToast = function (text) {
  try { Module.ccall('quill_page_toast', null, ['string'], [text]); } catch (e) {}
};

Module.quillStarted = function () {
  if (Module.quillOnStarted) Module.quillOnStarted();
};

Module.quillFail = function (text) {
  console.log(text);
  console.log('quillenmoor: exit 2');
};

// Runs from main(): reads the stored data in, then starts the game inside that callback, so the
// store opens on what the browser kept.
Module.quillBoot = function () {
  const params = new URLSearchParams(location.search);
  const scenario = params.get('scenario');
  const data = params.get('data') || '';
  const speed = params.get('speed') || '';
  const start = function (scenarioPath) {
    const go = function (persistent) {
      Module.quillStorage.persistent = persistent;
      Module.ccall('quill_page_start', null, ['number', 'string', 'string', 'string'],
                   [persistent ? 1 : 0, scenarioPath, data, speed]);
    };
    FS.mkdir('/data');
    // A scenario without a kept store plays on a fresh one and touches no stored data.
    if (scenarioPath && !data) { go(false); return; }
    let mounted = false;
    try {
      if (typeof indexedDB !== 'undefined') { FS.mount(IDBFS, {}, '/data'); mounted = true; }
    } catch (e) { mounted = false; }
    if (!mounted) { go(false); return; }
    FS.syncfs(true, function (err) {
      // Read in, /data holds what the storage holds.
      if (!err) Module.quillStorage.remote = Module.quillLocalFiles();
      Module.quillWatchWrites();
      go(!err);
    });
  };
  if (!scenario) { start(''); return; }
  let url;
  try { url = new URL(scenario, location.href); } catch (e) { url = null; }
  if (!url || url.origin !== location.origin) {
    Module.quillFail('scenario: ' + scenario + ': only a scenario from this site can be played');
    return;
  }
  fetch(url.href, { cache: 'no-store' }).then(function (response) {
    if (!response.ok) throw new Error('HTTP ' + response.status);
    return response.text();
  }).then(function (text) {
    const name = (url.pathname.split('/').pop() || 'scenario.scn').replace(/[^A-Za-z0-9_.-]/g, '_');
    FS.mkdirTree('/scenarios');
    FS.writeFile('/scenarios/' + name, text);
    // The scene files a scenario loads from beside it (fixtures/NAME.json) come along; a name
    // that climbs out of the folder, or that the site does not have, is left to the runner.
    const files = Array.from(new Set(text.match(/[A-Za-z0-9_][A-Za-z0-9_\/.-]*\.json\b/g) || []))
      .filter(function (f) { return f.indexOf('..') < 0; });
    return Promise.all(files.map(function (file) {
      return fetch(new URL(file, url.href).href, { cache: 'no-store' }).then(function (r) {
        return r.ok ? r.text() : null;
      }).then(function (body) {
        if (body === null) return;
        const path = '/scenarios/' + file;
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, body);
      }).catch(function () {});
    })).then(function () { start('/scenarios/' + name); });
  }).catch(function (e) {
    Module.quillFail('scenario: ' + scenario + ': cannot be read (' + e.message + ')');
  });
};

document.addEventListener('visibilitychange', function () {
  Module.quillPaused = document.visibilityState === 'hidden';
  if (Module.quillPaused) Module.quillSyncNow();
});
window.addEventListener('pagehide', function () { Module.quillSyncNow(); });
