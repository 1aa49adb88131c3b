// The page in the browser: the cost of a frame, from the page's test mode without a trace, in
// runs of different lengths so that differences isolate the title, the burst and play; the
// bytes of the first load, raw and on the wire, per file; the time to the first frame on a
// throttled network; how evenly frames reach the display; and the tab's memory.
// With GAME, the desktop game too, for the processor time at the title: the tab's renderer
// (and the browser's GPU process) beside the desktop window's (bench/display-bench.sh), in
// one run.
// Usage: node bench/web-bench.mjs SITE_DIR [GAME] (needs web/test's npm install).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { startServer } from '../web/test/static-server.mjs';

const site = path.resolve(process.argv[2] || 'build/web/site');
const require = createRequire(path.resolve('web/test/package.json'));
const { chromium } = require('playwright-core');
const scripts = { none: '', f2: '2 F2 down\n3 F2 up\n' };
const { server, origin } = await startServer(site, {
  '/keys/': (req, res) => res.writeHead(200, { 'Content-Type': 'text/plain' })
    .end(scripts[req.url.split('?')[0].slice(6)] ?? ''),
  '/blank.html': (req, res) => res.writeHead(200, { 'Content-Type': 'text/html' }).end('<!doctype html><title>blank</title>'),
});
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: process.getuid() === 0 ? ['--no-sandbox'] : [] });
const median = (a) => a.slice().sort((x, y) => x - y)[Math.floor(a.length / 2)];
const firstFrameAt = (page) => page.waitForFunction(() => window.starcatchFirstFrameAt, null, { timeout: 120000 })
  .then(() => page.evaluate(() => window.starcatchFirstFrameAt));

// ---- Frame costs.
{
  const page = await browser.newPage();
  const run = async (keys, frames) => {
    const times = [];
    for (let i = 0; i < 3; i++) {
      await page.goto(`${origin}/?test=/keys/${keys}&frames=${frames}&trace=0`);
      await page.waitForFunction(() => window.starcatchDone, null, { timeout: 120000 });
      times.push(await page.evaluate(() => window.starcatchEndedAt - window.starcatchStartedAt));
    }
    return median(times);
  };
  const perFrame = (a, b, n) => ((b - a) / n * 1000).toFixed(0);
  const t1 = await run('none', 1);
  const t601 = await run('none', 601);
  const b2 = await run('f2', 2);
  const b39 = await run('f2', 39);
  const p200 = await run('f2', 200);
  const p800 = await run('f2', 800);
  console.log(`title: ${perFrame(t1, t601, 600)} us a frame`);
  console.log(`burst: ${perFrame(b2, b39, 37)} us a frame`);
  console.log(`play: ${perFrame(p200, p800, 600)} us a frame`);
  console.log(`start-up to the end of the first frame: ${t1.toFixed(0)} ms`);
  const loads = [];
  for (let i = 0; i < 3; i++) {
    await page.goto(origin + '/');
    loads.push(await firstFrameAt(page));
  }
  console.log(`load to first frame, local server: ${median(loads).toFixed(0)} ms (median of three)`);
  await page.close();
}

// ---- The first load: every file the page fetched before its first frame, as served (with
// the site's pre-compressed copies where it has them), and what brotli makes of each.
{
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  const urls = new Map();
  const rows = [];
  cdp.on('Network.responseReceived', (e) => {
    if (e.response.url.startsWith(origin)) urls.set(e.requestId, new URL(e.response.url).pathname); // not the game's blob
  });
  cdp.on('Network.loadingFinished', (e) => rows.push({ file: urls.get(e.requestId), wire: e.encodedDataLength }));
  await page.goto(origin + '/');
  await firstFrameAt(page);
  let raw = 0;
  let wire = 0;
  let br = 0;
  for (const row of rows.filter((r) => r.file).sort((a, b) => a.file.localeCompare(b.file))) {
    const name = row.file === '/' ? 'index.html' : decodeURIComponent(row.file.slice(1));
    const data = fs.readFileSync(path.join(site, name));
    const brotli = zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    raw += data.length;
    wire += row.wire;
    br += brotli;
    console.log(`${name}: ${data.length} bytes raw, ${brotli} with brotli, ${row.wire} on the wire`);
  }
  console.log(`first load: ${raw} bytes raw, ${br} with brotli, ${wire} on the wire`);
  await context.close();
}

// ---- Time to the first frame at 1.6 Mbit/s with 150 ms round trips, nothing cached.
{
  const times = [];
  for (let i = 0; i < 3; i++) {
    const context = await browser.newContext({ serviceWorkers: 'block' });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
      downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
    await page.goto(origin + '/');
    times.push(await firstFrameAt(page));
    await context.close();
  }
  console.log(`first frame at 1.6 Mbit/s, 150 ms round trips: ${median(times).toFixed(0)} ms (median of three)`);
}

// ---- Frames on the display: the gaps between presented frames over ten seconds of the
// title, and on how many refreshes each frame stayed (two at 60 Hz is even).
{
  const page = await browser.newPage();
  await page.goto(origin + '/');
  await firstFrameAt(page);
  const result = await page.evaluate(() => new Promise((resolve) => {
    const presents = [];
    const shown = [];
    const present = Module.starcatchPresent;
    Module.starcatchPresent = (...a) => {
      presents.push(performance.now());
      present(...a);
    };
    let frames = window.starcatchFrames;
    let count = 0;
    let refreshes = [];
    const tick = (t) => {
      refreshes.push(t);
      if (window.starcatchFrames !== frames) {
        shown.push(count);
        count = 0;
        frames = window.starcatchFrames;
      }
      count++;
      if (presents.length < 300) requestAnimationFrame(tick);
      else resolve({ presents, shown: shown.slice(1), refreshes });
    };
    requestAnimationFrame(tick);
  }));
  const gaps = result.presents.slice(1).map((t, i) => t - result.presents[i]);
  const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
  const sd = Math.sqrt(gaps.reduce((a, g) => a + (g - mean) ** 2, 0) / gaps.length);
  const refresh = median(result.refreshes.slice(1).map((t, i) => t - result.refreshes[i]));
  const hist = {};
  for (const n of result.shown) hist[n] = (hist[n] || 0) + 1;
  console.log(`frame gaps over ${gaps.length}: ${Math.min(...gaps).toFixed(1)} to ${Math.max(...gaps).toFixed(1)} ms, ` +
    `mean ${mean.toFixed(2)}, standard deviation ${sd.toFixed(2)} ms; refresh ${refresh.toFixed(2)} ms`);
  console.log(`refreshes each frame stayed on screen: ${JSON.stringify(hist)}`);
  await page.close();
}

// ---- Memory: the WebAssembly memory at the first frame and after a played game, and the
// renderer's resident memory beside a blank page's.
{
  const cdp = await browser.newBrowserCDPSession();
  const renderers = async () => new Set((await cdp.send('SystemInfo.getProcessInfo')).processInfo
    .filter((p) => p.type === 'renderer').map((p) => p.id));
  // Private memory (as the browser's task manager counts a tab's footprint): pages only this
  // process has, so the libraries every renderer shares are not charged to it.
  const own = (pid) => {
    const text = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    return ['Private_Clean', 'Private_Dirty'].reduce((n, k) => n + Number(new RegExp(`^${k}:\\s+(\\d+) kB`, 'm').exec(text)?.[1] ?? 0), 0) / 1024;
  };
  // The renderers a context adds, less the browser's own user interface.
  const ofPages = (pid) => !/--top-chrome-webui/.test(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
  const measure = async (url, play) => {
    const before = await renderers();
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(url);
    let wasm = null;
    if (play) {
      await firstFrameAt(page);
      wasm = { start: await page.evaluate(() => HEAPU8.length) };
      // A game: start, then ten seconds of play (the frames count, not the clock).
      await page.keyboard.press('F2');
      const n = await page.evaluate(() => window.starcatchFrames);
      await page.waitForFunction((m) => window.starcatchFrames > m + 300, n, { timeout: 120000 });
      wasm.end = await page.evaluate(() => HEAPU8.length);
    } else {
      await page.waitForLoadState('load');
    }
    const added = [...(await renderers())].filter((p) => !before.has(p));
    const mib = added.filter(ofPages).reduce((a, p) => a + own(p), 0);
    if (process.env.BENCH_VERBOSE) console.log(url, added.filter(ofPages).map((p) => own(p).toFixed(1)));
    await context.close();
    return { mib, wasm };
  };
  const blank = await measure(origin + '/blank.html', false);
  const game = await measure(origin + '/', true);
  const mb = (n) => (n / 1048576).toFixed(1);
  console.log(`WebAssembly memory: ${mb(game.wasm.start)} MiB at the first frame, ${mb(game.wasm.end)} MiB after 300 frames of play`);
  console.log(`renderer memory (private): ${game.mib.toFixed(0)} MiB for the game, ${blank.mib.toFixed(0)} MiB for a blank page`);
}

// ---- Processor time at the title, 20 s after 3 s to settle: the tab's renderer and the GPU
// process (as Chromium's own process list counts them), then the desktop window's.
{
  // Chromium's processes by their type, with their processor time from /proc (seconds).
  const ticks = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
  const cpu = () => {
    const all = new Map();
    for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
      try {
        const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
        const type = /--type=([\w-]+)/.exec(cmd)?.[1];
        if (!type || !/chrom/.test(cmd.split('\0')[0])) continue;
        const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
        all.set(pid, { type, time: (Number(stat[11]) + Number(stat[12])) / ticks });
      } catch (e) { /* gone */ }
    }
    return all;
  };
  const context = await browser.newContext();
  const before = cpu();
  const page = await context.newPage();
  await page.goto(origin + '/');
  await firstFrameAt(page);
  const mine = [...cpu()].filter(([id, p]) => p.type === 'renderer' && !before.has(id)).map(([id]) => id);
  await page.waitForTimeout(3000);
  const start = cpu();
  const t0 = Date.now();
  await page.waitForTimeout(20000);
  const end = cpu();
  const seconds = (Date.now() - t0) / 1000;
  const share = (ids) => ids.reduce((n, id) => n + (end.get(id)?.time ?? 0) - (start.get(id)?.time ?? 0), 0) / seconds * 100;
  const gpu = [...end].filter(([, p]) => p.type === 'gpu-process').map(([id]) => id);
  console.log(`processor time at the title: the tab's renderer ${share(mine).toFixed(2)} %, the GPU process ${share(gpu).toFixed(2)} % of a core`);
  await context.close();
  if (process.argv[3]) {
    console.log(execFileSync('bash', [path.join(path.dirname(new URL(import.meta.url).pathname), 'display-bench.sh'),
      '--seconds', '20', '--runs', '1', path.resolve(process.argv[3])], { encoding: 'utf8' }).trim());
  }
}

await browser.close();
server.close();
