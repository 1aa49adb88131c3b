// The web build in Debian's Chromium through Playwright: the title shows, every flow test's
// key script gives the desktop runner's trace in the page's test mode, frame by frame, and a
// stage cleared with real key events is still unlocked after a reload.
//
// Environment: STARCATCH_SITE (the built site), STARCATCH_HEADLESS (the desktop runner),
// STARCATCH_SCRIPTS (the flow tests' saved key scripts), CHROMIUM (default: chromium on PATH).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serveFile, startServer } from './static-server.mjs';

const site = process.env.STARCATCH_SITE;
const runner = process.env.STARCATCH_HEADLESS;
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

// CRC-32 of a frame as the desktop trace takes it: 0x00RRGGBB words, little-endian.
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function frameCrc(rgba) {
  let c = 0xffffffff;
  for (let i = 0; i < rgba.length; i += 4) {
    for (const b of [rgba[i + 2], rgba[i + 1], rgba[i], 0]) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  }
  return ((c ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
}

function desktopTrace(keys, frames, ini) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'starcatch-web-'));
  try {
    fs.writeFileSync(path.join(dir, 'keys.txt'), keys);
    if (ini !== null) fs.writeFileSync(path.join(dir, 'Starcatch.ini'), ini);
    try {
      execFileSync(runner, ['--frames', String(frames), '--keys', 'keys.txt', '--trace', 'trace.jsonl'],
        { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
    } catch (e) {
      return null; // a script the runner refuses (the flow tests try bad ones on purpose)
    }
    return {
      trace: fs.readFileSync(path.join(dir, 'trace.jsonl'), 'utf8'),
      ini: fs.existsSync(path.join(dir, 'Starcatch.ini')) ? fs.readFileSync(path.join(dir, 'Starcatch.ini'), 'utf8') : '',
    };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The saved scripts, each once.
function scripts() {
  const seen = new Set();
  const list = [];
  for (const name of fs.readdirSync(scriptDir).filter((n) => n.endsWith('.keys')).sort()) {
    const base = name.slice(0, -5);
    const keys = fs.readFileSync(path.join(scriptDir, name), 'utf8');
    const frames = Number(fs.readFileSync(path.join(scriptDir, base + '.frames'), 'utf8'));
    const iniFile = path.join(scriptDir, base + '.ini');
    const ini = fs.existsSync(iniFile) ? fs.readFileSync(iniFile, 'utf8') : null;
    const id = crypto.createHash('sha256').update(JSON.stringify([keys, frames, ini])).digest('hex');
    if (!seen.has(id)) {
      seen.add(id);
      list.push({ base, keys, frames, ini });
    }
  }
  return list;
}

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

test('a stage cleared with real keys is still unlocked after a reload', async () => {
  // A flow script that clears the first stage and goes on with Space: the desktop run says which.
  // (A stored 0 plays as no file at all: the reads write it as 0 before the first frame.)
  const clear = scripts().find((s) => (s.ini === null || /^\[Info\]\r?\nPlayMaxStage=0\r?\n$/.test(s.ini)) &&
    /PlayMaxStage=1/.test(desktopTrace(s.keys, s.frames, s.ini)?.ini));
  assert.ok(clear, 'no saved script clears the first stage');
  // In frame order, as the runner applies them (a stable sort keeps a frame's own order).
  const events = clear.keys.split('\n').map((l) => l.trim().split(/\s+/))
    .filter((w) => w.length === 3 && /^\d+$/.test(w[0]))
    .sort((a, b) => Number(a[0]) - Number(b[0]));
  const names = { Esc: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
    Space: 'Space', Enter: 'Enter', F2: 'F2', F3: 'F3', KP2: 'Numpad2', KP4: 'Numpad4', KP6: 'Numpad6',
    KP8: 'Numpad8', KPEnter: 'NumpadEnter' };
  const context = await browser.newContext();
  const page = await context.newPage();
  // The page's own clock, stepped a frame at a time, so real key events land on the frames
  // the script names.
  await page.clock.install({ time: 1000000 });
  await page.clock.pauseAt(1000000 + 10);
  await page.goto(origin + '/');
  const frames = () => page.evaluate(() => window.starcatchFrames || 0);
  const until = async (n) => {
    for (let guard = 0; (await frames()) < n; guard++) {
      assert.ok(guard < 5000, `frame ${n} never came`);
      // While it loads, the page waits for its files in real time.
      if ((await frames()) === 0) await page.waitForTimeout(20);
      await page.clock.runFor(4);
    }
  };
  await until(1);
  let last = 1;
  for (const [frame, key, how] of events) {
    const f = Number(frame);
    await until(f - 1);
    assert.equal(await frames(), f - 1, 'the clock stepped past a frame');
    if (how === 'down') await page.keyboard.down(names[key]);
    else await page.keyboard.up(names[key]);
    last = f;
  }
  await until(last + 30);
  await page.waitForFunction(() => window.starcatchSyncIdle, null, { timeout: 10000 });
  const saved = await page.evaluate(() => FS.readFile('/save/Starcatch.ini', { encoding: 'utf8' }));
  assert.match(saved, /PlayMaxStage=1/);
  await page.reload();
  const frame = await (async () => {
    await until(1);
    return firstFrame(page);
  })();
  // The title now offers the second stage, exactly as the desktop draws it over that file.
  assert.equal(frameCrc(frame), JSON.parse(desktopTrace('', 1, '[Info]\nPlayMaxStage=1\n').trace.split('\n')[0]).crc);
  await context.close();
});
