// Run in the page before its first paint: the field takes its size and place at once, so
// nothing moves while the game loads. Also the key codes the page's scripts share.
'use strict';
// Key name -> KeyboardEvent.code of every key the page knows, filled in by the build from the
// kit's one key table (platform/input/CKeys.cpp), which the browser host reads too.
window.starcatchKeyCodes = @KEYS@;
(function () {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  // Room under the field for the touch controls, where the field leaves it (portrait).
  const touchRoom = 170;
  // The largest whole scale of 2 or more, in CSS pixels, sharp; where none fits, or where the
  // player's settings say so (window.starcatchScaleRule "aspect"), as large as the room allows
  // with the game's 4:3 aspect.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    stage.classList.remove('touch-below');
    const w = stage.clientWidth;
    let h = stage.clientHeight;
    if (document.body.classList.contains('touch') && h - touchRoom >= Math.min(w * 0.75, 480)) {
      h -= touchRoom;
      stage.classList.add('touch-below');
    }
    const whole = Math.floor(Math.min(w / 640, h / 480));
    const aspect = window.starcatchScaleRule === 'aspect';
    const scale = whole >= 2 && !aspect ? whole : Math.min(w / 640, h / 480);
    canvas.style.width = 640 * scale + 'px';
    canvas.style.height = 480 * scale + 'px';
    // Upscaled, each game pixel stays a block; scaled down, the pixels are averaged.
    canvas.style.imageRendering = scale * ratio >= 1 ? 'pixelated' : 'auto';
    window.starcatchScale = scale;
  }
  if (window.matchMedia && matchMedia('(any-pointer: coarse)').matches) document.body.classList.add('touch');
  window.starcatchFit = fit;
  fit();
})();
