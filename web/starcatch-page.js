// The page's side of the browser host: downloads the game, its pictures and its font (with a
// loading bar counting the bytes that travel, and a plain message with a retry when a download
// fails), draws the rectangles of each frame that changed, pauses while waiting for the page's
// events, plays a recording the player opens or chooses in the pause menu, takes taps on the
// field for that menu, plays by the player's settings, keeps the page offline-ready, and runs the test
// mode (?test=KEYSCRIPT&frames=N[&ini=INIFILE]), which replays a key script on a virtual clock
// and leaves the same trace as starcatch-headless in window.starcatchTrace. ?log=pause writes
// the game's pause lines (kept in window.starcatchLog with its other lines); ?hold=1 waits
// for window.starcatchRelease() to start the game.
'use strict';
(function () {
  const keyCodes = window.starcatchKeyCodes;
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
  const update = document.getElementById('update');
  const fullscreen = document.getElementById('fullscreen');
  const openButton = document.getElementById('open');
  const openFile = document.getElementById('recording-file');
  const log = [];
  window.starcatchLog = log;

  // A recording the player opened: the page reloads with it, and plays it instead of a game.
  let replay = null;
  try {
    replay = JSON.parse(sessionStorage.getItem('starcatch-replay') || 'null');
    sessionStorage.removeItem('starcatch-replay');
  } catch (e) {
    replay = null;
  }
  if (testScript) replay = null;

  function say(text, isError) {
    status.textContent = text;
    status.className = isError ? 'error' : '';
  }
  function warn(text) {
    warning.hidden = false;
    warning.textContent = text;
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

  // ---- Downloads. The loading text counts what travels: each file's share of its size on the
  // wire (its Content-Length, compressed where the server compresses), by how much of it came.
  const sizes = JSON.parse(page.dataset.sizes || '{}');
  const toLoad = ['starcatch.wasm', 'starcatch.js', 'data/ball.bmp', 'data/title.bmp', 'data/star.bmp',
    'font/starcatch-gothic.ttf'];
  const wire = new Map(); // file -> { expected, raw, got }
  let firstFrame = false;
  function count() {
    let total = 0;
    let done = 0;
    for (const e of wire.values()) {
      total += e.expected;
      done += e.raw ? Math.min(1, e.got / e.raw) * e.expected : 0;
    }
    loading.max = total || 1;
    loading.value = done;
    if (!failed && !firstFrame && wire.size === toLoad.length) {
      window.starcatchLoadingTotal = total;
      say(`Loading Starcatch… ${Math.round(done / 1024)} of ${Math.round(total / 1024)} KB`);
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
    const length = Number(response.headers.get('Content-Length'));
    const entry = { expected: length > 0 ? length : sizes[url] || 0, raw: sizes[url] || 0, got: 0 };
    if (toLoad.includes(url)) wire.set(url, entry);
    count();
    try {
      if (!response.body) {
        const whole = new Uint8Array(await response.arrayBuffer());
        entry.got = whole.length;
        count();
        return whole;
      }
      const reader = response.body.getReader();
      const parts = [];
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        entry.got += value.length;
        count();
      }
      const whole = new Uint8Array(entry.got);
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
  const keeping = window.starcatchProgress(warn, !testScript && !replay);
  // ---- Taps and clicks on the field, for the pause menu: in the frame's pixels, oldest first.
  // Taken where the field was when touched, before the first touch brings the touch controls
  // (and a smaller field): so this comes before the touch controls' own listener.
  const taps = [];
  const maxTaps = 16;
  window.addEventListener('pointerdown', (e) => {
    if (e.target !== canvas || e.button !== 0) return;
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
    const y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    taps.push([x, y]);
    if (taps.length > maxTaps) taps.shift();
  }, true);
  const touch = window.starcatchTouch(canvas);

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
  function prepareReplay() {
    FS.mkdirTree('/replay');
    FS.chdir('/replay');
    FS.writeFile('/replay/recording.keys', replay.text);
    args = ['--replay', '/replay/recording.keys'];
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
  // A paused game waits for the page's next event that may end the pause, or for a frame's
  // time where a pad is connected (pads have no events for their buttons).
  const wakers = ['keydown', 'keyup', 'focus', 'blur', 'pointerdown', 'pointerup'];
  function waitEvents() {
    return new Promise((resolve) => {
      let timer = 0;
      const done = () => {
        for (const type of wakers) window.removeEventListener(type, done, true);
        document.removeEventListener('visibilitychange', done, true);
        clearTimeout(timer);
        setTimeout(resolve, 0); // after the game's own handlers have seen the event
      };
      for (const type of wakers) window.addEventListener(type, done, true);
      document.addEventListener('visibilitychange', done, true);
      const pads = navigator.getGamepads ? [...navigator.getGamepads()].some((p) => p && p.connected !== false) : false;
      timer = setTimeout(done, pads && !document.hidden ? 33 : 1000);
    });
  }

  function takeTap(xy, drop) {
    if (drop) {
      taps.length = 0;
      return 0;
    }
    const tap = taps.shift();
    if (!tap) return 0;
    HEAP32[xy >> 2] = tap[0];
    HEAP32[(xy >> 2) + 1] = tap[1];
    return 1;
  }

  // ---- Gamepads, read once a frame: every pad together, as the desktop reads its pads. The
  // standard mapping's buttons in the order of the host's pad state.
  const padButtons = [12, 13, 14, 15, 0, 9, 8, 1, 2, 3, 4, 5, 10, 11, 16];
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

  // Only the rectangles the game says changed are put; a frame like the last puts none.
  let image = null;
  function present(ptr, width, height, rects, count) {
    if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== ptr || image.width !== width) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4), width, height);
    }
    let pixels = 0;
    for (let i = 0, at = rects >> 2; i < count; i++, at += 4) {
      context.putImageData(image, 0, 0, HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]);
      pixels += HEAP32[at + 2] * HEAP32[at + 3];
    }
    window.starcatchFrames = (window.starcatchFrames || 0) + 1;
    window.starcatchPixelsPut = (window.starcatchPixelsPut || 0) + pixels;
    if (!firstFrame) {
      // Kept for the browser test, which holds it to the desktop's first frame.
      window.starcatchFirstFrame = image.data.slice();
      firstFrame = true;
      window.starcatchFirstFrameAt = performance.now();
      canvas.classList.remove('poster');
      loading.hidden = true;
      say(replay ? `Playing the recording ${replay.name}. Esc ends it.` : '');
      canvas.focus();
      offlineReady();
    }
  }

  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => {
      console.warn(text);
      log.push(text);
      if (log.length > 200) log.shift();
    },
    instantiateWasm: (imports, success) => {
      wasm.then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => success(result.instance, result.module))
        .catch((e) => fail('The game (starcatch.wasm) cannot run in this browser. Try again, or try another browser.', e));
      return {};
    },
    preRun: [() => {
      if (params.get('log') === 'pause') ENV.STARCATCH_PAUSE_LOG = '1';
      FS.mkdirTree('/starcatch/data');
      FS.mkdirTree('/starcatch/font');
      addRunDependency('files');
      Promise.all(files.map(([path, data]) => data.then((bytes) => FS.writeFile(path, bytes))))
        .then(() => removeRunDependency('files'))
        .catch(() => { /* already said */ });
      if (testScript) prepareTest();
      else if (replay) prepareReplay();
      else {
        keeping.mount();
        keeping.showRecordings();
      }
    }],
    onRuntimeInitialized: () => {
      const start = () => {
        window.starcatchStartedAt = performance.now(); // the files are loaded: main starts now
        Module.callMain(args);
      };
      // ?hold=1: a test starts the game (window.starcatchRelease) once it is ready for frame 1.
      if (params.get('hold') === '1') window.starcatchRelease = start;
      else start();
    },
    onAbort: (what) => fail('Starcatch stopped because of an error. Try again to start it anew.', what),
    starcatchPresent: present,
    starcatchFrameEnd: () => { window.starcatchGameFrames = (window.starcatchGameFrames || 0) + 1; },
    starcatchWaitFrame: waitFrame,
    starcatchWaitEvents: waitEvents,
    starcatchReadPads: readPads,
    starcatchTakeTap: takeTap,
    // The settings' part the page plays: its scale rule ("" for its own) and the recordings kept.
    starcatchApplyPage: (rule, keep) => {
      window.starcatchScaleRule = rule;
      window.starcatchFit();
      keeping.setKeep(keep);
    },
    starcatchKeys: (json) => touch.setKeys(JSON.parse(json)),
    // The pause menu's recordings: the newest as "key\tname" lines, its length in bytes.
    starcatchListRecordings: async (max) => {
      try {
        const list = await keeping.listRecordings();
        Module.starcatchListed = list.slice(0, max).map((r) => `${r.started}\t${r.name}`).join('\n');
      } catch (e) {
        Module.starcatchListed = '';
      }
      return lengthBytesUTF8(Module.starcatchListed);
    },
    starcatchWatchRecording: watchKept,
    starcatchDownloadRecording: (key) => keeping.recording(key).then((r) => {
      if (!r) return;
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([r.text], { type: 'text/plain' }));
      a.download = r.name;
      document.body.append(a);
      a.click();
      a.remove();
      window.starcatchDownloaded = r.name;
      // The download has its own copy once it starts; the address goes with the next one.
      if (lastDownload) URL.revokeObjectURL(lastDownload);
      lastDownload = a.href;
    }).catch((e) => console.warn('starcatch: the recording cannot be downloaded:', e)),
    starcatchSyncProgress: () => {
      keeping.sync();
      keeping.keepRecording(false);
    },
    starcatchWarning: (title, text) => {
      console.warn(title + ' ' + text);
      warn(title + ' ' + text.replace(/\n/g, ' '));
    },
    starcatchEnded: (code) => {
      window.starcatchEndedAt = performance.now();
      keeping.sync();
      keeping.keepRecording(true);
      touch.release();
      window.starcatchExitCode = code;
      if (testScript) {
        try {
          window.starcatchTrace = FS.readFile('/test/trace.jsonl', { encoding: 'utf8' });
        } catch (e) {
          window.starcatchTrace = '';
        }
        window.starcatchDone = true;
        return;
      }
      if (code !== 0 && replay) {
        fail(`The recording ${replay.name} cannot be played: ${(log[log.length - 1] || '').replace(/^starcatch: /, '')}`);
        retry.hidden = true;
      } else if (code !== 0) {
        fail('Starcatch cannot start; the console says why.');
        retry.hidden = true;
      } else if (replay && replay.back) {
        // Chosen in the pause menu: its end (or Esc) comes back to the game.
        say('The recording has ended.');
        location.reload();
        return;
      } else {
        say(replay ? 'The recording has ended.' : 'Starcatch has ended.');
      }
      again.hidden = false;
      again.focus();
      window.starcatchDone = true;
    },
  };

  again.addEventListener('click', () => location.reload());

  // ---- Watching a recording: opened by the button or dropped on the page, it is kept for the
  // reload that plays it (the game now running keeps its own recording first).
  const maxRecording = 8 << 20; // as the game's own limit (CReplayFile::kMaxSize)
  async function watch(file) {
    if (!file) return;
    if (file.size > maxRecording) {
      warn(`${file.name} is too large for a recording.`);
      return;
    }
    const text = await file.text();
    if (!text.startsWith('starcatch-replay ')) {
      warn(`${file.name} is not a Starcatch recording (a .keys file the game wrote).`);
      return;
    }
    try {
      sessionStorage.setItem('starcatch-replay', JSON.stringify({ name: file.name, text: text }));
    } catch (e) {
      warn(`${file.name} cannot be opened here: the browser has no room to keep it for the reload.`);
      return;
    }
    await keeping.keepRecording(true);
    location.reload();
  }
  // One the pause menu chose: kept in the page already. Resolves only when it cannot be
  // watched, with the reason (as Module.starcatchListed, its length returned).
  async function watchKept(key) {
    const why = (text) => {
      Module.starcatchListed = text;
      return lengthBytesUTF8(text);
    };
    let r;
    try {
      r = await keeping.recording(key);
    } catch (e) {
      return why('the recordings cannot be read here');
    }
    if (!r) return why('the recording is gone');
    try {
      sessionStorage.setItem('starcatch-replay', JSON.stringify({ name: r.name, text: r.text, back: true }));
    } catch (e) {
      return why('the browser has no room to keep it for the reload');
    }
    await keeping.keepRecording(true);
    location.reload();
    return new Promise(() => {}); // the page goes
  }
  let lastDownload = '';
  openButton.addEventListener('click', () => openFile.click());
  openFile.addEventListener('change', () => watch(openFile.files[0]));
  page.addEventListener('dragover', (e) => {
    if (e.dataTransfer && [...e.dataTransfer.types].includes('Files')) e.preventDefault();
  });
  page.addEventListener('drop', (e) => {
    e.preventDefault();
    watch(e.dataTransfer && e.dataTransfer.files[0]);
  });

  // ---- Full screen and the page's own keys.
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch((e) => console.warn(e));
    canvas.focus();
  }
  document.addEventListener('fullscreenchange', () => window.starcatchFit());
  window.addEventListener('resize', () => window.starcatchFit());
  if (typeof ResizeObserver === 'function') new ResizeObserver(() => window.starcatchFit()).observe(stage);
  fullscreen.addEventListener('click', toggleFullscreen);
  // Registered before the game's own key handlers, so it comes first: Esc that leaves full
  // screen is the page's, never the game's; Enter and Space on a focused page control are the
  // control's (its click), and so is the key's release.
  const controlKeys = new Set();
  const isControl = (t) => t instanceof Element && t !== canvas &&
    t.closest('button, a, summary, input, select, textarea') !== null;
  window.addEventListener('keydown', (e) => {
    if (e.code === keyCodes.F11) {
      e.preventDefault();
      toggleFullscreen();
    } else if (e.code === keyCodes.Esc && document.fullscreenElement) {
      e.preventDefault();
      e.stopImmediatePropagation();
      document.exitFullscreen();
    } else if ((e.code === 'Enter' || e.code === 'Space' || e.code === 'NumpadEnter') && isControl(e.target)) {
      controlKeys.add(e.code);
      e.stopImmediatePropagation();
    }
  }, true);
  window.addEventListener('keyup', (e) => {
    if (controlKeys.delete(e.code)) e.stopImmediatePropagation();
  }, true);
  // No menus, selection or zoom from long presses and double taps on the field.
  stage.addEventListener('contextmenu', (e) => e.preventDefault());
  window.starcatchFit();

  // ---- Offline play after the first visit (not in the test mode, which reloads fresh). The
  // worker is registered once the game has loaded, so it fills its cache from what the page
  // already fetched; a new build's worker takes over and the page offers to reload.
  const worker = !testScript && 'serviceWorker' in navigator && window.isSecureContext ? navigator.serviceWorker : null;
  const hadWorker = Boolean(worker && worker.controller);
  if (worker) {
    worker.addEventListener('controllerchange', () => {
      if (!hadWorker) return;
      say('A new version is ready');
      update.hidden = false;
      window.starcatchNewVersion = true;
    });
  }
  update.addEventListener('click', () => location.reload());
  function offlineReady() {
    if (!worker) return;
    worker.register('sw.js')
      .then((registration) => (hadWorker ? registration.update() : null))
      .catch((e) => console.warn('starcatch: no offline play:', e));
  }

  // The game itself, fetched as the other files are (counted, and kept by the offline worker).
  download('starcatch.js', 'The game (starcatch.js)').then((bytes) => {
    const script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
    document.body.appendChild(script);
  }).catch(downloadFailed);
})();
