// The device's off-screen model as a layer of the page's own elements over the canvas, for
// screen readers, the keyboard and the phone's own keyboard. Each node of the model becomes
// an element at its rectangle, scaled like the canvas and in the model's reading order: its
// text is transparent but there, readable and selectable as a document viewer's text layer;
// the soft keys and the input panel's keys are buttons; the device's entry field is a real
// text input, so that tapping it raises the phone's keyboard. The canvas keeps showing every
// pixel; the device stays the truth of every text, and the layer only follows it.
//
// Activating an element (a click that no finger made, Enter, a screen reader's action) taps
// the device at its centre. What the phone's keyboard types, deletes and pastes into the
// input goes to the device as keys and a paste. A burst of keys announces the results that
// changed, once, through a polite live region.
'use strict';

(() => {
  const canvas = document.getElementById('screen');
  const layer = document.createElement('main');
  layer.id = 'access';
  layer.setAttribute('aria-label', 'Tavorin');
  const live = document.createElement('div');
  live.id = 'announce';
  live.setAttribute('role', 'status');
  live.setAttribute('aria-live', 'polite');
  layer.appendChild(live);
  canvas.after(layer);
  canvas.setAttribute('aria-hidden', 'true');

  let nodes = [];
  let pending = null;              // the newest snapshot's JSON, not yet built
  const elements = new Map();      // node id -> element
  let field = null;                // the node shown by the text input, if any
  let scale = 1;

  // --- placing the layer over the canvas ---
  // Fractions of a CSS pixel count: the canvas is sized in device pixels.
  function place() {
    const c = canvas.getBoundingClientRect();
    const box = layer.offsetParent || document.body;
    const b = box.getBoundingClientRect();
    scale = canvas.width ? c.width / canvas.width : 1;
    Object.assign(layer.style, { left: c.left - b.left - box.clientLeft + 'px',
      top: c.top - b.top - box.clientTop + 'px', width: c.width + 'px', height: c.height + 'px' });
    for (const n of nodes) position(elements.get(n.id), n);
  }
  // A text is laid out at its own width in the page's font and stretched to the run's, so
  // that a selection covers what the canvas shows; buttons and the input are boxes.
  const measure = document.createElement('canvas').getContext('2d');
  function position(el, n) {
    const font = (n.font || n.h) * scale;
    const style = { left: n.x * scale + 'px', top: n.y * scale + 'px', width: n.w * scale + 'px',
      height: n.h * scale + 'px', lineHeight: n.h * scale + 'px' };
    // The input keeps a font of 16 CSS pixels, under which a phone zooms in on focus.
    if (el !== input) style.fontSize = font + 'px';
    if (el.tagName !== 'BUTTON' && el !== input) {
      measure.font = font + 'px sans-serif';
      const natural = measure.measureText(n.name).width;
      if (natural > 0) {
        style.width = natural + 'px';
        style.transform = `scaleX(${(n.w * scale) / natural})`;
      } else {
        style.transform = '';
      }
    }
    Object.assign(el.style, style);
  }
  new ResizeObserver(place).observe(canvas);
  window.addEventListener('resize', place);

  // --- the elements of each kind ---
  const input = document.createElement('input');
  input.type = 'text';
  input.inputMode = 'decimal';
  input.autocomplete = 'off';
  input.spellcheck = false;
  input.setAttribute('autocorrect', 'off');
  input.setAttribute('autocapitalize', 'off');
  input.className = 'node field';

  function create(n) {
    let el;
    switch (n.role) {
      case 'text_field': return input;
      case 'button':
        el = document.createElement('button');
        el.type = 'button';
        break;
      case 'title':
        el = document.createElement('h1');
        el.tabIndex = 0;
        break;
      case 'clock':
        el = document.createElement('span');
        el.setAttribute('role', 'timer');
        break;
      default:
        el = document.createElement('span');
        el.tabIndex = 0;
    }
    el.className = 'node ' + n.role;
    el.dataset.id = n.id;
    return el;
  }

  function update(n, old) {
    const el = elements.get(n.id);
    if (n.role === 'text_field') {
      field = n;
      input.dataset.id = n.id;
      if (input.value !== n.name) input.value = n.name;
      mirrorSelection();
    } else if (!old || old.name !== n.name) {
      el.textContent = n.name;
    }
    if (!old || old.name !== n.name || old.x !== n.x || old.y !== n.y || old.w !== n.w ||
        old.h !== n.h || old.font !== n.font) position(el, n);
  }

  // The input's caret and selection are the device field's while it has the focus (some
  // engines focus an input whose selection is set).
  function mirrorSelection() {
    if (!field || document.activeElement !== input) return;
    const start = Math.min(field.selStart, field.selEnd), end = Math.max(field.selStart, field.selEnd);
    if (input.selectionStart !== start || input.selectionEnd !== end) {
      try { input.setSelectionRange(start, end); } catch (e) { /* not shown yet */ }
    }
  }
  input.addEventListener('focus', mirrorSelection);
  document.addEventListener('selectionchange', () => {
    if (document.activeElement === input) mirrorSelection();
  });

  // Builds the newest snapshot: elements updated in place by id, in reading order.
  function build() {
    if (pending === null) return;
    const next = JSON.parse(pending);
    pending = null;
    const before = new Map(nodes.map((n) => [n.id, n]));
    const seen = new Set(), shown = new Set();
    field = null;
    let prev = null;
    for (const n of next) {
      seen.add(n.id);
      let el = elements.get(n.id);
      if (!el) {
        el = create(n);
        elements.set(n.id, el);
      }
      let at = prev ? prev.nextSibling : layer.firstChild;
      if (at !== el && el.isConnected && el.contains(document.activeElement)) {
        // Moving the focused element would take its focus away: those before it move on.
        while (at !== el) {
          const after = at.nextSibling;
          layer.appendChild(at);
          at = after;
        }
      } else if (at !== el) {
        layer.insertBefore(el, at);
      }
      prev = el;
      shown.add(el);
      update(n, before.get(n.id));
    }
    for (const [id, el] of elements) {
      if (seen.has(id)) continue;
      elements.delete(id);
      // The one text input stays when the field comes back under another id (turned).
      if (shown.has(el)) continue;
      if (el === document.activeElement) keepFocus();
      el.remove();
    }
    if (layer.lastChild !== live) layer.appendChild(live);
    nodes = next;
    labelField();
    if (burst) announceLater();
  }

  // The input is named by the texts on its line (the unit it is typed in), else plainly.
  function labelField() {
    if (!field) return;
    const beside = nodes.filter((n) => n.role === 'text' && sameLine(n, field));
    const ids = beside.map((n) => elements.get(n.id).id || (elements.get(n.id).id = 'node-' + n.id));
    const by = ids.join(' ');
    if (by === (input.getAttribute('aria-labelledby') || '') && (by || input.hasAttribute('aria-label'))) return;
    if (by) {
      input.setAttribute('aria-labelledby', by);
      input.removeAttribute('aria-label');
    } else {
      input.removeAttribute('aria-labelledby');
      input.setAttribute('aria-label', 'Value');
    }
  }
  // Two nodes share a line when each one's vertical middle lies within the other's height.
  const middleIn = (a, b) => a.y + a.h / 2 >= b.y && a.y + a.h / 2 < b.y + b.h;
  const sameLine = (a, b) => middleIn(a, b) && middleIn(b, a);

  // A focused element that leaves the screen hands the focus to the layer, not to the page's
  // body, so that Tab goes on from where it was.
  function keepFocus() {
    layer.tabIndex = -1;
    layer.focus({ preventScroll: true });
  }

  Tavorin.onAccess((json) => {
    const first = pending === null;
    pending = json;
    // Built once the device's present returns, with the newest snapshot of the frame.
    if (first) queueMicrotask(build);
  });

  // --- activation: a tap at the node's centre, made by the device ---
  // A press that a finger, a pen or the mouse made has already gone to the device as it was;
  // the click that follows it taps nothing more. Enter, a screen reader's action and a
  // script's click() come with no pointer (and a count of 0 where the click has no type).
  Tavorin.attachStylus(layer, (e) =>
    // The text input takes its own focus (the phone's keyboard); text can be selected.
    e.target === input || (e.pointerType === 'mouse' && e.target.tagName === 'SPAN'));
  const madeByPointer = (e) => (e.pointerType !== undefined ? e.pointerType !== '' : e.detail > 0);
  function activate(el) {
    const n = nodes.find((m) => String(m.id) === el.dataset.id);
    if (n) Tavorin.activate(n.id);
  }
  layer.addEventListener('click', (e) => {
    if (madeByPointer(e)) return;
    const el = e.target.closest('.node');
    if (el && el !== input) activate(el);
  });
  layer.addEventListener('keydown', (e) => {
    // Enter on a text taps it; a button makes its own click, and the input is typed into.
    if (e.key !== 'Enter' || e.target.tagName === 'BUTTON' || e.target === input) return;
    const el = e.target.closest('.node');
    if (!el) return;
    activate(el);
    e.preventDefault();
    e.stopPropagation();
  });

  // --- the phone's keyboard: what it would change in the input goes to the device ---
  // A hardware key reaches the device through host.js's keydown, which cancels it, so
  // only what the browser would write into the input itself arrives here.
  function typeText(text) {
    for (const c of text) Tavorin.key(Tavorin.vkForChar(c), c.charCodeAt(0));
  }
  input.addEventListener('beforeinput', (e) => {
    if (e.isComposing) return; // the composition's end brings the text
    const data = e.data || (e.dataTransfer && e.dataTransfer.getData('text/plain')) || '';
    switch (e.inputType) {
      case 'insertText': typeText(data); break;
      case 'insertReplacementText':
      case 'insertFromPaste':
      case 'insertFromDrop': Tavorin.paste(data); break;
      case 'deleteContentBackward':
      case 'deleteWordBackward':
      case 'deleteSoftLineBackward':
        Tavorin.key(Tavorin.VK.back, 8);
        break;
      case 'deleteContentForward':
      case 'deleteWordForward':
      case 'deleteSoftLineForward':
        Tavorin.key(Tavorin.VK.del, 0);
        break;
      default: break;
    }
    startBurst();
    e.preventDefault();
  });
  input.addEventListener('compositionend', (e) => {
    if (e.data) typeText(e.data);
    startBurst();
  });
  // Whatever the browser wrote all the same (a composition) gives way to the device's text.
  input.addEventListener('input', () => {
    if (field && input.value !== field.name) input.value = field.name;
    mirrorSelection();
  });

  // --- the results, announced once a burst of keys has settled ---
  const settleMs = 700;
  let burst = null;     // the nodes' texts when the burst began
  let timer = 0;
  function startBurst() {
    if (!burst) burst = new Map(nodes.map((n) => [n.id, n.name]));
    announceLater();
  }
  window.addEventListener('keydown', (e) => {
    if (e.key.length === 1 || e.key === 'Backspace') startBurst();
  }, true);
  window.addEventListener('paste', startBurst, true);
  function announceLater() {
    clearTimeout(timer);
    timer = setTimeout(announce, settleMs);
  }
  // The lines whose texts changed, each said as its texts left to right.
  function announce() {
    const was = burst;
    burst = null;
    if (!was) return;
    const lines = [];
    let line = null;
    for (const n of nodes) {
      if (n.role !== 'text') continue;
      if (!line || !sameLine(n, line.first)) {
        line = { first: n, texts: [], changed: false };
        lines.push(line);
      }
      line.texts.push(n.name);
      if (was.get(n.id) !== n.name) line.changed = true;
    }
    const said = lines.filter((l) => l.changed).map((l) => l.texts.join(' ')).join(', ');
    if (said) live.textContent = said;
  }

  // The snapshot the layer shows now, for tests.
  Tavorin.accessNodes = () => nodes;
})();
