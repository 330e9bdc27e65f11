// The page's side of the web host (web_host.cpp): the canvas that shows the device screen,
// the events that become the device's input, the clock and the motor. It decides nothing
// of the program's own: every tap, key and turn goes to the device as it came.
//
// ?clock=manual stops the real clock: the device's time then moves only through
// Tavorin.advance(ms), one millisecond at a time with the device run to idle at each, as the
// replay host's "wait" does, so a test can compare the canvas with the replay's screenshots.
'use strict';

const Tavorin = (() => {
  const params = new URLSearchParams(location.search);
  const manual = params.get('clock') === 'manual';
  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  const queue = [];
  let pasteTexts = [];
  let wake = null;         // resolves the device's pending wait
  let timer = 0;
  let waiting = false;     // the device is idle in its wait
  let idleWaiters = [];    // promises of idle()
  let manualMs = 0;
  let presented = 0;       // rectangles drawn so far, for tests and the benchmark
  let started = performance.now();

  // Event kinds shared with web_host.cpp.
  const EV = { down: 1, move: 2, up: 3, key: 4, rotate: 5, turn: 6, softkey: 7, paste: 8,
              activate: 9 };
  const VK = { back: 0x08, space: 0x20, end: 0x23, home: 0x24, left: 0x25, right: 0x27,
               del: 0x2e, minus: 0xbd, period: 0xbe };

  function push(kind, a = 0, b = 0, c = 0, d = 0) {
    queue.push([kind, a, b, c, d]);
    if (wake) {
      const w = wake;
      wake = null;
      clearTimeout(timer);
      w();
    }
  }

  function settleIdle() {
    const w = idleWaiters;
    idleWaiters = [];
    w.forEach((r) => r());
  }

  // --- what web_host.cpp calls ---
  const api = {
    nowMs: () => (manual ? manualMs : Math.floor(performance.now() - started)),
    // This machine's local time (the test clock's is the device's own).
    localTimeS: () => {
      const d = new Date();
      return Math.floor(d.getTime() / 1000) - d.getTimezoneOffset() * 60;
    },
    wait(deadlineMs) {
      if (queue.length) return Promise.resolve();
      return new Promise((resolve) => {
        waiting = true;
        wake = () => { waiting = false; resolve(); };
        settleIdle();
        // A hidden tab runs no timer of its own: the device asked for this deadline only.
        if (!manual && deadlineMs >= 0) {
          timer = setTimeout(() => { if (wake) { const w = wake; wake = null; w(); } },
                             Math.max(0, deadlineMs - api.nowMs()));
        }
      });
    },
    nextEvent: () => queue.shift(),
    takePasteText: () => pasteTexts.shift(),
    present(bytes, x, y, w, h, sw, sh) {
      if (canvas.width !== sw || canvas.height !== sh || !presented) {
        canvas.width = sw;
        canvas.height = sh;
        fit();
      }
      const img = new ImageData(new Uint8ClampedArray(bytes), w, h);
      ctx.putImageData(img, x, y);
      presented++;
      if (presented === 1) document.body.classList.add('running');
    },
    vibrate(strength, ms) {
      if (navigator.vibrate) navigator.vibrate(strength > 0 ? Math.max(1, ms) : 0);
    },
    debugLine: (line) => console.log(line),
    startRotation: () => (orientationIsLandscape() ? 90 : 0),
    ended(code) {
      document.body.classList.remove('running');
      document.body.classList.add('ended');
    },
  };

  // --- the canvas in the viewport: the largest integer scale in device pixels that fits ---
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const frame = document.getElementById('frame');
    const room = frame.getBoundingClientRect();
    const maxW = Math.max(1, room.width), maxH = Math.max(1, room.height);
    let scale = Math.min(maxW * dpr / canvas.width, maxH * dpr / canvas.height);
    if (scale >= 1) scale = Math.floor(scale);
    canvas.style.width = (canvas.width * scale / dpr) + 'px';
    canvas.style.height = (canvas.height * scale / dpr) + 'px';
  }
  window.addEventListener('resize', fit);

  // --- the stylus: pointer events, captured so a drag that leaves the canvas goes on ---
  // One finger at a time is the stylus; the layer over the canvas (access_layer.js) hands
  // its presses here too. keepDefault(e) leaves the browser's own handling of a press
  // (focusing a text input, starting a text selection) in place.
  let down = false;
  let downId = 0;
  function point(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * canvas.width / r.width),
            Math.floor((e.clientY - r.top) * canvas.height / r.height)];
  }
  function attachStylus(el, keepDefault) {
    el.addEventListener('pointerdown', (e) => {
      if (down || (e.pointerType === 'mouse' && e.button !== 0)) return;
      down = true;
      downId = e.pointerId;
      push(EV.down, ...point(e));
      if (keepDefault && keepDefault(e)) return;
      el.setPointerCapture(e.pointerId);
      e.preventDefault();
    });
  }
  attachStylus(canvas);
  window.addEventListener('pointermove', (e) => {
    if (down && e.pointerId === downId) push(EV.move, ...point(e));
  });
  const lift = (e) => {
    if (down && e.pointerId === downId) { down = false; push(EV.up, ...point(e)); }
  };
  window.addEventListener('pointerup', lift);
  window.addEventListener('pointercancel', lift);

  // --- keys, as the desktop window takes them ---
  const editKeys = { Backspace: [VK.back, 8], ArrowLeft: [VK.left, 0], ArrowRight: [VK.right, 0],
                     Home: [VK.home, 0], End: [VK.end, 0] };
  function vkForChar(c) {
    if (c >= '0' && c <= '9') return c.charCodeAt(0);
    return { '.': VK.period, '-': VK.minus, ' ': VK.space }[c] || 0;
  }
  window.addEventListener('keydown', (e) => {
    const ctrl = e.ctrlKey || e.metaKey;
    if (editKeys[e.key]) {
      push(EV.key, editKeys[e.key][0], editKeys[e.key][1], 0, 0);
    } else if (e.repeat) {
      return;
    } else if (e.key === 'F1' || e.key === 'F2') {
      push(EV.softkey, e.key === 'F1' ? 0 : 1);
    } else if (ctrl && (e.key === 'r' || e.key === 'R')) {
      push(EV.turn, e.shiftKey ? -90 : 90);
    } else if (ctrl && (e.key === 'v' || e.key === 'V')) {
      return; // the browser's paste event follows
    } else if (!ctrl && e.key.length === 1 && vkForChar(e.key)) {
      push(EV.key, vkForChar(e.key), e.key.charCodeAt(0), 0, 0);
    } else {
      return;
    }
    e.preventDefault();
  });
  // The device keeps at most the first 64 KiB of a paste's UTF-8 (plat::paste_limit_bytes),
  // which no more than as many UTF-16 units can fill: the rest of a huge clipboard is left
  // here, before it is copied into the module's memory, and never half of a surrogate pair.
  function pasteStart(text) {
    const units = 65536;
    if (text.length <= units) return text;
    const last = text.charCodeAt(units - 1);
    return text.slice(0, last >= 0xD800 && last <= 0xDBFF ? units - 1 : units);
  }
  window.addEventListener('paste', (e) => {
    const text = (e.clipboardData || window.clipboardData).getData('text');
    e.preventDefault();
    api.paste(text);
  });

  // --- the phone's orientation turns the device ---
  function orientationIsLandscape() {
    return window.matchMedia('(orientation: landscape)').matches &&
      window.matchMedia('(pointer: coarse)').matches;
  }
  window.matchMedia('(orientation: landscape)').addEventListener('change', () => {
    if (window.matchMedia('(pointer: coarse)').matches) push(EV.rotate, orientationIsLandscape() ? 90 : 0);
  });

  // --- for tests and for the page's own buttons ---
  api.paste = (text) => { pasteTexts.push(pasteStart(text)); push(EV.paste); };
  api.tap = (x, y) => { push(EV.down, x, y); push(EV.up, x, y); };
  api.softkey = (which) => push(EV.softkey, which);
  api.rotate = (degrees) => push(EV.rotate, degrees);
  api.presentedCount = () => presented;
  // Resolves once the device has handled everything queued and waits again.
  api.idle = () => (waiting && !queue.length ? Promise.resolve()
                                            : new Promise((r) => idleWaiters.push(r)));
  api.advance = async (ms) => {
    for (let i = 0; i < ms; i++) {
      manualMs++;
      await api.idle();
      if (wake) { const w = wake; wake = null; w(); }
      await api.idle();
    }
  };
  api.manual = manual;

  // --- the device's off-screen model, for the layer over the canvas (access_layer.js) ---
  // The device keeps the model only when a layer asks for it before the device starts.
  let accessSink = null;
  api.onAccess = (sink) => { accessSink = sink; };
  api.wantsAccess = () => accessSink !== null;
  api.access = (json) => { if (accessSink) accessSink(json); };
  api.activate = (id) => push(EV.activate, id);
  api.key = (vk, ch) => push(EV.key, vk, ch, 0, 0);
  api.VK = VK;
  api.vkForChar = vkForChar;
  api.attachStylus = attachStylus;
  return api;
})();

document.getElementById('restart').addEventListener('click', () => location.reload());
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js');
}
