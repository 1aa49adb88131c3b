// The web build in the other two engines: Debian's Firefox ESR through Puppeteer (over WebDriver
// BiDi) and WebKitGTK's MiniBrowser through WebKitWebDriver and Selenium, under an Xvfb of its
// own on a free display. In each: the title, frame for frame the desktop's; a stage cleared by
// keys stepped on the game's own frames, frame for frame the key script; the progress across a
// reload; every flow script's trace through the test mode; full screen left by Esc without the
// game seeing it; and a reload with the server gone, from the offline cache.
//
// Environment: as browser.test.mjs; FIREFOX (default: firefox-esr on PATH), WEBKIT_DRIVER
// (default: WebKitWebDriver on PATH), MINIBROWSER (default: Debian's WebKitGTK 4.1 MiniBrowser).
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { Builder } from 'selenium-webdriver';
import { serveFile, startServer } from './static-server.mjs';
import { clearScript, desktopTrace, eventsOf, pageCrc, scripts } from './common.mjs';

const site = process.env.STARCATCH_SITE;
const scriptDir = process.env.STARCATCH_SCRIPTS;
const onPath = (name) => (process.env.PATH || '').split(':').map((d) => path.join(d, name)).find((f) => fs.existsSync(f));
const minibrowser = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

let server;
let origin;
let unreachable = false; // the server drops every connection, as a network gone
const children = [];

before(async () => {
  // The first prefix that matches serves: the scripts' before the site's.
  ({ server, origin } = await startServer(site, {
    '/scripts/': (req, res) => serveFile(scriptDir, '/scripts/', req, res),
    '/': (req, res) => (unreachable ? req.socket.destroy() : serveFile(site, '/', req, res)),
  }));
});

after(async () => {
  for (const child of children.reverse()) child.kill();
  server?.close();
});

// In the page: a stepper that presses a key script's keys at the end of the frame before
// theirs, noting the canvas's CRC at the frames asked for (pageCrc first).
function pageStepper() {
  window.testStep = (events, checks, codes) => {
    window.testCrcs = {};
    const frameEnd = Module.starcatchFrameEnd;
    Module.starcatchFrameEnd = (presented) => {
      frameEnd(presented);
      const n = window.starcatchGameFrames;
      if (checks.includes(n)) window.testCrcs[n] = window.testCanvasCrc();
      for (const e of events.filter((x) => x.frame === n + 1)) {
        window.dispatchEvent(new KeyboardEvent(e.down ? 'keydown' : 'keyup',
          { code: codes[e.key], key: codes[e.key], bubbles: true, cancelable: true }));
      }
    };
  };
}

// The driver of each engine behind the same few calls.
async function firefox() {
  const executablePath = process.env.FIREFOX || onPath('firefox-esr') || onPath('firefox');
  if (!executablePath) return null;
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath, headless: true });
  const page = await browser.newPage();
  return {
    goto: (url) => page.goto(url),
    run: (fn, ...args) => page.evaluate(fn, ...args),
    until: (fn, ms, ...args) => page.waitForFunction(fn, { timeout: ms, polling: 50 }, ...args),
    click: (selector) => page.click(selector),
    press: (key) => page.keyboard.press(key),
    tap: (x, y) => page.touchscreen.tap(x, y),
    point: (x, y) => page.touchscreen.tap(x, y), // a finger where it can, else the mouse
    close: () => browser.close(),
  };
}

async function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}
async function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  children.push(xvfb);
  return new Promise((resolve, reject) => {
    let said = '';
    xvfb.stdio[3].on('data', (d) => {
      said += d;
      if (said.includes('\n')) resolve(':' + said.trim());
    });
    xvfb.on('exit', () => reject(new Error('Xvfb could not start')));
  });
}
async function webkit() {
  const driverPath = process.env.WEBKIT_DRIVER || onPath('WebKitWebDriver');
  if (!driverPath || !fs.existsSync(minibrowser) || !onPath('Xvfb')) return null;
  const display = await startXvfb();
  const port = await freePort();
  const service = spawn(driverPath, [`--port=${port}`], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
  children.push(service);
  let driver;
  for (let tries = 0; !driver; tries++) {
    try {
      driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
        browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary: minibrowser, args: ['--automation'] },
      }).build();
    } catch (e) {
      if (tries > 100) throw e; // the driver is still starting
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  const run = (fn, ...args) => driver.executeScript(`return (${fn}).apply(null, arguments)`, ...args);
  // Only whether it holds comes back: a state may be a whole frame's pixels.
  const holds = (fn, ...args) => driver.executeScript(`return Boolean((${fn}).apply(null, arguments))`, ...args);
  const keys = { Escape: '\uE00C', Enter: '\uE007', Space: ' ', KeyP: 'p' };
  return {
    goto: (url) => driver.get(url),
    run,
    until: async (fn, ms, ...args) => {
      const end = Date.now() + ms;
      while (!(await holds(fn, ...args))) {
        if (Date.now() > end) throw new Error(`no ${fn} within ${ms} ms`);
        await new Promise((r) => setTimeout(r, 50));
      }
    },
    click: async (selector) => (await driver.findElement({ css: selector })).click(),
    press: (key) => driver.actions().sendKeys(keys[key]).perform(),
    tap: null, // WebKitWebDriver drives a mouse and keys, no touch
    point: (x, y) => driver.actions().move({ x: Math.round(x), y: Math.round(y) }).click().perform(),
    close: () => driver.quit(),
  };
}

const firstCrc = (ini) => JSON.parse(desktopTrace('', 1, ini).trace.split('\n')[0]).crc;

async function loaded(b) {
  await b.until(() => window.starcatchFirstFrame || window.starcatchError, 60000);
  const error = await b.run(() => window.starcatchError);
  assert.ok(!error, error);
  await b.run(pageCrc);
  await b.run(pageStepper);
}

for (const [engine, open] of [['Firefox', firefox], ['WebKit', webkit]]) {
  describe(engine, async () => {
    let b = null;
    let started;
    before(async () => {
      started = Date.now();
      b = await open();
    });
    after(async () => {
      await b?.close();
      console.log(`${engine}: ${((Date.now() - started) / 1000).toFixed(0)} s`);
    });
    // Where CI runs, scripts/deps.sh test has installed both: a missing one fails there.
    const skip = () => {
      if (b) return false;
      assert.notEqual(process.env.CI, 'true', `${engine} is not installed (scripts/deps.sh test installs it)`);
      return `${engine} is not installed`;
    };

    test('the title, frame for frame the desktop one', async (t) => {
      if (skip()) return t.skip(skip());
      await b.goto(origin + '/');
      await loaded(b);
      const crc = await b.run(() => window.testCrcOf(window.starcatchFirstFrame));
      assert.equal(crc, firstCrc(null));
    });

    test('a stage cleared by keys, frame for frame the key script, is kept across a reload', async (t) => {
      if (skip()) return t.skip(skip());
      const clear = clearScript();
      const want = desktopTrace(clear.keys, clear.frames, null).trace.trim().split('\n').map((l) => JSON.parse(l).crc);
      const events = eventsOf(clear.keys);
      const last = Math.min(events[events.length - 1].frame + 30, want.length);
      const checks = [...new Set([...events.map((e) => e.frame - 1).filter((f) => f >= 1), last])];
      // The page holds the game's start until the stepper is in place.
      await b.goto(origin + '/?hold=1');
      await b.until(() => window.starcatchRelease || window.starcatchError, 60000);
      await b.run(pageCrc);
      await b.run(pageStepper);
      await b.run((e, c) => {
        window.testStep(e, c, window.starcatchKeyCodes);
        window.starcatchRelease();
      }, events, checks);
      await b.until((n) => window.starcatchGameFrames >= n, 120000, last);
      const crcs = await b.run(() => window.testCrcs);
      for (const f of checks) assert.equal(crcs[f], want[f - 1], `frame ${f} is not the desktop's`);
      await b.until(() => window.starcatchSyncIdle, 10000);
      const stage = () => /PlayMaxStage=(-?\d+)/.exec(FS.readFile('/save/Starcatch.ini', { encoding: 'utf8' }))?.[1];
      assert.equal(await b.run(stage), '1');
      await b.goto(origin + '/');
      await loaded(b);
      assert.equal(await b.run(stage), '1');
      const first = await b.run(() => window.testCrcOf(window.starcatchFirstFrame));
      assert.equal(first, firstCrc('[Info]\nPlayMaxStage=1\n'));
    });

    test('every flow script gives the desktop trace in the test mode', async (t) => {
      if (skip()) return t.skip(skip());
      let compared = 0;
      for (const s of scripts()) {
        const desktop = desktopTrace(s.keys, s.frames, s.ini);
        if (!desktop) continue;
        compared++;
        const query = `?test=/scripts/${s.base}.keys&frames=${s.frames}` + (s.ini !== null ? `&ini=/scripts/${s.base}.ini` : '');
        await b.goto(origin + '/' + query);
        await b.until(() => window.starcatchDone || window.starcatchError, 120000);
        const got = await b.run(() => window.starcatchTrace);
        if (got !== desktop.trace) {
          const a = (got || '').split('\n');
          const w = desktop.trace.split('\n');
          const i = a.findIndex((line, n) => line !== w[n]);
          assert.fail(`${s.base}: the traces part at frame ${i + 1}:\n  page:    ${(a[i] || '').slice(0, 300)}\n  desktop: ${(w[i] || '').slice(0, 300)}`);
        }
      }
      assert.ok(compared >= 20, `only ${compared} scripts could be compared`);
    });

    test('full screen, left by Esc without the game seeing it', async (t) => {
      if (skip()) return t.skip(skip());
      await b.goto(origin + '/');
      await loaded(b);
      await b.click('#fullscreen');
      await b.until(() => document.fullscreenElement !== null, 10000);
      await b.press('Escape');
      await b.until(() => document.fullscreenElement === null, 10000);
      const frames = await b.run(() => window.starcatchGameFrames);
      await b.until((n) => window.starcatchGameFrames > n + 3 || window.starcatchDone, 10000, frames);
      assert.ok(!(await b.run(() => window.starcatchDone)), 'the game ended');
    });

    test('touch: the controls come with the first touch, and Pause pauses and goes on', async (t) => {
      if (skip()) return t.skip(skip());
      if (!b.tap) return t.skip(`${engine}'s driver has no touch`);
      await b.goto(origin + '/?log=pause');
      await loaded(b);
      const centre = (selector) => b.run((sel) => {
        const r = document.querySelector(sel).getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      }, selector);
      let p = await centre('#screen');
      await b.tap(p.x, p.y);
      await b.until(() => document.body.classList.contains('touch'), 10000);
      const said = (what) => b.until((w) => window.starcatchLog.some((l) => l.includes(w)), 30000, what)
        .then(() => b.run((w) => Number(/at frame (\d+)/.exec(window.starcatchLog.find((l) => l.includes(w)))[1]), what));
      p = await centre('#keys [data-key="Pause"]');
      await b.tap(p.x, p.y);
      const paused = await said('paused by hand');
      await b.tap(p.x, p.y);
      assert.equal(await said('going on'), paused);
    });

    test('the pause menu by touch or click: an option changed is kept across a reload', async (t) => {
      if (skip()) return t.skip(skip());
      await b.goto(origin + '/?log=pause');
      await loaded(b);
      const said = (what) => b.until((w) => window.starcatchLog.some((l) => l.includes(w)), 30000, what)
        .catch(async (e) => assert.fail(`no "${what}" in ${JSON.stringify(await b.run(() => window.starcatchLog))}: ${e}`));
      // Row n of the menu, in the frame's pixels, on the page.
      const row = (n, onValue) => b.run((x, y) => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { x: r.left + (x * r.width) / 640, y: r.top + (y * r.height) / 480 };
      }, onValue ? 520 : 200, 104 + 32 * n + 14);
      const point = async (n, onValue = false) => {
        const p = await row(n, onValue);
        await b.point(p.x, p.y);
      };
      await b.press('KeyP');
      await said('menu Paused: Resume');
      await point(1);
      await said('menu Options: Pause on focus loss = on');
      await point(0, true);
      await said('menu Options: Pause on focus loss = off');
      await b.until(() => window.starcatchSettingsSaved > 0, 30000);
      await point(0, true);
      await said('menu Options: Pause on focus loss = on');
      await point(1, true);
      await said('fit = aspect');
      await b.until(() => window.starcatchSettingsSaved > 2, 30000);
      await b.goto(origin + '/');
      await loaded(b);
      const ini = await b.run(() => FS.readFile('/save/settings.ini', { encoding: 'utf8' }));
      assert.match(ini, /^PauseOnFocusLoss=1$/m);
      assert.match(ini, /^Fit=aspect$/m);
    });

    test('after one visit a reload plays with the server gone', async (t) => {
      if (skip()) return t.skip(skip());
      await b.goto(origin + '/');
      await loaded(b);
      await b.until(() => navigator.serviceWorker.controller !== null, 60000);
      unreachable = true;
      try {
        await b.goto(origin + '/');
        await loaded(b);
      } finally {
        unreachable = false;
      }
      const stored = await b.run(() => FS.readFile('/save/Starcatch.ini', { encoding: 'utf8' }));
      assert.equal(await b.run(() => window.testCrcOf(window.starcatchFirstFrame)), firstCrc(stored));
    });
  });
}
