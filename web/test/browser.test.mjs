// The web build in Debian's Chromium through Playwright: the title shows, every flow test's
// key script gives the desktop runner's trace in the page's test mode, frame by frame; real
// keys, touches on a phone and a gamepad play the desktop's frames; the field fits every screen;
// progress survives a reload and several tabs; a failed download offers a retry; the page plays
// offline after one visit; and the first frame needs few bytes on a slow network.
//
// Environment: STARCATCH_SITE (the built site), STARCATCH_HEADLESS (the desktop runner),
// STARCATCH_SCRIPTS (the flow tests' saved key scripts), CHROMIUM (default: chromium on PATH).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serveFile, startServer } from './static-server.mjs';
import { clearScript, desktopTrace, eventsOf, frameCrc, keyNames, pageCrc, scripts } from './common.mjs';

const site = process.env.STARCATCH_SITE;
const scriptDir = process.env.STARCATCH_SCRIPTS;

// Debian's Chromium: the CHROMIUM setting, else the first chromium on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const file = path.join(dir, 'chromium');
    if (dir && fs.existsSync(file)) return file;
  }
  throw new Error('chromium is not installed (on Debian: apt install chromium), or set CHROMIUM');
}

let server;
let origin;
let browser;

before(async () => {
  ({ server, origin } = await startServer(site, {
    '/scripts/': (req, res) => serveFile(scriptDir, '/scripts/', req, res),
  }));
  // The sandbox needs user namespaces that root does not get; only root goes without it.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  browser = await chromium.launch({ executablePath: findChromium(), args });
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function firstFrame(page) {
  await page.waitForFunction(() => window.starcatchFirstFrame || window.starcatchError, null, { timeout: 30000 });
  const error = await page.evaluate(() => window.starcatchError);
  assert.equal(error, undefined, error);
  return page.evaluate(() => Array.from(window.starcatchFirstFrame));
}

test('the page shows the title, frame for frame the desktop one', async () => {
  const page = await browser.newPage();
  const messages = [];
  page.on('console', (m) => messages.push(m.text()));
  await page.goto(origin + '/');
  const frame = await firstFrame(page);
  await page.screenshot({ path: path.join(os.tmpdir(), 'starcatch-web-title.png') });
  assert.equal(frameCrc(frame), JSON.parse(desktopTrace('', 1, null).trace.split('\n')[0]).crc);
  // The logo is there: its orange letters fill much of its box.
  let orange = 0;
  for (let y = 110; y < 190; y++) {
    for (let x = 100; x < 540; x++) {
      const i = (y * 640 + x) * 4;
      if (frame[i] > 200 && frame[i + 1] > 90 && frame[i + 2] < 150) orange++;
    }
  }
  assert.ok(orange > 3000, `only ${orange} orange pixels where the logo should be`);
  assert.deepEqual(messages.filter((m) => /not saved|WARNING|error/i.test(m)), []);
  // The game's keys do nothing else in the page; other keys keep their default.
  await page.evaluate(() => {
    window.prevented = {};
    window.addEventListener('keydown', (e) => { window.prevented[e.code] = e.defaultPrevented; });
  });
  // Esc comes last: on the title it ends the game, after which no key is the game's.
  for (const key of ['ArrowDown', 'ArrowUp', 'Space', 'F3', 'KeyA', 'Tab', 'Escape']) {
    await page.keyboard.press(key);
  }
  assert.deepEqual(await page.evaluate(() => window.prevented),
    { ArrowDown: true, ArrowUp: true, Space: true, F3: true, KeyA: false, Tab: false, Escape: true });
  await page.close();
});

test('every flow script gives the desktop trace in the test mode', async () => {
  const list = scripts();
  assert.ok(list.length >= 20, `only ${list.length} scripts were saved`);
  const page = await browser.newPage();
  let compared = 0;
  for (const s of list) {
    const desktop = desktopTrace(s.keys, s.frames, s.ini);
    if (!desktop) continue;
    const want = desktop.trace;
    compared++;
    const query = `?test=/scripts/${s.base}.keys&frames=${s.frames}` + (s.ini !== null ? `&ini=/scripts/${s.base}.ini` : '');
    await page.goto(origin + '/' + query);
    await page.waitForFunction(() => window.starcatchDone || window.starcatchError, null, { timeout: 120000 });
    const got = await page.evaluate(() => window.starcatchTrace);
    if (got !== want) {
      const a = got.split('\n');
      const b = want.split('\n');
      const i = a.findIndex((line, n) => line !== b[n]);
      assert.fail(`${s.base}: the traces part at frame ${i + 1}:\n  page:    ${(a[i] || '').slice(0, 300)}\n  desktop: ${(b[i] || '').slice(0, 300)}`);
    }
  }
  assert.ok(compared >= 20, `only ${compared} scripts could be compared`);
  await page.close();
});

// The CRC of what the canvas shows, taken in the page (as frameCrc takes it).
async function canvasCrc(page) {
  await page.evaluate(pageCrc);
  return page.evaluate(() => window.testCanvasCrc());
}

// Steps the page's own clock (installed before it loaded) until n frames were presented, so
// that real input lands on the frames a script names.
async function untilFrame(page, n) {
  const frames = () => page.evaluate(() => window.starcatchFrames || 0);
  for (let guard = 0, now = await frames(); now < n; guard++, now = await frames()) {
    assert.ok(guard < 5000, `frame ${n} never came`);
    // While it loads, the page waits for its files in real time.
    if (now === 0) await page.waitForTimeout(20);
    // Far off, whole frames at a time, short of a late frame's catching up (8 frames at most);
    // near, a little at a time so as not to step past it.
    await page.clock.runFor(n - now > 12 ? 33 * (n - now - 10) : 4);
  }
  assert.equal(await frames(), n, 'the clock stepped past a frame');
}

// Plays a key script's changes on the real page through press(key, down); before each change
// and 30 frames after the last the canvas shows the desktop runner's frame.
async function replay(page, keys, frames, press) {
  const want = desktopTrace(keys, frames, null).trace.trim().split('\n').map((l) => JSON.parse(l).crc);
  const events = eventsOf(keys);
  await untilFrame(page, 1);
  let last = 1;
  for (const { frame, key, down } of events) {
    if (frame - 1 !== last) {
      await untilFrame(page, frame - 1);
      assert.equal(await canvasCrc(page), want[frame - 2], `frame ${frame - 1} is not the desktop's`);
    }
    await press(key, down, frame);
    last = frame - 1;
  }
  const end = Math.min(last + 30, want.length);
  await untilFrame(page, end);
  assert.equal(await canvasCrc(page), want[end - 1], `frame ${end} is not the desktop's`);
}

// A page in a fresh context whose clock the test steps.
async function steppedPage(options = {}) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  await page.clock.install({ time: 1000000 });
  await page.clock.pauseAt(1000000 + 10);
  return { context, page };
}

const storedStage = (page) => page.evaluate(() => {
  try {
    return /PlayMaxStage=(-?\d+)/.exec(FS.readFile('/save/Starcatch.ini', { encoding: 'utf8' }))?.[1] ?? null;
  } catch (e) {
    return null;
  }
});

test('a stage cleared with real keys is still unlocked after a reload', async () => {
  const clear = clearScript();
  const { context, page } = await steppedPage();
  await page.goto(origin + '/');
  await replay(page, clear.keys, clear.frames, async (key, down) => {
    if (down) await page.keyboard.down(keyNames[key]);
    else await page.keyboard.up(keyNames[key]);
  });
  await page.waitForFunction(() => window.starcatchSyncIdle, null, { timeout: 10000 });
  assert.equal(await storedStage(page), '1');
  // Played to its end, the game's memory never grew: it starts at what the game needs.
  assert.equal(await page.evaluate(() => HEAPU8.length), 16 << 20);
  await page.reload();
  await untilFrame(page, 1);
  const frame = await firstFrame(page);
  // The title now offers the second stage, exactly as the desktop draws it over that file.
  assert.equal(frameCrc(frame), JSON.parse(desktopTrace('', 1, '[Info]\nPlayMaxStage=1\n').trace.split('\n')[0]).crc);
  await context.close();
});

test('a key let go while a modifier is held lets go', async () => {
  // Start, then steer and let go of each arrow with a modifier held: the sprite stops where
  // the desktop's stops.
  const keys = '2 F2 down\n3 F2 up\n151 Right down\n158 Right up\n164 Down down\n170 Down up\n' +
    '176 Left down\n182 Left up\n';
  const modifiers = { Right: 'Control', Down: 'Alt', Left: 'Meta' };
  const { context, page } = await steppedPage();
  await page.goto(origin + '/');
  await replay(page, keys, 215, async (key, down) => {
    if (modifiers[key] && !down) {
      await page.keyboard.down(modifiers[key]);
      await page.keyboard.up(keyNames[key]);
      await page.keyboard.up(modifiers[key]);
    } else if (down) await page.keyboard.down(keyNames[key]);
    else await page.keyboard.up(keyNames[key]);
  });
  await context.close();
});

test('a phone plays and clears a stage by touch, frame for frame the key script', async () => {
  const clear = clearScript();
  const { context, page } = await steppedPage({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2,
    isMobile: true, hasTouch: true });
  await page.goto(origin + '/');
  await untilFrame(page, 1);
  const cdp = await context.newCDPSession(page);
  const box = async (label) => page.getByRole('button', { name: label }).boundingBox();
  const padBox = await page.locator('#pad').boundingBox();
  const buttons = { F2: 'Start (F2)', Space: 'Go on (Space)', Esc: 'Back (Esc)' };
  const ids = { F2: 1, Space: 2, Esc: 3 };
  const fingers = new Map(); // touch id -> point
  const arrows = new Set();
  await replay(page, clear.keys, clear.frames, async (key, down) => {
    const before = fingers.size;
    if (['Up', 'Down', 'Left', 'Right'].includes(key)) {
      // One finger on the pad, slid to the direction of the arrows held.
      if (down) arrows.add(key);
      else arrows.delete(key);
      const dx = (arrows.has('Right') ? 1 : 0) - (arrows.has('Left') ? 1 : 0);
      const dy = (arrows.has('Down') ? 1 : 0) - (arrows.has('Up') ? 1 : 0);
      if (arrows.size) {
        fingers.set(0, { x: padBox.x + padBox.width / 2 + dx * padBox.width * 0.35,
          y: padBox.y + padBox.height / 2 + dy * padBox.height * 0.35 });
      } else fingers.delete(0);
    } else {
      const b = await box(buttons[key]);
      if (down) fingers.set(ids[key], { x: b.x + b.width / 2, y: b.y + b.height / 2 });
      else fingers.delete(ids[key]);
    }
    const touchPoints = [...fingers].map(([id, p]) => ({ id, x: p.x, y: p.y }));
    const type = fingers.size === 0 ? 'touchEnd' : fingers.size > before ? 'touchStart' : 'touchMove';
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : touchPoints });
  });
  await page.waitForFunction(() => window.starcatchSyncIdle, null, { timeout: 10000 });
  assert.equal(await storedStage(page), '1');
  assert.equal(await page.evaluate(() => document.scrollingElement.scrollTop + window.scrollX + window.scrollY), 0);
  await context.close();
});

test('a gamepad steers like the keys, frame for frame, plugged in and out while playing', async () => {
  const clear = clearScript();
  const { context, page } = await steppedPage();
  // Headless Chromium has no pads: a stand-in for the Gamepad API, with the standard mapping.
  await page.addInitScript(() => {
    const pad = { id: 'stand-in', index: 0, connected: true, mapping: 'standard', timestamp: 0,
      axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    window.testPad = pad;
    window.testPads = [];
    Object.defineProperty(Navigator.prototype, 'getGamepads', { value: () => window.testPads, configurable: true });
  });
  await page.goto(origin + '/');
  // Up and Down on the D-pad, Left and Right on the stick, F2 on Start, Space on A. The pad is
  // plugged in while the title runs, pulled out with two directions held (which lets go of
  // both, as the script's key-ups do) and plugged in again for the last Space.
  const buttons = { Up: 12, Down: 13, F2: 9, Space: 0, Esc: 8 };
  const lastArrowUp = Math.max(...eventsOf(clear.keys).filter((e) => !e.down &&
    ['Up', 'Down', 'Left', 'Right'].includes(e.key)).map((e) => e.frame));
  let unplugged = false;
  await replay(page, clear.keys, clear.frames, async (key, down, frame) => {
    await page.evaluate(({ key, down, n, unplug }) => {
      const pad = window.testPad;
      if (unplug) {
        window.testPads = [];
        pad.axes.fill(0);
        for (const b of pad.buttons) Object.assign(b, { pressed: false, value: 0 });
        return;
      }
      window.testPads = [pad];
      if (key === 'Left' || key === 'Right') pad.axes[0] = down ? (key === 'Left' ? -1 : 1) : 0;
      else Object.assign(pad.buttons[n], { pressed: down, value: down ? 1 : 0 });
    }, { key, down, n: buttons[key], unplug: frame === lastArrowUp });
    if (frame === lastArrowUp) unplugged = true;
  });
  assert.ok(unplugged);
  await context.close();
});

test('the field fills every screen: whole scales of 2 or more where they fit, else by aspect', async () => {
  const phone = { isMobile: true, hasTouch: true };
  const screens = [
    { name: 'phone, portrait', viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, ...phone, width: 0.9 },
    { name: 'phone, landscape', viewport: { width: 640, height: 360 }, deviceScaleFactor: 2, ...phone, height: 0.9 },
    { name: 'small phone, landscape', viewport: { width: 568, height: 320 }, deviceScaleFactor: 2, ...phone, height: 0.9 },
    { name: 'narrow window', viewport: { width: 500, height: 700 }, deviceScaleFactor: 1 },
    { name: 'laptop', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 },
    { name: 'HiDPI laptop', viewport: { width: 1280, height: 800 }, deviceScaleFactor: 2 },
    { name: '4K', viewport: { width: 3840, height: 2160 }, deviceScaleFactor: 1, minScale: 4 },
  ];
  for (const { name, minScale, width, height, ...options } of screens) {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    await page.goto(origin + '/');
    await firstFrame(page);
    // Two refreshes on, every resize of the layout has been seen.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const got = await page.evaluate(() => {
      const r = (el) => el.getBoundingClientRect().toJSON();
      const controls = [...document.querySelectorAll('#touch button')].filter((b) => b.offsetParent).map(r);
      const buttons = [...document.querySelectorAll('#bar button')].filter((b) => b.offsetParent).map(r);
      const stage = document.getElementById('stage');
      return { canvas: r(document.getElementById('screen')), stage: r(stage), below: stage.classList.contains('touch-below'),
        controls, buttons, scale: window.starcatchScale,
        width: innerWidth, height: innerHeight, scrolls: document.documentElement.scrollHeight > innerHeight };
    });
    const c = got.canvas;
    const inside = (b) => b.left >= -0.5 && b.top >= -0.5 && b.right <= got.width + 0.5 && b.bottom <= got.height + 0.5;
    assert.ok(inside(c), `${name}: the field is cut off: ${JSON.stringify(c)}`);
    assert.ok(!got.scrolls, `${name}: the page scrolls`);
    assert.ok(Math.abs(c.width * 3 - c.height * 4) < 2, `${name}: the field is not 4:3`);
    const roomHeight = got.stage.height - (got.below ? 170 : 0);
    if (got.scale >= 2) {
      assert.ok(Number.isInteger(got.scale), `${name}: scale ${got.scale}`);
      assert.ok(Math.abs(c.width - 640 * got.scale) < 1, `${name}: ${c.width} CSS pixels at ${got.scale}x`);
      // The next scale would not fit.
      assert.ok((got.scale + 1) * 640 > got.stage.width || (got.scale + 1) * 480 > roomHeight,
        `${name}: ${got.scale}x where ${got.scale + 1}x fits`);
    } else {
      // As large as the room allows.
      assert.ok(Math.abs(c.width - Math.min(got.stage.width, roomHeight * 4 / 3)) < 1,
        `${name}: ${c.width} x ${c.height} in ${got.stage.width} x ${roomHeight}`);
    }
    if (minScale) assert.ok(got.scale >= minScale, `${name}: only ${got.scale}x`);
    if (width) assert.ok(c.width >= width * got.width, `${name}: the field is ${c.width} of ${got.width} wide`);
    if (height) assert.ok(c.height >= height * got.height, `${name}: the field is ${c.height} of ${got.height} high`);
    // Touch controls on touch screens only, all on the screen, each big enough for a finger.
    assert.equal(got.controls.length, options.hasTouch ? 8 : 0, `${name}: ${got.controls.length} touch controls`);
    for (const b of got.controls) assert.ok(inside(b), `${name}: a touch control is cut off`);
    const targets = options.hasTouch ? [...got.controls, ...got.buttons] : [];
    for (const b of targets) assert.ok(b.width >= 48 && b.height >= 48, `${name}: a ${b.width} x ${b.height} touch target`);
    await context.close();
  }
});

test('two tabs never lower the stored stage, and each sees the higher one', async () => {
  const context = await browser.newContext();
  const open = async () => {
    const page = await context.newPage();
    await page.goto(origin + '/');
    await firstFrame(page);
    return page;
  };
  const write = (page, stage) => page.evaluate((n) => FS.writeFile('/save/Starcatch.ini', `[Info]\nPlayMaxStage=${n}\n`), stage);
  const settled = (page) => page.waitForFunction(() => window.starcatchSyncIdle, null, { timeout: 10000 });
  const b = await open(); // opened first
  const a = await open();
  // Tab A saves stage 3, as the game writes its file after a clear; tab B takes it over.
  await write(a, 3);
  await settled(a);
  await b.waitForFunction(() => /PlayMaxStage=3/.test(FS.readFile('/save/Starcatch.ini', { encoding: 'utf8' })), null, { timeout: 10000 });
  // Tab B writes 1 as a tab that had not heard would: the stored 3 stays, and B takes it back.
  await write(b, 1);
  await settled(b);
  await b.waitForFunction(() => /PlayMaxStage=3/.test(FS.readFile('/save/Starcatch.ini', { encoding: 'utf8' })), null, { timeout: 10000 });
  const c = await open();
  assert.equal(await storedStage(c), '3');
  assert.equal(frameCrc(await firstFrame(c)), JSON.parse(desktopTrace('', 1, '[Info]\nPlayMaxStage=3\n').trace.split('\n')[0]).crc);
  await context.close();
});

test('a failed download says so and offers a retry that works', async () => {
  const failures = [
    { name: 'network error', route: (r) => r.abort('internetdisconnected'), says: /cannot be reached/ },
    { name: 'missing file', route: (r) => r.fulfill({ status: 404, body: 'not found' }), says: /answered 404/ },
  ];
  for (const { name, route, says } of failures) {
    const context = await browser.newContext({ serviceWorkers: 'block' });
    const page = await context.newPage();
    await context.route('**/starcatch.wasm', route);
    await page.goto(origin + '/');
    await page.getByRole('button', { name: 'Try again' }).waitFor({ timeout: 30000 });
    const text = await page.locator('#status').textContent();
    assert.match(text, says, name);
    assert.match(text, /starcatch\.wasm/, name);
    assert.doesNotMatch(text, /Loading|Error:|TypeError|ASSERTIONS/, name);
    await context.unroute('**/starcatch.wasm');
    await page.getByRole('button', { name: 'Try again' }).click();
    await firstFrame(page);
    await context.close();
  }
});

test('after one visit the page plays offline from its cache', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(origin + '/');
  await firstFrame(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  await context.setOffline(true);
  await page.reload();
  const frame = await firstFrame(page);
  assert.equal(frameCrc(frame), JSON.parse(desktopTrace('', 1, null).trace.split('\n')[0]).crc);
  await context.close();
});

test('Esc that leaves full screen does not reach the game', async () => {
  const page = await browser.newPage();
  await page.goto(origin + '/');
  await firstFrame(page);
  await page.getByRole('button', { name: 'Full screen (F11)' }).click();
  await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 10000 });
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 10000 });
  // Frames go on: the title did not take the Esc as its "end".
  const frames = await page.evaluate(() => window.starcatchFrames);
  await page.waitForFunction((n) => window.starcatchFrames > n + 3 || window.starcatchDone, frames, { timeout: 10000 });
  assert.equal(await page.evaluate(() => window.starcatchDone), undefined);
  await page.close();
});

test('on a slow network the first frame needs few bytes', async () => {
  // 1.6 Mbit/s with 150 ms round trips, as CDP throttles it. What the first frame costs on the
  // wire is fixed by the build; the time it takes is reported, held only to a loose bound.
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
    downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await page.goto(origin + '/');
  await firstFrame(page);
  const ms = await page.evaluate(() => window.starcatchFirstFrameAt);
  console.log(`first frame at 1.6 Mbit/s and 150 ms: ${Math.round(ms)} ms, ${bytes} bytes on the wire`);
  // 3 s at 1.6 Mbit/s, less four round trips (page, script, the rest, and the connection):
  // 480 KB; the page stays well within it.
  assert.ok(bytes < 300 * 1024, `${bytes} bytes before the first frame`);
  // The loading text counted what travels (the game's files on the wire), not their raw sizes.
  const said = await page.evaluate(() => window.starcatchLoadingTotal);
  assert.ok(said < bytes && said > bytes * 0.6, `the loading text said ${said} bytes of ${bytes}`);
  assert.ok(ms < 30000, `${ms} ms`);
  await context.close();
});

// The page's trace of a key script or recording in the test mode.
async function pageTrace(page, base, frames) {
  await page.goto(origin + `/?test=/scripts/${base}.keys&frames=${frames}`);
  await page.waitForFunction(() => window.starcatchDone || window.starcatchError, null, { timeout: 120000 });
  return page.evaluate(() => window.starcatchTrace);
}

test('a game played on the page is recorded, and recordings replay alike on the page and the desktop', async () => {
  const page = await browser.newPage();
  await page.goto(origin + '/');
  await firstFrame(page);
  const frames = () => page.evaluate(() => window.starcatchFrames);
  const waitFrames = async (n) => {
    const until = (await frames()) + n;
    await page.waitForFunction((u) => window.starcatchFrames >= u, until, { timeout: 60000 });
  };
  await page.keyboard.press('F2');
  await waitFrames(200); // the burst and the banner, then the stage
  await page.keyboard.down('ArrowDown');
  await waitFrames(20);
  await page.keyboard.up('ArrowDown');
  await page.keyboard.press('Escape');
  await waitFrames(40);
  await page.waitForFunction(() => (window.starcatchRecording?.text || '').includes(' Down up\n') &&
    window.starcatchRecordingsKept > 0, null, { timeout: 30000 });
  const recording = await page.evaluate(() => window.starcatchRecording);
  assert.match(recording.name, /^\d{4}-\d\d-\d\d_\d{4}_stage\d+(-failed|-cleared)?\.keys$/);
  assert.match(recording.text, /^starcatch-replay \S+\n/);
  await page.waitForFunction((name) => Array.from(document.querySelectorAll('#recordings a')).some((a) => a.download === name),
    recording.name, { timeout: 30000 });
  const length = Number(/\nend (\d+)\n$/.exec(recording.text)[1]);
  const desktop = desktopTrace(recording.text, length, null);
  assert.ok(desktop, 'the desktop runner refused the page\'s recording');
  fs.writeFileSync(path.join(scriptDir, 'page-recording.keys'), recording.text);
  fs.writeFileSync(path.join(scriptDir, 'page-recording.frames'), `${length}\n`);
  assert.equal(await pageTrace(page, 'page-recording', length), desktop.trace);
  // A recording the desktop made (the flow tests record some) plays the same on the page; the
  // flow tests also try recordings the runner refuses, which are passed over.
  const made = scripts().filter((s) => s.keys.startsWith('starcatch-replay ') && s.base !== 'page-recording')
    .map((s) => ({ ...s, desktop: desktopTrace(s.keys, s.frames, s.ini) })).filter((s) => s.desktop);
  assert.ok(made.length > 0, 'no desktop recording was saved');
  const s = made[0];
  assert.equal(await pageTrace(page, s.base, s.frames), s.desktop.trace);
  await page.close();
});
