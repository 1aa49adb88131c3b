// The page's side of the browser host: downloads the game, its pictures and its font (with a
// loading bar, and a plain message with a retry when a download fails), keeps the progress file
// in IndexedDB (safe with several tabs), draws the frames the game presents on the display's
// refreshes, fits the field to the screen, offers touch controls on touch screens, reads
// gamepads, and runs the test mode (?test=KEYSCRIPT&frames=N[&ini=INIFILE]), which replays a
// key script on a virtual clock and leaves the same trace as starcatch-headless in
// window.starcatchTrace.
'use strict';
(function () {
  // Key name -> KeyboardEvent.code of every key the page knows, filled in by the build from
  // the kit's one key table (platform/input/CKeys.cpp), which the browser host reads too.
  const keyCodes = @KEYS@;
  const params = new URLSearchParams(location.search);
  const testScript = params.get('test');
  const page = document.getElementById('page');
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const context = canvas.getContext('2d');
  const status = document.getElementById('status');
  const loading = document.getElementById('loading');
  const warning = document.getElementById('warning');
  const again = document.getElementById('again');
  const retry = document.getElementById('retry');
  const fullscreen = document.getElementById('fullscreen');
  const touch = document.getElementById('touch');

  function say(text, isError) {
    status.textContent = text;
    status.className = isError ? 'error' : '';
  }
  let failed = false;
  // A message a player can read, and a way to try again; the details go to the console.
  function fail(text, detail) {
    if (failed) return;
    failed = true;
    if (detail) console.warn('starcatch:', detail);
    say(text, true);
    loading.hidden = true;
    retry.hidden = false;
    window.starcatchError = text;
  }
  retry.addEventListener('click', () => location.reload());
  if (typeof WebAssembly !== 'object') {
    fail('This browser has no WebAssembly, so Starcatch cannot run here.');
    retry.hidden = true;
    return;
  }

  // ---- Downloads, with the bytes counted for the loading bar.
  const sizes = JSON.parse(page.dataset.sizes || '{}');
  const toLoad = ['starcatch.wasm', 'starcatch.js', 'data/ball.bmp', 'data/title.bmp', 'data/star.bmp',
    'font/starcatch-gothic.ttf'];
  loading.max = toLoad.reduce((n, f) => n + (sizes[f] || 0), 0) || 1;
  let received = 0;
  let firstFrame = false;
  function count(n) {
    received += n;
    loading.value = Math.min(received, loading.max);
    if (!failed && !firstFrame) {
      say(`Loading Starcatch… ${Math.round(received / 1024)} of ${Math.round(loading.max / 1024)} KB`);
    }
  }
  const offline = () => (navigator.onLine === false ? ' (this device is offline)' : '');
  async function download(url, what) {
    let response;
    try {
      response = await fetch(url, { cache: 'no-cache' });
    } catch (e) {
      throw new Error(`${what} could not be downloaded: the server cannot be reached${offline()}.`);
    }
    if (!response.ok) {
      throw new Error(`${what} could not be downloaded: the server answered ${response.status}` +
        `${response.statusText ? ' ' + response.statusText : ''}.`);
    }
    try {
      if (!response.body) {
        const whole = new Uint8Array(await response.arrayBuffer());
        count(whole.length);
        return whole;
      }
      const reader = response.body.getReader();
      const parts = [];
      let length = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        length += value.length;
        count(value.length);
      }
      const whole = new Uint8Array(length);
      let at = 0;
      for (const p of parts) {
        whole.set(p, at);
        at += p.length;
      }
      return whole;
    } catch (e) {
      throw new Error(`${what} could not be downloaded: the connection was lost${offline()}.`);
    }
  }
  const downloadFailed = (e) => fail(e.message + ' Check the connection and try again.', e);
  const wasm = download('starcatch.wasm', 'The game (starcatch.wasm)');
  wasm.catch(downloadFailed);
  const files = [
    ['data/ball.bmp', '/starcatch/data/ball.bmp', 'The picture data/ball.bmp'],
    ['data/title.bmp', '/starcatch/data/title.bmp', 'The picture data/title.bmp'],
    ['data/star.bmp', '/starcatch/data/star.bmp', 'The picture data/star.bmp'],
    ['font/starcatch-gothic.ttf', '/starcatch/font/starcatch-gothic.ttf', 'The font'],
  ].map(([url, path, what]) => [path, download(url, what)]);
  for (const [, p] of files) p.catch(downloadFailed);

  let args = [];

  // ---- The progress file. Several tabs may play at once: a save never lowers the stored
  // stage (the stored file is read and written in one IndexedDB transaction, and a higher
  // stored stage is taken over instead), and a save is announced to the other tabs of the same
  // page address, which take over a higher stage.
  const saveDir = '/save' + location.pathname.replace(/\/[^/]*$/, '');
  const saveFile = saveDir + '/Starcatch.ini';
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('starcatch:' + saveDir) : null;
  let progressKept = !testScript;
  let lastStamp = '';
  let saving = false;
  let saveAgain = false;
  const stageOf = (text) => {
    const m = /^\s*PlayMaxStage\s*=\s*(-?\d+)/m.exec(text);
    return m ? Number(m[1]) : null;
  };
  function stamp() {
    try {
      const st = FS.stat(saveFile);
      return st.ino + ':' + st.size + ':' + st.mtime.getTime();
    } catch (e) {
      return '';
    }
  }
  // Puts a higher stage saved elsewhere into this tab's file; the game reads it next frame.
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
    if (saveAgain) {
      saveAgain = false;
      syncProgress();
    }
    window.starcatchSyncIdle = !saving;
  }
  // Saves the progress file to IndexedDB when the game changed it (called every frame).
  function syncProgress() {
    window.starcatchSyncIdle = !saving;
    if (!progressKept) return;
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
    };
  }

  function mountProgress() {
    FS.mkdirTree(saveDir);
    FS.chdir(saveDir);
    addRunDependency('save');
    const withoutStorage = (why) => {
      console.warn('starcatch: progress cannot be stored:', why);
      progressKept = false;
      try { FS.unmount(saveDir); } catch (e) { /* never mounted */ }
      warning.hidden = false;
      warning.textContent = 'Progress will not be kept: this browser does not let the page store data ' +
        '(as in a private window, or with site data blocked). The game plays as on a first visit.';
      removeRunDependency('save');
    };
    try {
      if (typeof indexedDB === 'undefined' || indexedDB === null) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, saveDir);
      FS.syncfs(true, (err) => {
        if (err) withoutStorage(err);
        else {
          lastStamp = stamp();
          removeRunDependency('save');
        }
      });
    } catch (e) {
      withoutStorage(e);
    }
  }

  // ---- Recordings: the game records itself as on the desktop; the page keeps the newest
  // (by when they started) in IndexedDB, and offers them for download.
  const keepRecordings = 20;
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
    if (testScript || typeof Module._starcatch_recording !== 'function') return;
    if (!now && ++recordingFrames % 30 !== 0) return;
    const text = UTF8ToString(Module._starcatch_recording());
    if (!text || text === lastRecording) return;
    lastRecording = text;
    const cut = text.indexOf('\n');
    const entry = { started: startedAt.getTime(), name: startName + text.slice(0, cut) + '.keys', text: text.slice(cut + 1) };
    window.starcatchRecording = entry;
    storeRecording(entry)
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

  function prepareTest() {
    const frames = params.get('frames') || '1000';
    const ini = params.get('ini');
    FS.mkdir('/test');
    FS.chdir('/test');
    addRunDependency('test');
    Promise.all([download(testScript, 'The key script'), ini ? download(ini, 'The progress file') : null])
      .then(([keys, iniData]) => {
        FS.writeFile('/test/keys.txt', keys);
        if (iniData) FS.writeFile('/test/Starcatch.ini', iniData);
        args = ['--test', '--frames', frames, '--keys', 'keys.txt'];
        if (params.get('trace') !== '0') args.push('--trace', 'trace.jsonl'); // trace=0: timing only
        removeRunDependency('test');
      })
      .catch(downloadFailed);
  }

  // ---- Frames on the display's refreshes. The game sleeps to the end of its 30 fps slot; the
  // sleep ends on the refresh nearest to that end, so each frame is drawn on a refresh. A
  // wake-up that came a little early keeps coming early (and a late one late) until the phase
  // moves by more than a little, so the slots' 33/34 ms jitter never shows a frame twice.
  let refresh = 1000 / 60;
  let early = true;
  function waitFrame(ms) {
    return new Promise((resolve) => {
      const target = performance.now() + ms;
      let done = false;
      let last = 0;
      const finish = () => {
        if (done) return;
        done = true;
        clearTimeout(timer);
        resolve();
      };
      const step = (t) => {
        if (done) return;
        if (last) {
          const gap = t - last;
          if (gap > 3 && gap < 60) refresh += (gap - refresh) / 8;
        }
        last = t;
        const bias = early ? 2 : -2;
        if (t + refresh / 2 + bias >= target) {
          early = t < target;
          finish();
        } else {
          requestAnimationFrame(step);
        }
      };
      // No refreshes come while the page is hidden: a timer then wakes the game.
      const timer = setTimeout(finish, ms + (document.hidden ? 0 : 2 * refresh + 20));
      if (!document.hidden) requestAnimationFrame(step);
    });
  }

  // ---- Gamepads, read once a frame: every pad together, as the desktop reads its pads.
  const padButtons = [12, 13, 14, 15, 0, 9, 8]; // up, down, left, right, A, Start, Back
  const toAxis = (v) => Math.max(-32768, Math.min(32767, Math.round((Number(v) || 0) * 32767)));
  function readPads(axes) {
    let bits = 0;
    let x = 0;
    let y = 0;
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (const pad of pads || []) {
      if (!pad || pad.connected === false) continue;
      padButtons.forEach((n, bit) => {
        const b = pad.buttons[n];
        if (b && (b.pressed || b.value > 0.5)) bits |= 1 << bit;
      });
      const px = toAxis(pad.axes[0]);
      const py = toAxis(pad.axes[1]);
      if (Math.abs(px) > Math.abs(x)) x = px;
      if (Math.abs(py) > Math.abs(y)) y = py;
    }
    HEAP32[axes >> 2] = x;
    HEAP32[(axes >> 2) + 1] = y;
    return bits;
  }

  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    instantiateWasm: (imports, success) => {
      wasm.then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => success(result.instance, result.module))
        .catch((e) => fail('The game (starcatch.wasm) cannot run in this browser. Try again, or try another browser.', e));
      return {};
    },
    preRun: [() => {
      FS.mkdirTree('/starcatch/data');
      FS.mkdirTree('/starcatch/font');
      addRunDependency('files');
      Promise.all(files.map(([path, data]) => data.then((bytes) => FS.writeFile(path, bytes))))
        .then(() => removeRunDependency('files'))
        .catch(() => { /* already said */ });
      if (testScript) prepareTest();
      else {
        mountProgress();
        showRecordings();
      }
    }],
    onRuntimeInitialized: () => {
      window.starcatchStartedAt = performance.now(); // the files are loaded: main starts now
      Module.callMain(args);
    },
    onAbort: (what) => fail('Starcatch stopped because of an error. Try again to start it anew.', what),
    starcatchPresent: (ptr, width, height) => {
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
      window.starcatchFrames = (window.starcatchFrames || 0) + 1;
      if (!firstFrame) {
        // Kept for the browser test, which holds it to the desktop's first frame.
        window.starcatchFirstFrame = pixels.slice();
        firstFrame = true;
        window.starcatchFirstFrameAt = performance.now();
        loading.hidden = true;
        say('');
        fit(); // the bar just lost its loading line
        canvas.focus();
      }
    },
    starcatchWaitFrame: waitFrame,
    starcatchReadPads: readPads,
    starcatchSyncProgress: () => {
      syncProgress();
      keepRecording(false);
    },
    starcatchWarning: (title, text) => {
      console.warn(title + ' ' + text);
      warning.hidden = false;
      warning.textContent = title + ' ' + text.replace(/\n/g, ' ');
    },
    starcatchEnded: (code) => {
      window.starcatchEndedAt = performance.now();
      syncProgress();
      keepRecording(true);
      releaseTouches();
      if (testScript) {
        try {
          window.starcatchTrace = FS.readFile('/test/trace.jsonl', { encoding: 'utf8' });
        } catch (e) {
          window.starcatchTrace = '';
        }
        window.starcatchExitCode = code;
        window.starcatchDone = true;
        return;
      }
      if (code !== 0) {
        fail('Starcatch cannot start; the console says why.');
        retry.hidden = true;
      } else {
        say('Starcatch has ended.');
      }
      again.hidden = false;
      again.focus();
      window.starcatchDone = true;
    },
  };

  again.addEventListener('click', () => location.reload());

  // ---- The field fits the page: the largest whole-number scale of the screen's real pixels
  // that fits, sharp; where even 1x does not fit, the largest size of the same aspect.
  let touchOn = false;
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    stage.classList.remove('touch-below');
    const w = stage.clientWidth;
    let h = stage.clientHeight;
    // Touch controls go below the field when it leaves room for them there (portrait).
    const room = 170;
    if (touchOn && h - room >= Math.min(w * 0.75, 480)) {
      h -= room;
      stage.classList.add('touch-below');
    }
    const scale = Math.floor(Math.min(w * ratio / 640, h * ratio / 480));
    let cssWidth;
    if (scale >= 1) cssWidth = 640 * scale / ratio;
    else cssWidth = Math.min(w, h * 4 / 3);
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = (cssWidth * 3 / 4) + 'px';
    window.starcatchScale = scale >= 1 ? scale : cssWidth * ratio / 640;
  }
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch((e) => console.warn(e));
    canvas.focus();
  }
  document.addEventListener('fullscreenchange', fit);
  window.addEventListener('resize', fit);
  if (typeof ResizeObserver === 'function') new ResizeObserver(fit).observe(stage);
  fullscreen.addEventListener('click', toggleFullscreen);
  // Registered before the game's own key handlers, so it comes first: Esc that leaves full
  // screen is the page's, never the game's.
  window.addEventListener('keydown', (e) => {
    if (e.code === keyCodes.F11) {
      e.preventDefault();
      toggleFullscreen();
    } else if (e.code === keyCodes.Esc && document.fullscreenElement) {
      e.preventDefault();
      e.stopImmediatePropagation();
      document.exitFullscreen();
    }
  }, true);

  // ---- Touch controls, on touch screens only. They press the game's keys as key events, so
  // they take the keyboard's own way into the game; each finger holds its own keys, so one can
  // steer while another presses a button.
  const held = new Map(); // key name -> how many fingers hold it
  const fingers = new Map(); // pointer id -> the keys it holds
  function sendKey(name, down) {
    const n = (held.get(name) || 0) + (down ? 1 : -1);
    held.set(name, Math.max(0, n));
    if (down ? n === 1 : n === 0) {
      const code = keyCodes[name];
      window.dispatchEvent(new KeyboardEvent(down ? 'keydown' : 'keyup',
        { code: code, key: code, bubbles: true, cancelable: true }));
    }
    for (const b of touch.querySelectorAll(`[data-key="${name}"]`)) b.classList.toggle('held', n > 0);
  }
  function hold(id, keys) {
    const before = fingers.get(id) || new Set();
    for (const k of before) if (!keys.has(k)) sendKey(k, false);
    for (const k of keys) if (!before.has(k)) sendKey(k, true);
    if (keys.size) fingers.set(id, keys);
    else fingers.delete(id);
  }
  function releaseTouches() {
    for (const id of [...fingers.keys()]) hold(id, new Set());
  }
  const pad = document.getElementById('pad');
  // The pad steers by where the finger is from its centre: eight directions, a small dead
  // centre.
  function padKeys(e) {
    const r = pad.getBoundingClientRect();
    const dx = (e.clientX - (r.left + r.width / 2)) / (r.width / 2);
    const dy = (e.clientY - (r.top + r.height / 2)) / (r.height / 2);
    const keys = new Set();
    if (Math.hypot(dx, dy) < 0.25) return keys;
    const angle = Math.atan2(dy, dx) * 180 / Math.PI; // 0 right, 90 down
    if (angle > -67.5 && angle < 67.5) keys.add('Right');
    if (angle > 112.5 || angle < -112.5) keys.add('Left');
    if (angle > 22.5 && angle < 157.5) keys.add('Down');
    if (angle < -22.5 && angle > -157.5) keys.add('Up');
    return keys;
  }
  const end = (e) => hold(e.pointerId, new Set());
  pad.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    pad.setPointerCapture?.(e.pointerId);
    hold(e.pointerId, padKeys(e));
  });
  pad.addEventListener('pointermove', (e) => {
    if (fingers.has(e.pointerId) || e.buttons) hold(e.pointerId, padKeys(e));
  });
  for (const b of document.querySelectorAll('#keys button')) {
    b.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      b.setPointerCapture?.(e.pointerId);
      hold(e.pointerId, new Set([b.dataset.key]));
    });
  }
  for (const el of [pad, ...document.querySelectorAll('#keys button')]) {
    el.addEventListener('pointerup', end);
    el.addEventListener('pointercancel', end);
    el.addEventListener('lostpointercapture', end);
  }
  // A screen reader's or keyboard's click on a control presses its key for one frame.
  for (const b of touch.querySelectorAll('button')) {
    b.addEventListener('click', (e) => {
      if (e.detail !== 0) return; // a pointer's click: already pressed above
      sendKey(b.dataset.key, true);
      sendKey(b.dataset.key, false);
      canvas.focus();
    });
  }
  function showTouch() {
    if (touchOn) return;
    touchOn = true;
    touch.hidden = false;
    document.body.classList.add('touch');
    fit();
  }
  if (window.matchMedia && matchMedia('(any-pointer: coarse)').matches) showTouch();
  window.addEventListener('pointerdown', (e) => { if (e.pointerType === 'touch') showTouch(); }, true);
  // No menus, selection or zoom from long presses and double taps on the field.
  stage.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('visibilitychange', () => { if (document.hidden) releaseTouches(); });
  window.addEventListener('blur', releaseTouches);
  fit();

  // ---- Offline play after the first visit (not in the test mode, which reloads fresh).
  if (!testScript && 'serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('starcatch: no offline play:', e));
  }

  const script = document.createElement('script');
  script.src = 'starcatch.js';
  script.onload = () => count(sizes['starcatch.js'] || 0);
  script.onerror = () => fail('The game (starcatch.js) could not be downloaded. Check the connection and try again.');
  document.body.appendChild(script);
})();
