// What the browser tests share: the desktop runner's traces, the flow tests' saved key
// scripts, and the CRC the traces take of a frame.
// Environment: STARCATCH_HEADLESS (the desktop runner), STARCATCH_SCRIPTS (the saved scripts).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const runner = process.env.STARCATCH_HEADLESS;
const scriptDir = process.env.STARCATCH_SCRIPTS;

// CRC-32 of a frame as the desktop trace takes it: 0x00RRGGBB words, little-endian.
export const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
export function frameCrc(rgba) {
  let c = 0xffffffff;
  for (let i = 0; i < rgba.length; i += 4) {
    for (const b of [rgba[i + 2], rgba[i + 1], rgba[i], 0]) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  }
  return ((c ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
}

export function desktopTrace(keys, frames, ini) {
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
export function scripts() {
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

// A saved flow script that clears the first stage from a fresh start and goes on with Space:
// the desktop run says which. (A stored 0 plays as no file at all: the reads write it as 0
// before the first frame.)
export function clearScript() {
  const clear = scripts().find((s) => (s.ini === null || /^\[Info\]\r?\nPlayMaxStage=0\r?\n$/.test(s.ini)) &&
    /PlayMaxStage=1/.test(desktopTrace(s.keys, s.frames, s.ini)?.ini));
  assert.ok(clear, 'no saved script clears the first stage');
  return clear;
}

// A script's changes in frame order, as the runner applies them (a stable sort keeps a frame's
// own order).
export function eventsOf(keys) {
  return keys.split('\n').map((l) => l.trim().split(/\s+/))
    .filter((w) => w.length === 3 && /^\d+$/.test(w[0]))
    .map(([frame, key, how]) => ({ frame: Number(frame), key, down: how === 'down' }))
    .sort((a, b) => a.frame - b.frame);
}
export const keyNames = { Esc: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
  Space: 'Space', Enter: 'Enter', F2: 'F2', F3: 'F3', KP2: 'Numpad2', KP4: 'Numpad4', KP6: 'Numpad6',
  KP8: 'Numpad8', KPEnter: 'NumpadEnter' };

// Run in a page: window.testCrcOf(rgba) takes a frame's CRC as the desktop trace does, and
// window.testCanvasCrc() that of what the canvas shows.
export function pageCrc() {
  const table = Array.from({ length: 256 }, (_, n) => {
    let k = n;
    for (let i = 0; i < 8; i++) k = k & 1 ? 0xedb88320 ^ (k >>> 1) : k >>> 1;
    return k >>> 0;
  });
  window.testCrcOf = (rgba) => {
    let crc = 0xffffffff;
    for (let i = 0; i < rgba.length; i += 4) {
      crc = table[(crc ^ rgba[i + 2]) & 0xff] ^ (crc >>> 8);
      crc = table[(crc ^ rgba[i + 1]) & 0xff] ^ (crc >>> 8);
      crc = table[(crc ^ rgba[i]) & 0xff] ^ (crc >>> 8);
      crc = table[crc & 0xff] ^ (crc >>> 8);
    }
    return ((crc ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
  };
  window.testCanvasCrc = () => {
    const c = document.getElementById('screen');
    return window.testCrcOf(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  };
}
