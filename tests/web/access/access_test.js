#!/usr/bin/env node
// The page as assistive technology and the phone's own keyboard meet it, in Chromium with a
// phone's touch screen:
//  - a screen reader's walk that reads and acts through the accessibility tree alone: the
//    category "Length" opened, "Weight" chosen, 12.5 typed into the text field, the kilogram
//    result read and announced once;
//  - every way of activating a key of the layer (a finger, the mouse, a screen reader's
//    action, Enter) taps the device exactly once;
//  - a finger's tap on the device's field focuses the page's text input, whose value and
//    selection follow the device's field through what the phone's keyboard sends;
//  - Tab walks the layer in the device's reading order; every element lies over its text;
//  - axe-core finds no violation, in portrait and in landscape with a dropdown open;
//  - the page lets a phone zoom it and has a description; the installed app turns with the
//    phone, and its maskable icons fill their square with the motif inside the safe circle.
//
//   access_test.js SITE_DIR WORK_DIR
//
// Needs Chromium (PATH or $TAVORIN_CHROMIUM), playwright-core (tests/web/browser) and
// axe-core (npm ci here); without them it says so and exits 77 (skipped).
'use strict';
const fs = require('fs');
const path = require('path');
const { serve } = require('../../../tools/web/serve.js');
const { findChromium, chromiumArgs } = require('../find_chromium.js');

const [site, work] = process.argv.slice(2).map((p) => path.resolve(p));
const SKIP = 77;

let playwright, axeSource;
try {
  playwright = require('../browser/node_modules/playwright-core');
  axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
} catch (e) {
  console.log('playwright-core or axe-core is not installed (npm ci in tests/web/browser and ' +
    'tests/web/access): skipped');
  process.exit(SKIP);
}
const chromiumPath = findChromium();
if (!chromiumPath) {
  console.log('no Chromium on PATH or in TAVORIN_CHROMIUM: skipped');
  process.exit(SKIP);
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures++;
}

// The accessibility tree as a screen reader reads it, through the DevTools protocol.
class Reader {
  constructor(page, cdp) { this.page = page; this.cdp = cdp; }

  // Every node that is not ignored, in document order.
  async read() {
    const { nodes } = await this.cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const out = [];
    const walk = (n) => {
      if (!n) return;
      if (!n.ignored) out.push(n);
      for (const c of n.childIds || []) walk(byId.get(c));
    };
    walk(nodes.find((n) => !n.parentId));
    this.byId = byId;
    return out;
  }
  static role(n) { return n.role ? n.role.value : ''; }
  static name(n) { return n.name ? n.name.value : ''; }
  static prop(n, key) {
    const p = (n.properties || []).find((q) => q.name === key);
    return p ? p.value.value : undefined;
  }
  // The texts in reading order.
  async texts() {
    return (await this.read()).filter((n) => Reader.role(n) === 'StaticText').map(Reader.name);
  }
  // The node a screen reader lands on for a text: the text itself or the nearest focusable
  // node around it.
  async find(name, role) {
    const all = await this.read();
    const hit = all.find((n) => Reader.name(n) === name && (!role || Reader.role(n) === role));
    if (!hit) throw new Error(`nothing named "${name}" in the accessibility tree`);
    let n = hit;
    while (n && !Reader.prop(n, 'focusable')) n = this.byId.get(n.parentId);
    return n || hit;
  }
  async byRole(role) {
    const n = (await this.read()).find((m) => Reader.role(m) === role);
    if (!n) throw new Error(`no ${role} in the accessibility tree`);
    return n;
  }
  async focused() {
    return (await this.read()).find((n) => Reader.prop(n, 'focused') && Reader.role(n) !== 'RootWebArea');
  }
  // What a focused node says: its name, else its texts.
  says(n) {
    if (Reader.name(n)) return Reader.name(n);
    const parts = [];
    const walk = (m) => {
      if (Reader.role(m) === 'StaticText') parts.push(Reader.name(m));
      for (const c of m.childIds || []) walk(this.byId.get(c));
    };
    walk(n);
    return parts.join(' ');
  }
  async focus(n) { await this.cdp.send('DOM.focus', { backendNodeId: n.backendDOMNodeId }); }
  // The node's default action, as a screen reader's double tap asks for it.
  async press(n) {
    const { object } = await this.cdp.send('DOM.resolveNode', { backendNodeId: n.backendDOMNodeId });
    await this.cdp.send('Runtime.callFunctionOn', { objectId: object.objectId,
      functionDeclaration: 'function () { this.click(); }' });
  }
  // The middle of the node's box, in the page's coordinates.
  async centre(n) {
    const { model } = await this.cdp.send('DOM.getBoxModel', { backendNodeId: n.backendDOMNodeId });
    const q = model.content;
    return [(q[0] + q[4]) / 2, (q[1] + q[5]) / 2];
  }
}

async function main() {
  fs.mkdirSync(work, { recursive: true });
  const server = await serve(site);
  const url = `http://localhost:${server.address().port}/?clock=manual`;
  const browser = await playwright.chromium.launch({ executablePath: chromiumPath, args: chromiumArgs });
  const context = await browser.newContext({ viewport: { width: 360, height: 640 },
    deviceScaleFactor: 3, hasTouch: true, isMobile: true, serviceWorkers: 'block' });
  try {
    const page = await context.newPage();
    page.on('pageerror', (e) => check(false, 'the page raised ' + e.message));
    const cdp = await context.newCDPSession(page);
    const reader = new Reader(page, cdp);
    const idle = () => page.evaluate(() => Tavorin.idle());
    // Lets the device's animations (a dropdown opening) run their course.
    const settle = () => page.evaluate(() => Tavorin.advance(500));
    const start = async () => {
      await page.goto(url);
      await page.waitForFunction(() => document.body.classList.contains('running'), null,
        { timeout: 20000 });
      await idle();
    };
    const tapAt = async ([x, y]) => {
      for (const type of ['touchStart', 'touchEnd']) {
        await cdp.send('Input.dispatchTouchEvent', { type,
          touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
      }
      await idle();
    };
    const fieldValue = async () => (await reader.byRole('textbox')).value?.value ?? '';
    const shot = (name) => page.screenshot({ path: path.join(work, name) });

    // --- the walk ---
    await start();
    const before = await reader.texts();
    check(before.includes('Length'), `the page reads the category (${before.slice(0, 6).join(', ')} ...)`);
    await reader.focus(await reader.find('Length'));
    await page.keyboard.press('Enter');
    await idle();
    await settle();
    const open = await reader.texts();
    check(open.includes('Weight'), 'Enter on "Length" opens the category list');
    await reader.press(await reader.find('Weight'));
    await idle();
    await settle();
    // The chosen category hid the field, which lost the focus: a finger taps it again.
    const field = await reader.byRole('textbox');
    await tapAt(await reader.centre(field));
    // The phone's keyboard types into the input as text, with no key codes.
    for (const c of '12.5') {
      await cdp.send('Input.insertText', { text: c });
      await idle();
    }
    const after = await reader.texts();
    const kg = after.findIndex((t, i) => t === 'kg' && /^[0-9]/.test(after[i - 1] || ''));
    check(kg > 0 && after[kg - 1] === '0.0000125',
      `12.5 mg reads as "${kg > 0 ? after[kg - 1] : '(no kilogram result)'} kg"`);
    check(await fieldValue() === '12.5', `the text field reads "${await fieldValue()}"`);
    // The burst of keys is announced once it has settled, politely.
    let announced = '';
    for (let i = 0; i < 40 && !announced; i++) {
      await page.waitForTimeout(100);
      const status = (await reader.read()).find((n) => Reader.role(n) === 'status');
      announced = status ? reader.says(status) : '';
    }
    check(/0\.0000125 kg/.test(announced) && !/0\.0000125 kg.*0\.0000125 kg/.test(announced),
      `the results are announced once: "${announced.slice(0, 60)}..."`);
    await shot('walk.png');
    // A result can be selected as text (a double click on it) and copied.
    const [rx, ry] = await reader.centre(await reader.find('0.0000125'));
    await page.mouse.dblclick(rx, ry);
    await idle();
    const selected = await page.evaluate(() => String(window.getSelection()));
    check(selected.trim() === '0.0000125', `a double click selects the result ("${selected}")`);

    // --- one activation, one tap ---
    await start();
    const digitsTyped = async () => (await fieldValue()).length;
    const ways = [
      ['a finger', async (n) => tapAt(await reader.centre(n))],
      ['the mouse', async (n) => { const [x, y] = await reader.centre(n); await page.mouse.click(x, y); await idle(); }],
      ["a screen reader's action", async (n) => { await reader.press(n); await idle(); }],
      ['Enter on the focused key', async (n) => { await reader.focus(n); await page.keyboard.press('Enter'); await idle(); }],
    ];
    for (const [way, activate] of ways) {
      const was = await digitsTyped();
      await activate(await reader.find('5', 'button'));
      await page.waitForTimeout(50);
      await idle();
      check(await digitsTyped() === was + 1, `${way} on the key "5" types one digit (${was} -> ${await digitsTyped()})`);
    }

    // --- the field and the phone's keyboard ---
    await start();
    await tapAt(await reader.centre(await reader.byRole('textbox')));
    const focusedNode = await reader.focused();
    check(focusedNode && Reader.role(focusedNode) === 'textbox', 'a tap on the field focuses the text input');
    await shot('field-focused.png');
    const state = () => page.evaluate(() => {
      const i = document.activeElement;
      const f = Tavorin.accessNodes().find((n) => n.role === 'text_field');
      return { value: i.value, start: i.selectionStart, end: i.selectionEnd, device: f.name,
        devStart: f.selStart, devEnd: f.selEnd };
    });
    const inputEvent = (inputType, data) => page.evaluate(([inputType, data]) => {
      const i = document.activeElement;
      const dataTransfer = data !== null && inputType === 'insertFromPaste' ? new DataTransfer() : null;
      if (dataTransfer) dataTransfer.setData('text/plain', data);
      i.dispatchEvent(new InputEvent('beforeinput', { inputType, data: dataTransfer ? null : data,
        dataTransfer, cancelable: true, bubbles: true }));
    }, [inputType, data]);
    const edits = [
      ['the keyboard types 12.5', () => cdp.send('Input.insertText', { text: '12.5' }), '12.5', 4],
      ['two hardware arrows left', async () => { await page.keyboard.press('ArrowLeft'); await page.keyboard.press('ArrowLeft'); }, '12.5', 2],
      ['the keyboard types 3 at the caret', () => cdp.send('Input.insertText', { text: '3' }), '123.5', 3],
      ['its backspace', () => inputEvent('deleteContentBackward', null), '12.5', 2],
      ['its forward delete', () => inputEvent('deleteContentForward', null), '125', 2],
      ['its paste', () => inputEvent('insertFromPaste', '7'), '1275', 3],
      ['the device keypad types 0', async () => reader.press(await reader.find('0', 'button')), '12705', 4],
      ['a hardware key types 9', () => page.keyboard.type('9'), '127095', 5],
    ];
    for (const [what, act, value, caret] of edits) {
      await act();
      await idle();
      const s = await state();
      check(s.device === value && s.value === value && s.start === caret && s.end === caret &&
        s.devStart === caret, `${what}: the device reads "${s.device}" (caret ${s.devStart}), ` +
        `the input "${s.value}" (${s.start}..${s.end})`);
    }

    // Turning the phone keeps the input, its focus and the device's text in it.
    for (const [where, viewport] of [['landscape', { width: 640, height: 360 }], ['portrait', { width: 360, height: 640 }]]) {
      await page.setViewportSize(viewport);
      await page.waitForFunction((wide) => {
        const c = document.getElementById('screen');
        return (c.width > c.height) === wide;
      }, viewport.width > viewport.height, { timeout: 5000 });
      await idle();
      const f = await reader.focused();
      const s = await state();
      check(f && Reader.role(f) === 'textbox' && (f.value || {}).value === '127095' && s.device === '127095',
        `turned to ${where}, the focused input still reads "${f && (f.value || {}).value}" ` +
        `(focused: ${f ? Reader.role(f) + ' ' + reader.says(f) : 'nothing'}; device "${s.device}")`);
    }

    // Each orientation, with the dropdown that names itself there (in landscape the category
    // button shows an icon alone).
    const orientations = [
      { where: 'portrait', viewport: { width: 360, height: 640 }, dropdown: 'Length' },
      { where: 'landscape', viewport: { width: 640, height: 360 }, dropdown: 'mm' },
    ];
    const toggle = async (name) => {
      await reader.press(await reader.find(name));
      await idle();
      await settle();
    };

    // --- Tab in reading order, each element over its text ---
    for (const { where, viewport, dropdown } of orientations) {
      await page.setViewportSize(viewport);
      await start();
      // The dropdown opened and closed again puts new elements among the old ones.
      await toggle(dropdown);
      await toggle(dropdown);
      const misplaced = await page.evaluate(() => {
        const c = document.getElementById('screen').getBoundingClientRect();
        const k = c.width / document.getElementById('screen').width;
        return [...document.querySelectorAll('#access .node')].filter((el) => {
          const n = Tavorin.accessNodes().find((m) => String(m.id) === el.dataset.id);
          const r = el.getBoundingClientRect();
          return Math.abs(r.left - (c.left + n.x * k)) > 0.5 || Math.abs(r.top - (c.top + n.y * k)) > 0.5 ||
            Math.abs(r.width - n.w * k) > 0.5 || Math.abs(r.height - n.h * k) > 0.5;
        }).map((el) => el.textContent || el.value);
      });
      check(misplaced.length === 0, `${where}: every element lies over its text (${misplaced.join(', ') || 'all do'})`);
      const expected = await page.evaluate(() => Tavorin.accessNodes()
        .filter((n) => n.role !== 'clock').map((n) => (n.role === 'text_field' ? '(field)' : n.name)));
      const walked = [];
      await page.evaluate(() => document.activeElement && document.activeElement.blur());
      for (let i = 0; i < expected.length; i++) {
        await page.keyboard.press('Tab');
        const f = await reader.focused();
        walked.push(!f ? '(none)' : Reader.role(f) === 'textbox' ? '(field)' : reader.says(f));
      }
      check(walked.join('|') === expected.join('|'),
        `${where}: Tab walks the reading order (${walked.slice(0, 8).join(', ')} ...)`);
    }

    // --- axe-core ---
    const axe = async (where) => {
      await page.addScriptTag({ content: axeSource });
      const result = await page.evaluate(() => axe.run(document));
      for (const v of result.violations) {
        console.log(`  ${v.id}: ${v.help} at ${v.nodes.map((n) => n.target.join(' ')).join('; ')}`);
      }
      check(result.violations.length === 0, `axe-core finds no violation ${where} ` +
        `(${result.passes.length} rules pass)`);
    };
    for (const { where, viewport, dropdown } of orientations) {
      await page.setViewportSize(viewport);
      await start();
      await axe('in ' + where);
      await toggle(dropdown);
      await axe(`in ${where} with the list of "${dropdown}" open`);
      await shot(`dropdown-${where}.png`);
    }

    // --- what a phone installs and zooms ---
    const head = await page.evaluate(() => [
      document.querySelector('meta[name=viewport]').content,
      (document.querySelector('meta[name=description]') || {}).content || '']);
    check(!/user-scalable\s*=\s*no|maximum-scale\s*=\s*1(\.0*)?\b/.test(head[0]),
      `the viewport lets the phone zoom ("${head[0]}")`);
    check(head[1].length > 0, 'the page has a description');
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    check(manifest.orientation === 'any', `the installed app turns with the phone (${manifest.orientation})`);
    const maskable = manifest.icons.filter((i) => (i.purpose || '').split(' ').includes('maskable'));
    check(maskable.length > 0, 'the manifest has a maskable icon');
    for (const icon of maskable) {
      const png = fs.readFileSync(path.join(site, icon.src)).toString('base64');
      // Every pixel opaque; the motif's white only within the circle of 0.4 of the size.
      const r = await page.evaluate(async (png) => {
        const bmp = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob());
        const c = new OffscreenCanvas(bmp.width, bmp.height).getContext('2d');
        c.drawImage(bmp, 0, 0);
        const d = c.getImageData(0, 0, bmp.width, bmp.height).data;
        let clear = 0, outside = 0, white = 0;
        const mid = bmp.width / 2, safe = 0.4 * bmp.width;
        for (let y = 0; y < bmp.height; y++) {
          for (let x = 0; x < bmp.width; x++) {
            const i = (y * bmp.width + x) * 4;
            if (d[i + 3] !== 255) clear++;
            if (d[i] > 200 && d[i + 1] > 200 && d[i + 2] > 200) {
              white++;
              if (Math.hypot(x + 0.5 - mid, y + 0.5 - mid) > safe) outside++;
            }
          }
        }
        return { size: bmp.width, clear, outside, white };
      }, png);
      check(`${r.size}x${r.size}` === icon.sizes && r.clear === 0 && r.white > 0 && r.outside === 0,
        `${icon.src}: ${r.size}x${r.size}, ${r.clear} pixels not opaque, ` +
        `${r.outside} of the motif's ${r.white} outside the safe circle`);
    }
  } finally {
    await browser.close();
    server.close();
  }
  if (failures) {
    console.log(`${failures} failures`);
    process.exit(1);
  }
}

main().catch((e) => { console.log(e.stack || String(e)); process.exit(1); });
