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
Module.quillStorage = { persistent: false, syncing: false, again: false, timer: 0, dirty: false, refused: false };

// Writes under /data mark the storage dirty; it is written back at most a second later, once
// per burst of writes, and at once when the page is hidden.
Module.quillWatchWrites = function () {
  const wrap = function (name, pathOf) {
    const original = FS[name];
    FS[name] = function () {
      const result = original.apply(this, arguments);
      try {
        const path = pathOf.apply(null, arguments);
        if (typeof path === 'string' && path.indexOf('/data/') === 0) Module.quillNoteWrite();
      } catch (e) {}
      return result;
    };
  };
  const streamPath = function (stream) { return stream && stream.path; };
  const firstPath = function (path) { return path; };
  wrap('write', streamPath);
  wrap('ftruncate', function (fd) { const s = FS.getStream(fd); return s && s.path; });
  wrap('truncate', firstPath);
  wrap('unlink', firstPath);
  wrap('rename', firstPath);
  wrap('rmdir', firstPath);
  wrap('mkdir', firstPath);
};

Module.quillNoteWrite = function () {
  const s = Module.quillStorage;
  if (!s.persistent) return;
  s.dirty = true;
  if (!s.timer) s.timer = setTimeout(Module.quillSyncNow, 250);
};

Module.quillSyncNow = function () {
  const s = Module.quillStorage;
  if (s.timer) { clearTimeout(s.timer); s.timer = 0; }
  if (!s.persistent || !s.dirty) return;
  if (s.syncing) { s.again = true; return; }
  s.syncing = true;
  s.dirty = false;
  FS.syncfs(false, function (err) {
    s.syncing = false;
    if (err) {
      s.dirty = true;
      if (!s.refused) {
        s.refused = true;
        Module.quillToast('The browser refused to save the game: progress holds for this visit only');
      }
    } else {
      s.refused = false;
      Module.quillSaved = (Module.quillSaved || 0) + 1;
    }
    if (s.again) { s.again = false; Module.quillSyncNow(); }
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
