// The page's keeping: the progress file and the settings in IndexedDB (safe with several tabs),
// the recordings of the games played, the ask to keep the site's data, and a word where it will
// not be kept.
'use strict';
window.starcatchProgress = function (warn, kept) {
  // ---- The progress file. Several tabs may play at once: a save never lowers the stored
  // stage (the stored file is read and written in one IndexedDB transaction, and a higher
  // stored stage is taken over instead), and a save is announced to the other tabs of the same
  // page address, which take over a higher stage.
  const saveDir = '/save' + location.pathname.replace(/\/[^/]*$/, '');
  const saveFile = saveDir + '/Starcatch.ini';
  // The player's settings beside it: the game reads them before it starts (it runs in saveDir).
  const settingsFile = saveDir + '/settings.ini';
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('starcatch:' + saveDir) : null;
  let progressKept = kept;
  let lastStamp = '';
  let lastSettingsStamp = '';
  let saving = false;
  let saveAgain = false;
  let persistAsked = false;
  const stageOf = (text) => {
    const m = /^\s*PlayMaxStage\s*=\s*(-?\d+)/m.exec(text);
    return m ? Number(m[1]) : null;
  };
  function stamp(file = saveFile) {
    try {
      const st = FS.stat(file);
      return st.ino + ':' + st.size + ':' + st.mtime.getTime();
    } catch (e) {
      return '';
    }
  }
  // Puts a higher stage saved elsewhere into this tab's file; the game reads it next frame and
  // the title selects it, as a fresh tab's does.
  function takeOver(stored) {
    let text;
    try {
      text = FS.readFile(saveFile, { encoding: 'utf8' });
    } catch (e) {
      text = '';
    }
    const mine = stageOf(text);
    if (mine !== null && mine >= stored) return;
    text = mine === null ? `[Info]\nPlayMaxStage=${stored}\n`
      : text.replace(/^(\s*PlayMaxStage\s*=\s*)-?\d+/m, `$1${stored}`);
    FS.writeFile(saveFile, text);
    lastStamp = stamp();
    if (typeof Module._starcatch_select_highest === 'function') Module._starcatch_select_highest();
  }
  function save() {
    const contents = FS.readFile(saveFile);
    const st = FS.stat(saveFile);
    const mine = stageOf(new TextDecoder().decode(contents));
    IDBFS.getDB(saveDir, (err, db) => {
      if (err) return saved(err);
      let stored = null;
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      const files = tx.objectStore('FILE_DATA');
      const get = files.get(saveFile);
      get.onsuccess = () => {
        const entry = get.result;
        stored = entry && entry.contents ? stageOf(new TextDecoder().decode(entry.contents)) : null;
        if (stored !== null && (mine === null || stored > mine)) return; // keep the higher one
        files.put({ timestamp: st.mtime, mode: st.mode, contents: contents }, saveFile);
      };
      tx.oncomplete = () => {
        if (stored !== null && (mine === null || stored > mine)) takeOver(stored);
        else if (channel && mine !== null) channel.postMessage({ stage: mine });
        saved(null);
      };
      tx.onabort = tx.onerror = () => saved(tx.error || new Error('the save was refused'));
    });
  }
  function saved(err) {
    saving = false;
    if (err) console.warn('starcatch: progress could not be saved:', err);
    else askToPersist();
    if (saveAgain) {
      saveAgain = false;
      sync();
    }
    window.starcatchSyncIdle = !saving;
  }
  // The settings as the game last wrote them: the whole file, the last change of any tab
  // winning (each tab takes over another's at once, so none writes back older settings).
  function saveSettings() {
    let contents;
    let st;
    try {
      contents = FS.readFile(settingsFile);
      st = FS.stat(settingsFile);
    } catch (e) {
      return; // gone meanwhile: nothing to keep
    }
    IDBFS.getDB(saveDir, (err, db) => {
      if (err) return console.warn('starcatch: the settings could not be saved:', err);
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: st.mtime, mode: st.mode, contents: contents }, settingsFile);
      tx.oncomplete = () => {
        if (channel) channel.postMessage({ settings: true });
        window.starcatchSettingsSaved = (window.starcatchSettingsSaved || 0) + 1;
      };
      tx.onabort = tx.onerror = () => console.warn('starcatch: the settings could not be saved:', tx.error);
    });
  }
  // Another tab saved its settings: this tab plays by them too.
  function takeOverSettings() {
    IDBFS.getDB(saveDir, (err, db) => {
      if (err) return;
      const get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get(settingsFile);
      get.onsuccess = () => {
        const entry = get.result;
        if (!entry || !entry.contents) return;
        FS.writeFile(settingsFile, entry.contents);
        lastSettingsStamp = stamp(settingsFile);
        if (typeof Module._starcatch_settings_reload === 'function') Module._starcatch_settings_reload();
      };
    });
  }
  // Saves the progress file to IndexedDB when the game changed it (called every frame); the
  // settings too.
  function sync() {
    window.starcatchSyncIdle = !saving;
    if (!progressKept) return;
    const settingsNow = stamp(settingsFile);
    if (settingsNow && settingsNow !== lastSettingsStamp) {
      lastSettingsStamp = settingsNow;
      saveSettings();
    }
    const now = stamp();
    if (!now || now === lastStamp) return;
    if (saving) {
      saveAgain = true;
      return;
    }
    lastStamp = now;
    saving = true;
    window.starcatchSyncIdle = false;
    save();
  }
  if (channel) {
    channel.onmessage = (e) => {
      if (progressKept && e.data && Number.isInteger(e.data.stage)) takeOver(e.data.stage);
      if (progressKept && e.data && e.data.settings === true) takeOverSettings();
    };
  }

  // Once progress is worth keeping, the browser is asked once (ever, for this site) to keep
  // the site's data rather than clear it when space runs short.
  function askToPersist() {
    if (persistAsked || !navigator.storage || typeof navigator.storage.persist !== 'function') return;
    persistAsked = true;
    try {
      if (localStorage.getItem('starcatch-persist-asked')) return;
      localStorage.setItem('starcatch-persist-asked', '1');
    } catch (e) {
      return;
    }
    navigator.storage.persisted().then((yes) => (yes ? true : navigator.storage.persist()))
      .then((yes) => { window.starcatchPersisted = yes; })
      .catch((e) => console.warn('starcatch: the browser was not asked to keep the data:', e));
  }
  // A private window keeps the site's data only until it closes: the storage API says so
  // (the private file system refused, or a quota no larger than memory).
  async function privateWindow() {
    if (!navigator.storage) return false;
    try {
      if (typeof navigator.storage.getDirectory === 'function') await navigator.storage.getDirectory();
    } catch (e) {
      if (e && /security|transient|private/i.test(e.name + ' ' + e.message)) return true;
    }
    try {
      const { quota } = await navigator.storage.estimate();
      const memory = performance.memory && performance.memory.jsHeapSizeLimit;
      return Boolean(memory && quota && quota < 2 * memory);
    } catch (e) {
      return false;
    }
  }

  function mount() {
    FS.mkdirTree(saveDir);
    FS.chdir(saveDir);
    addRunDependency('save');
    const withoutStorage = (why) => {
      console.warn('starcatch: progress cannot be stored:', why);
      progressKept = false;
      try { FS.unmount(saveDir); } catch (e) { /* never mounted */ }
      warn('Progress will not be kept: this browser does not let the page store data ' +
        '(as in a private window, or with site data blocked). The game plays as on a first visit.');
      removeRunDependency('save');
    };
    try {
      if (typeof indexedDB === 'undefined' || indexedDB === null) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, saveDir);
      FS.syncfs(true, (err) => {
        if (err) withoutStorage(err);
        else {
          lastStamp = stamp();
          lastSettingsStamp = stamp(settingsFile);
          removeRunDependency('save');
          privateWindow().then((yes) => {
            window.starcatchPrivate = yes;
            if (yes && progressKept) {
              warn('This looks like a private window: progress is kept only until the window is closed.');
            }
          });
        }
      });
    } catch (e) {
      withoutStorage(e);
    }
  }

  // ---- Recordings: the game records itself as on the desktop; the page keeps the newest
  // (by when they started) in IndexedDB, and offers them for download.
  // As many as the settings say (Replays Keep), once the game has read them; 0 keeps no more.
  let keepRecordings = 20;
  const replayDb = 'starcatch-replays:' + saveDir;
  const startedAt = new Date();
  const pad2 = (n) => String(n).padStart(2, '0');
  const startName = `${startedAt.getFullYear()}-${pad2(startedAt.getMonth() + 1)}-${pad2(startedAt.getDate())}_` +
    `${pad2(startedAt.getHours())}${pad2(startedAt.getMinutes())}_`;
  let recordingFrames = 0;
  let lastRecording = '';
  function openReplays() {
    return new Promise((resolve, reject) => {
      if (typeof indexedDB === 'undefined' || indexedDB === null) return reject(new Error('no IndexedDB'));
      const open = indexedDB.open(replayDb, 1);
      open.onupgradeneeded = () => open.result.createObjectStore('replays', { keyPath: 'started' });
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
  }
  // Every recording kept, newest first.
  async function listRecordings() {
    const db = await openReplays();
    return new Promise((resolve, reject) => {
      const get = db.transaction(['replays']).objectStore('replays').getAll();
      get.onsuccess = () => resolve(get.result.sort((a, b) => b.started - a.started));
      get.onerror = () => reject(get.error);
    });
  }
  async function storeRecording(entry) {
    const db = await openReplays();
    await new Promise((resolve, reject) => {
      const tx = db.transaction(['replays'], 'readwrite');
      const store = tx.objectStore('replays');
      store.put(entry);
      const keys = store.getAllKeys();
      keys.onsuccess = () => {
        const old = keys.result.sort((a, b) => b - a).slice(keepRecordings);
        for (const k of old) store.delete(k); // the oldest go first
      };
      tx.oncomplete = resolve;
      tx.onabort = tx.onerror = () => reject(tx.error || new Error('the recording was not kept'));
    });
    showRecordings();
  }
  // Takes the game's recording so far (once a second, and when the game ends) and keeps it.
  function keepRecording(now) {
    if (!kept || keepRecordings === 0 || typeof Module._starcatch_recording !== 'function') return Promise.resolve();
    if (!now && ++recordingFrames % 30 !== 0) return Promise.resolve();
    const text = UTF8ToString(Module._starcatch_recording());
    if (!text || text === lastRecording) return Promise.resolve();
    lastRecording = text;
    const cut = text.indexOf('\n');
    const entry = { started: startedAt.getTime(), name: startName + text.slice(0, cut) + '.keys', text: text.slice(cut + 1) };
    window.starcatchRecording = entry;
    return storeRecording(entry)
      .then(() => { window.starcatchRecordingsKept = (window.starcatchRecordingsKept || 0) + 1; })
      .catch((e) => console.warn('starcatch: the recording cannot be kept:', e));
  }
  const recordingList = document.getElementById('recordings');
  let recordingUrls = [];
  function showRecordings() {
    listRecordings().then((list) => {
      for (const url of recordingUrls) URL.revokeObjectURL(url);
      recordingUrls = [];
      const items = list.map((r) => {
        const li = document.createElement('li');
        const a = document.createElement('a');
        a.href = URL.createObjectURL(new Blob([r.text], { type: 'text/plain' }));
        recordingUrls.push(a.href);
        a.download = r.name;
        a.textContent = r.name;
        li.append(a);
        return li;
      });
      recordingList.querySelector('ul').replaceChildren(...items);
      recordingList.hidden = list.length === 0;
    }).catch(() => { recordingList.hidden = true; });
  }

  // One kept recording by its key (when it started), or null.
  async function recording(key) {
    const db = await openReplays();
    return new Promise((resolve, reject) => {
      const get = db.transaction(['replays']).objectStore('replays').get(Number(key));
      get.onsuccess = () => resolve(get.result || null);
      get.onerror = () => reject(get.error);
    });
  }
  function setKeep(n) {
    if (Number.isInteger(n) && n >= 0) keepRecordings = n;
  }

  return { mount, sync, keepRecording, showRecordings, listRecordings, recording, setKeep };
};
