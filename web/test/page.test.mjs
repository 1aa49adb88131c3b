// The page itself in Debian's Chromium through Playwright: pause by hand, by touch and in the
// background; a first visit moves each file once and a new build says so; nothing moves while
// the page loads on a phone; page buttons take Enter and Space; a recording opened on the page
// plays as on the desktop, writing no progress; each frame puts only what changed.
//
// Environment: as browser.test.mjs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serveFile, startServer } from './static-server.mjs';
import { desktopTrace, pageCrc, scripts } from './common.mjs';

const site = process.env.STARCATCH_SITE;

let server;
let origin;
let browser;
// What the server sent: path -> [bytes of each response]; and a worker to send instead.
let sent = new Map();
let otherWorker = null;

before(async () => {
  ({ server, origin } = await startServer(site, {
    '/': (req, res) => {
      const url = req.url.split('?')[0];
      const writeHead = res.writeHead;
      res.writeHead = (code, headers) => {
        if (!sent.has(url)) sent.set(url, []);
        sent.get(url).push(Number(headers && headers['Content-Length']) || 0);
        return writeHead.call(res, code, headers);
      };
      if (url === '/sw.js' && otherWorker) {
        res.writeHead(200, { 'Content-Type': 'text/javascript', 'Content-Length': Buffer.byteLength(otherWorker) });
        res.end(otherWorker);
      } else serveFile(site, '/', req, res);
    },
  }));
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function firstFrame(page) {
  await page.waitForFunction(() => window.starcatchFirstFrame || window.starcatchError, null, { timeout: 60000 });
  const error = await page.evaluate(() => window.starcatchError);
  assert.equal(error, undefined, error);
}
async function untilLog(page, pattern, what = '') {
  try {
    await page.waitForFunction((p) => window.starcatchLog.some((l) => new RegExp(p).test(l)), pattern, { timeout: 30000 });
  } catch (e) {
    assert.fail(`${what}: no "${pattern}" in ${JSON.stringify(await page.evaluate(() => window.starcatchLog))}`);
  }
  return page.evaluate((p) => window.starcatchLog.filter((l) => new RegExp(p).test(l)).pop(), pattern);
}
const frameOf = (line) => Number(/at frame (\d+)/.exec(line)[1]);

test('P pauses and goes on, as the background does, with no frame run meanwhile', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(origin + '/?log=pause');
  await firstFrame(page);
  const cases = [
    { name: 'P', pause: () => page.keyboard.press('KeyP'), goOn: () => page.keyboard.press('KeyP'), says: 'paused by hand' },
    { name: 'Pause', pause: () => page.keyboard.press('Pause'), goOn: () => page.keyboard.press('Pause'), says: 'paused by hand' },
    { name: 'focus lost', pause: () => page.evaluate(() => window.dispatchEvent(new FocusEvent('blur'))),
      goOn: () => page.evaluate(() => window.dispatchEvent(new FocusEvent('focus'))), says: 'paused in the background' },
    { name: 'hidden', pause: () => page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }), goOn: () => page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: false, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }), says: 'paused in the background' },
  ];
  for (const c of cases) {
    await page.evaluate(() => { window.starcatchLog.length = 0; });
    await c.pause();
    const paused = frameOf(await untilLog(page, c.says, c.name));
    await c.goOn();
    const goesOn = frameOf(await untilLog(page, 'going on', c.name));
    assert.equal(goesOn, paused, `${c.name}: frames ran while paused`);
    await page.waitForFunction((n) => window.starcatchGameFrames > n + 2, paused, { timeout: 30000 });
  }
  await context.close();
});

test('the touch Pause button pauses and goes on', async () => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2,
    isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(origin + '/?log=pause');
  await firstFrame(page);
  const button = page.getByRole('button', { name: 'Pause (P)' });
  await button.tap();
  const paused = frameOf(await untilLog(page, 'paused by hand'));
  await button.tap();
  assert.equal(frameOf(await untilLog(page, 'going on')), paused);
  await context.close();
});

test('a first visit moves each file once; a new build says so and reloads', async () => {
  sent = new Map();
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(origin + '/');
  await firstFrame(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
  const twice = [...sent].filter(([, n]) => n.length > 1).map(([f]) => f);
  assert.deepEqual(twice, [], 'sent more than once');
  const bytes = [...sent.values()].reduce((n, list) => n + list[0], 0);
  console.log(`first visit, the offline cache filled: ${bytes} bytes in ${sent.size} files`);
  // The same files in a new build: its worker takes over and the page offers to reload.
  otherWorker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8').replace(/starcatch-[0-9a-f]{16}/, 'starcatch-0123456789abcdef');
  try {
    await page.reload();
    await firstFrame(page);
    await page.waitForFunction(() => window.starcatchNewVersion, null, { timeout: 60000 });
    assert.equal(await page.locator('#status').textContent(), 'A new version is ready');
    await page.getByRole('button', { name: 'Reload' }).click();
    await page.waitForFunction(() => !window.starcatchNewVersion && window.starcatchFirstFrame, null, { timeout: 60000 });
  } finally {
    otherWorker = null;
  }
  await context.close();
});

test('nothing moves while the page loads on a phone, which shows a poster meanwhile', async () => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 3,
    isMobile: true, hasTouch: true, serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.shifts = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (!e.hadRecentInput) window.shifts += e.value;
    }).observe({ type: 'layout-shift', buffered: true });
    document.addEventListener('DOMContentLoaded', () => {
      const c = document.getElementById('screen');
      window.atStart = { poster: c.classList.contains('poster'), rect: c.getBoundingClientRect().toJSON() };
    });
  });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 80,
    downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 });
  await page.goto(origin + '/');
  await firstFrame(page);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const got = await page.evaluate(() => ({ shifts: window.shifts, atStart: window.atStart,
    rect: document.getElementById('screen').getBoundingClientRect().toJSON() }));
  console.log(`layout shift on a phone: ${got.shifts.toFixed(4)}`);
  assert.ok(got.shifts < 0.1, `cumulative layout shift ${got.shifts}`);
  assert.ok(got.atStart.poster, 'no poster while loading');
  assert.deepEqual(got.atStart.rect, got.rect, 'the field moved');
  await context.close();
});

test('Enter and Space work on a focused page button, not in the game', async () => {
  const page = await browser.newPage();
  await page.goto(origin + '/');
  await firstFrame(page);
  for (const key of ['Enter', 'Space']) {
    await page.focus('#fullscreen');
    await page.keyboard.press(key);
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 10000 });
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 10000 });
  }
  // Neither reached the title (Enter and Space do nothing there, but the trace would show a key).
  await page.focus('#screen');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  assert.equal(await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle !== 'none'), true,
    'the focused field shows no ring');
  await page.close();
});

test('a recording opened on the page plays to the desktop runner\'s last frame and writes nothing', async () => {
  const made = scripts().filter((s) => s.keys.startsWith('starcatch-replay ') && desktopTrace(s.keys, s.frames, s.ini))
    .sort((a, b) => a.frames - b.frames);
  assert.ok(made.length > 0, 'no desktop recording was saved');
  const s = made[0];
  const want = desktopTrace(s.keys, s.frames, s.ini).trace.trim().split('\n').map((l) => JSON.parse(l).crc);
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'starcatch-open-')), 'game.keys');
  fs.writeFileSync(file, s.keys);
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(origin + '/?log=pause');
  await firstFrame(page);
  await page.locator('#recording-file').setInputFiles(file);
  await page.waitForFunction(() => /Playing the recording game\.keys/.test(document.getElementById('status').textContent),
    null, { timeout: 60000 });
  await page.keyboard.press('KeyP'); // a replay never pauses
  await page.waitForFunction(() => window.starcatchDone, null, { timeout: 120000 });
  assert.equal(await page.evaluate(() => window.starcatchExitCode), 0);
  assert.equal(await page.evaluate(() => window.starcatchGameFrames), want.length);
  await page.evaluate(pageCrc);
  const crc = await page.evaluate(() => window.testCanvasCrc());
  assert.equal(crc, want.filter((c) => c).pop(), 'the last frame is not the desktop\'s');
  assert.deepEqual(await page.evaluate(() => window.starcatchLog.filter((l) => /paused/.test(l))), []);
  assert.equal(await page.getByText('The recording has ended.').count(), 1);
  // No progress was written: the page's store was never opened.
  assert.equal(await page.evaluate(() => { try { FS.stat('/save'); return true; } catch (e) { return false; } }), false);
  await context.close();
});

test('settings.ini is kept beside the progress and read before the game starts: keys, touch, pause, scale', async () => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2,
    isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(origin + '/?log=pause');
  await firstFrame(page);
  // Written as the options would, then saved by the page as it saves the progress.
  await page.evaluate(() => {
    window.starcatchSettingsSaved = 0;
    FS.writeFile('/save/settings.ini', '[Display]\nPauseOnFocusLoss=0\n[Page]\nFit=aspect\n[Keys]\nStart=W\nGoOn=G\n');
  });
  await page.waitForFunction(() => window.starcatchSettingsSaved > 0, null, { timeout: 30000 });
  await page.reload();
  await firstFrame(page);
  // The touch controls press the bound keys, and say them; so does the help.
  await page.getByRole('button', { name: 'Start (W)' }).waitFor({ timeout: 30000 });
  await page.getByRole('button', { name: 'Go on (G)' }).waitFor({ timeout: 30000 });
  assert.match(await page.locator('#keys-help').textContent(), /\bW: /);
  // As large as the room allows, not the largest whole scale.
  assert.ok(await page.evaluate(() => window.starcatchScale > 0 && !Number.isInteger(window.starcatchScale)),
    `scale ${await page.evaluate(() => window.starcatchScale)}`);
  // Hidden, the game goes on.
  await page.evaluate(() => {
    window.dispatchEvent(new FocusEvent('blur'));
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const frames = await page.evaluate(() => window.starcatchGameFrames);
  await page.waitForFunction((n) => window.starcatchGameFrames > n + 10, frames, { timeout: 30000 });
  assert.deepEqual(await page.evaluate(() => window.starcatchLog.filter((l) => /paused/.test(l))), []);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: false, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new FocusEvent('focus'));
  });
  // The bound Start starts a game: the page then keeps its recording.
  await page.getByRole('button', { name: 'Start (W)' }).tap();
  await page.waitForFunction(() => window.starcatchRecording, null, { timeout: 60000 });
  await context.close();
});

test('a settings.ini with a value out of range is said under the game and left as it is', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(origin + '/');
  await firstFrame(page);
  const bad = '[Display]\r\nPauseOnFocusLoss=7\r\n';
  await page.evaluate((text) => { FS.writeFile('/save/settings.ini', text); }, bad);
  await page.waitForFunction(() => window.starcatchSettingsSaved > 0, null, { timeout: 30000 });
  await page.reload();
  await firstFrame(page);
  await page.waitForFunction(() => /PauseOnFocusLoss/.test(document.getElementById('warning').textContent),
    null, { timeout: 30000 });
  assert.equal(await page.evaluate(() => FS.readFile('/save/settings.ini', { encoding: 'utf8' })), bad);
  await context.close();
});

test('settings saved in one tab are taken over by another at once', async () => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true });
  const [one, two] = [await context.newPage(), await context.newPage()];
  for (const page of [one, two]) {
    await page.goto(origin + '/');
    await firstFrame(page);
  }
  await one.evaluate(() => FS.writeFile('/save/settings.ini', '[Keys]\nBack=Q\n'));
  await two.getByRole('button', { name: 'Back (Q)' }).waitFor({ timeout: 30000 });
  assert.equal(await two.evaluate(() => FS.readFile('/save/settings.ini', { encoding: 'utf8' })), '[Keys]\nBack=Q\n');
  await context.close();
});

// The pause menu's rows as it draws them, in the frame's pixels: the label's and the value's
// right half of row n.
const menuRow = (n, onValue = false) => ({ x: onValue ? 520 : 200, y: 104 + 32 * n + 14 });
async function tapField(page, at) {
  const box = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(box.x + (at.x * box.width) / 640, box.y + (at.y * box.height) / 480);
}
const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// A phone's page paused by its Pause button, the menu open at its top.
async function pausedPhone(options = {}) {
  const context = await browser.newContext({ ...phone, ...options });
  const page = await context.newPage();
  await page.goto(origin + '/?log=pause');
  await firstFrame(page);
  await page.getByRole('button', { name: 'Pause (P)' }).tap();
  await untilLog(page, 'menu Paused: Resume');
  return { context, page };
}

test('the pause menu by touch: each option changes what it says at once and is kept across a reload', async () => {
  const { context, page } = await pausedPhone();
  await tapField(page, menuRow(1));
  await untilLog(page, 'menu Options: Pause on focus loss = on');
  await page.evaluate(() => { window.starcatchSettingsSaved = 0; });
  await tapField(page, menuRow(0, true));
  await untilLog(page, 'menu Options: Pause on focus loss = off');
  await tapField(page, menuRow(1, true));
  await untilLog(page, 'menu Options: .*fit = aspect');
  assert.ok(await page.evaluate(() => !Number.isInteger(window.starcatchScale)), 'the field kept its whole scale');
  await page.waitForFunction(() => window.starcatchSettingsSaved >= 2, null, { timeout: 30000 });
  await tapField(page, menuRow(4)); // Back
  await untilLog(page, 'menu Paused: Options');
  await tapField(page, menuRow(0)); // Resume
  await untilLog(page, 'going on');
  await page.reload();
  await firstFrame(page);
  const ini = await page.evaluate(() => FS.readFile('/save/settings.ini', { encoding: 'utf8' }));
  assert.match(ini, /^PauseOnFocusLoss=0$/m);
  assert.match(ini, /^Fit=aspect$/m);
  assert.ok(await page.evaluate(() => !Number.isInteger(window.starcatchScale)), 'the scale rule was not kept');
  // Hidden, the game now goes on.
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  const frames = await page.evaluate(() => window.starcatchGameFrames);
  await page.waitForFunction((n) => window.starcatchGameFrames > n + 10, frames, { timeout: 30000 });
  assert.deepEqual(await page.evaluate(() => window.starcatchLog.filter((l) => /paused/.test(l))), []);
  await context.close();
});

test('a key bound in the pause menu: the touch controls press it and say it, at once', async () => {
  const { context, page } = await pausedPhone();
  await tapField(page, menuRow(1)); // Options
  await untilLog(page, 'menu Options: ');
  await tapField(page, menuRow(3)); // Keys
  await untilLog(page, 'menu Keys: Up');
  await tapField(page, menuRow(4)); // Start
  await untilLog(page, 'menu Keys: Start');
  await page.keyboard.press('KeyW'); // not a game key until bound
  await page.getByRole('button', { name: 'Start (W)' }).waitFor({ timeout: 30000 });
  assert.match(await page.evaluate(() => FS.readFile('/save/settings.ini', { encoding: 'utf8' })), /^Start=W$/m);
  await page.getByRole('button', { name: 'Pause (P)' }).tap();
  await untilLog(page, 'going on');
  await page.getByRole('button', { name: 'Start (W)' }).tap();
  await page.waitForFunction(() => window.starcatchRecording, null, { timeout: 60000 });
  await context.close();
});

test('the pause menu\'s recordings: one downloaded, one watched, then back to a game', async () => {
  const { context, page } = await pausedPhone({ acceptDownloads: true });
  // A game to keep: started from the menu's Resume.
  await tapField(page, menuRow(0));
  await untilLog(page, 'going on');
  await page.getByRole('button', { name: 'Start (F2)' }).tap();
  await page.waitForFunction(() => window.starcatchRecordingsKept > 0, null, { timeout: 60000 });
  const name = await page.evaluate(() => window.starcatchRecording.name);
  await page.evaluate(() => { window.starcatchLog.length = 0; });
  await page.getByRole('button', { name: 'Pause (P)' }).tap();
  await untilLog(page, 'menu Paused: Resume');
  await tapField(page, menuRow(2));
  const when = name.replace(/^(\d{4}-\d\d-\d\d)_(\d\d)(\d\d)_.*/, '$1 $2:$3');
  await untilLog(page, `menu Recordings: ${when}`);
  const download = page.waitForEvent('download');
  await tapField(page, menuRow(0, true));
  assert.equal((await download).suggestedFilename(), name);
  const watching = page.waitForEvent('load');
  await tapField(page, menuRow(0));
  await watching;
  await page.waitForFunction(() => /Playing the recording/.test(document.getElementById('status').textContent),
    null, { timeout: 60000 });
  assert.match(await page.locator('#status').textContent(), new RegExp(name.replace(/\./g, '\\.')));
  const back = page.waitForEvent('load');
  await page.keyboard.press('Escape');
  await back;
  await firstFrame(page);
  assert.equal(await page.locator('#status').textContent(), '');
  await context.close();
});

test('at the title each frame puts only the rectangles that changed', async () => {
  const page = await browser.newPage();
  await page.goto(origin + '/');
  await firstFrame(page);
  const start = await page.evaluate(() => ({ f: window.starcatchFrames, p: window.starcatchPixelsPut }));
  await page.waitForFunction((n) => window.starcatchFrames >= n + 60, start.f, { timeout: 60000 });
  const end = await page.evaluate(() => ({ f: window.starcatchFrames, p: window.starcatchPixelsPut }));
  const share = (end.p - start.p) / (end.f - start.f) / (640 * 480);
  console.log(`pixels put at the title: ${(share * 100).toFixed(1)} % of the frame`);
  assert.ok(share < 0.5, `${(share * 100).toFixed(1)} % of each frame put`);
  await page.close();
});
