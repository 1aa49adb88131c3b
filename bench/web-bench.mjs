// The cost of a frame in the browser, from the page's test mode without a trace: runs of
// different lengths, so that differences isolate the title, the burst and play. Also the size
// of the page's files. Usage: node bench/web-bench.mjs SITE_DIR (needs web/test's npm install).
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { startServer } from '../web/test/static-server.mjs';

const site = path.resolve(process.argv[2] || 'build/web/site');
const require = createRequire(path.resolve('web/test/package.json'));
const { chromium } = require('playwright-core');
const scripts = { none: '', f2: '2 F2 down\n3 F2 up\n' };
const { server, origin } = await startServer(site, {
  '/keys/': (req, res) => res.writeHead(200, { 'Content-Type': 'text/plain' })
    .end(scripts[req.url.split('?')[0].slice(6)] ?? ''),
});
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: process.getuid() === 0 ? ['--no-sandbox'] : [] });
const page = await browser.newPage();

async function run(keys, frames) {
  const times = [];
  for (let i = 0; i < 3; i++) {
    await page.goto(`${origin}/?test=/keys/${keys}&frames=${frames}&trace=0`);
    await page.waitForFunction(() => window.starcatchDone, null, { timeout: 120000 });
    times.push(await page.evaluate(() => window.starcatchEndedAt - window.starcatchStartedAt));
  }
  return times.sort((a, b) => a - b)[1]; // the median of three
}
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
// Load time: navigation to the first presented frame on the real clock.
const loads = [];
for (let i = 0; i < 3; i++) {
  await page.goto(origin + '/');
  await page.waitForFunction(() => window.starcatchFirstFrameAt, null, { timeout: 30000 });
  loads.push(await page.evaluate(() => window.starcatchFirstFrameAt));
}
console.log(`load to first frame: ${loads.sort((a, b) => a - b)[1].toFixed(0)} ms (median of three)`);
let total = 0;
for (const f of ['starcatch.wasm', 'starcatch.js', 'starcatch-page.js', 'index.html', 'starcatch.css',
  'data/ball.bmp', 'data/title.bmp', 'data/star.bmp', 'font/ipag.ttf', 'icon.png']) {
  const n = fs.statSync(path.join(site, f)).size;
  total += n;
  console.log(`${f}: ${n} bytes`);
}
console.log(`total: ${total} bytes`);
await browser.close();
server.close();
