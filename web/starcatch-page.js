// The page's side of the browser host: loads the pictures and the font, keeps the progress file
// in IndexedDB, draws the frames the game presents, and runs the test mode
// (?test=KEYSCRIPT&frames=N[&ini=INIFILE]), which replays a key script on a virtual clock and
// leaves the same trace as starcatch-headless in window.starcatchTrace.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const testScript = params.get('test');
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const context = canvas.getContext('2d');
  const status = document.getElementById('status');
  const warning = document.getElementById('warning');
  const again = document.getElementById('again');
  const fullscreen = document.getElementById('fullscreen');

  function say(text, isError) {
    status.textContent = text;
    status.className = isError ? 'error' : '';
  }
  function fail(text) {
    say(text, true);
    window.starcatchError = text;
  }
  if (typeof WebAssembly !== 'object') {
    fail('This browser has no WebAssembly, so Starcatch cannot run here.');
    return;
  }

  const files = [
    ['data/ball.bmp', '/starcatch/data/ball.bmp', 'the picture data/ball.bmp'],
    ['data/title.bmp', '/starcatch/data/title.bmp', 'the picture data/title.bmp'],
    ['data/star.bmp', '/starcatch/data/star.bmp', 'the picture data/star.bmp'],
    ['font/ipag.ttf', '/starcatch/font/ipag.ttf', 'the font (font/ipag.ttf)'],
  ];
  function load(url, what, asText) {
    return fetch(url, { cache: 'no-cache' })
      .catch(() => { throw new Error(what + ' failed to load: the server cannot be reached'); })
      .then((r) => {
        if (!r.ok) throw new Error(what + ' failed to load (' + r.status + ' ' + r.statusText + ')');
        return asText ? r.text() : r.arrayBuffer();
      });
  }

  let firstFrame = false;
  let progressKept = !testScript;
  let lastStamp = '';
  let syncing = false;
  let syncAgain = false;
  let args = [];

  // Saves the progress file to IndexedDB when the game changed it.
  function syncProgress() {
    window.starcatchSyncIdle = !syncing;
    if (!progressKept) return;
    let st;
    try {
      st = FS.stat('/save/Starcatch.ini');
    } catch (e) {
      return;
    }
    const stamp = st.ino + ':' + st.size + ':' + st.mtime.getTime();
    if (stamp === lastStamp) return;
    lastStamp = stamp;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    window.starcatchSyncIdle = false;
    FS.syncfs(false, (err) => {
      syncing = false;
      window.starcatchSyncIdle = !syncAgain;
      if (err) console.warn('starcatch: progress could not be saved:', err);
      if (syncAgain) {
        syncAgain = false;
        lastStamp = '';
        syncProgress();
      }
    });
  }

  function mountProgress() {
    FS.mkdir('/save');
    FS.chdir('/save');
    addRunDependency('save');
    const withoutStorage = (why) => {
      progressKept = false;
      try { FS.unmount('/save'); } catch (e) { /* never mounted */ }
      warning.hidden = false;
      warning.textContent = 'Progress will not be kept: this browser does not allow the page to store data (' + why + ').';
      removeRunDependency('save');
    };
    try {
      if (typeof indexedDB === 'undefined' || indexedDB === null) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, '/save');
      FS.syncfs(true, (err) => {
        if (err) withoutStorage(err.message || String(err));
        else removeRunDependency('save');
      });
    } catch (e) {
      withoutStorage(e.message || String(e));
    }
  }

  function prepareTest() {
    const frames = params.get('frames') || '1000';
    const ini = params.get('ini');
    FS.mkdir('/test');
    FS.chdir('/test');
    addRunDependency('test');
    Promise.all([load(testScript, 'the key script', true), ini ? load(ini, 'the progress file', false) : null])
      .then(([keys, iniData]) => {
        FS.writeFile('/test/keys.txt', keys);
        if (iniData) FS.writeFile('/test/Starcatch.ini', new Uint8Array(iniData));
        args = ['--test', '--frames', frames, '--keys', 'keys.txt'];
        if (params.get('trace') !== '0') args.push('--trace', 'trace.jsonl'); // trace=0: timing only
        removeRunDependency('test');
      })
      .catch((e) => fail(e.message));
  }

  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [() => {
      FS.mkdirTree('/starcatch/data');
      FS.mkdirTree('/starcatch/font');
      addRunDependency('files');
      Promise.all(files.map(([url, path, what]) => load(url, what, false)
        .then((data) => FS.writeFile(path, new Uint8Array(data)))))
        .then(() => removeRunDependency('files'))
        .catch((e) => fail(e.message + '. Starcatch cannot start.'));
      if (testScript) prepareTest();
      else mountProgress();
    }],
    onRuntimeInitialized: () => {
      window.starcatchStartedAt = performance.now(); // the files are loaded: main starts now
      Module.callMain(args);
    },
    onAbort: (what) => fail('Starcatch stopped: ' + what),
    starcatchPresent: (ptr, width, height) => {
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
      window.starcatchFrames = (window.starcatchFrames || 0) + 1;
      if (!firstFrame) {
        // Kept for the browser test, which holds it to the desktop's first frame.
        window.starcatchFirstFrame = pixels.slice();
        firstFrame = true;
        window.starcatchFirstFrameAt = performance.now();
        say('');
        canvas.focus();
      }
    },
    starcatchSyncProgress: syncProgress,
    starcatchWarning: (title, text) => {
      console.warn(title + ' ' + text);
      warning.hidden = false;
      warning.textContent = title + ' ' + text.replace(/\n/g, ' ');
    },
    starcatchEnded: (code) => {
      window.starcatchEndedAt = performance.now();
      syncProgress();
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
      } else {
        say('Starcatch has ended.');
      }
      again.hidden = false;
      again.focus();
      window.starcatchDone = true;
    },
  };

  again.addEventListener('click', () => location.reload());

  // Full screen at the largest whole-number scale of the screen's real pixels, sharp.
  function fit() {
    if (document.fullscreenElement === stage) {
      const ratio = window.devicePixelRatio || 1;
      const scale = Math.max(1, Math.floor(Math.min(window.innerWidth * ratio / 640, window.innerHeight * ratio / 480)));
      canvas.style.width = (640 * scale / ratio) + 'px';
      canvas.style.height = (480 * scale / ratio) + 'px';
    } else {
      canvas.style.width = '640px';
      canvas.style.height = '480px';
    }
  }
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch((e) => console.warn(e));
    canvas.focus();
  }
  document.addEventListener('fullscreenchange', fit);
  window.addEventListener('resize', fit);
  fullscreen.addEventListener('click', toggleFullscreen);
  window.addEventListener('keydown', (e) => {
    if (e.code === 'F11') {
      e.preventDefault();
      toggleFullscreen();
    }
  });

  const script = document.createElement('script');
  script.src = 'starcatch.js';
  script.onerror = () => fail('The game (starcatch.js) failed to load.');
  document.body.appendChild(script);
})();
