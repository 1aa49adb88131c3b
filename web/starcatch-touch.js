// Touch controls, on touch screens only: a direction pad and the game's buttons, around the
// field or over its corners. They press the game's keys as key events, so they take the
// keyboard's own way into the game (each action's first key as the player's settings bind it);
// each finger holds its own keys, so one can steer while another presses a button.
'use strict';
window.starcatchTouch = function (canvas) {
  const keyCodes = window.starcatchKeyCodes;
  const touch = document.getElementById('touch');
  const held = new Map(); // key name -> how many fingers hold it
  // Action -> the key its controls press: the page's defaults until the game says otherwise.
  const keyOf = new Map([...touch.querySelectorAll('[data-action]')].map((b) => [b.dataset.action, b.dataset.key]));
  const keyFor = (action) => keyOf.get(action);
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
  function release() {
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
    if (angle > -67.5 && angle < 67.5) keys.add(keyFor('Right'));
    if (angle > 112.5 || angle < -112.5) keys.add(keyFor('Left'));
    if (angle > 22.5 && angle < 157.5) keys.add(keyFor('Down'));
    if (angle < -22.5 && angle > -157.5) keys.add(keyFor('Up'));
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
  const buttons = document.querySelectorAll('#keys button');
  for (const b of buttons) {
    b.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      b.setPointerCapture?.(e.pointerId);
      hold(e.pointerId, new Set([b.dataset.key]));
    });
  }
  for (const el of [pad, ...buttons]) {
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
  // The controls show on the first touch where the screen did not say it has one.
  window.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch' && !document.body.classList.contains('touch')) {
      document.body.classList.add('touch');
      window.starcatchFit();
    }
  }, true);
  document.addEventListener('visibilitychange', () => { if (document.hidden) release(); });
  window.addEventListener('blur', release);

  // The game's actions with their keys as the player's settings have them: the controls press
  // those, and their labels and the page's key help say them.
  const arrows = { Up: '↑', Down: '↓', Left: '←', Right: '→' };
  const keyLabel = (name) => arrows[name] || name.replace(/^KP/, 'keypad ');
  const labelOf = new Map([...touch.querySelectorAll('[data-action]')]
    .map((b) => [b, b.getAttribute('aria-label').replace(/ \(.*\)$/, '')]));
  const help = document.getElementById('keys-help');
  const defaultHelp = help ? help.textContent : '';
  function setKeys(actions) {
    release();
    for (const a of actions) {
      const key = a.keys.find((k) => keyCodes[k]);
      if (key) keyOf.set(a.action, key);
    }
    for (const [b, label] of labelOf) {
      b.dataset.key = keyFor(b.dataset.action);
      b.setAttribute('aria-label', `${label} (${keyLabel(b.dataset.key)})`);
    }
    if (!help) return;
    help.textContent = actions.some((a) => a.bound)
      ? actions.map((a) => `${a.keys.map(keyLabel).join(' or ')}: ${a.help}.`).join(' ') +
        ' P: pause. A gamepad works too.'
      : defaultHelp;
    window.starcatchKeysShown = actions;
  }
  return { release, setKeys };
};
