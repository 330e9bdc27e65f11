#!/usr/bin/env node
// Drives the real page in one browser engine with real touches (or clicks) and keys through a
// replay script, and compares the canvas with tavorin-replay's screenshots of the same
// script, pixel for pixel, on the page's test clock (?clock=manual). Then Exit and "Start it
// again" (a new device), and a reload with the server gone, which the service worker must
// serve.
//
//   browser_test.js ENGINE SITE_DIR TAVORIN_REPLAY WORK_DIR
//
// ENGINE names an adapter in engines/ (chromium, firefox, webkit): the steps and the
// comparisons are here, once; an adapter only says how its engine presses, types, pastes,
// resizes and runs a script in the page. An engine this machine cannot run (no browser, no
// driver, no npm package) makes the test say why and exit 77 (skipped).
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { serve } = require('../../../tools/web/serve.js');
const { Skip } = require('./engines/support.js');

const SKIP = 77;
const engines = ['chromium', 'firefox', 'webkit'];

// The commands of a replay script, tokenised as the replay host does (blanks, quotes).
function parse(file) {
  const out = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const tokens = [];
    let i = 0;
    while (i < line.length) {
      if (line[i] === ' ' || line[i] === '\t') { i++; continue; }
      if (line[i] === '#') break;
      let t = '';
      if (line[i] === '"') {
        i++;
        while (i < line.length && line[i] !== '"') {
          if (line[i] === '\\' && i + 1 < line.length) i++;
          t += line[i++];
        }
        i++;
      } else {
        while (i < line.length && line[i] !== ' ' && line[i] !== '\t') t += line[i++];
      }
      tokens.push(t);
    }
    if (tokens.length) out.push(tokens);
  }
  return out;
}

function referenceShots(replay, script, dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  execFileSync(replay, [path.resolve(script)], { cwd: dir, stdio: ['ignore', 'ignore', 'inherit'] });
}

// The script's key names as the page's keydown sees them (KeyboardEvent.key).
const keyNames = { backspace: 'Backspace', space: ' ', left: 'ArrowLeft', right: 'ArrowRight',
  home: 'Home', end: 'End' };

// Runs in the page: the canvas against a PNG (base64), '' when every pixel is the same.
async function canvasDiff(png) {
  const blob = await (await fetch('data:image/png;base64,' + png)).blob();
  const bmp = await createImageBitmap(blob, { colorSpaceConversion: 'none',
    premultiplyAlpha: 'none' });
  const c = document.getElementById('screen');
  if (bmp.width !== c.width || bmp.height !== c.height)
    return `size ${c.width}x${c.height}, expected ${bmp.width}x${bmp.height}`;
  const refCanvas = document.createElement('canvas');
  refCanvas.width = bmp.width;
  refCanvas.height = bmp.height;
  const ref = refCanvas.getContext('2d');
  ref.drawImage(bmp, 0, 0);
  const a = ref.getImageData(0, 0, bmp.width, bmp.height).data;
  const b = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let n = 0, first = -1;
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      if (first < 0) first = i / 4;
      n++;
    }
  }
  return n ? `${n} pixels differ, the first at (${first % c.width}, ${Math.floor(first / c.width)})` : '';
}

// Runs in the page: device pixel [x, y] as a whole point of the viewport that falls on that
// pixel (the one nearest its centre), as every engine's pointer takes whole points.
function devicePoint([x, y]) {
  const c = document.getElementById('screen');
  const r = c.getBoundingClientRect();
  const axis = (v, lo, size, n) => {
    const centre = Math.round(lo + (v + 0.5) * size / n);
    for (const p of [centre, centre - 1, centre + 1])
      if (Math.floor((p - lo) * n / size) === v) return p;
    return centre;
  };
  return [axis(x, r.left, r.width, c.width), axis(y, r.top, r.height, c.height)];
}

async function main() {
  const [engine, ...dirs] = process.argv.slice(2);
  if (!engines.includes(engine) || dirs.length !== 3) {
    console.log(`usage: browser_test.js ${engines.join('|')} SITE_DIR TAVORIN_REPLAY WORK_DIR`);
    process.exit(2);
  }
  const [site, replay, work] = dirs.map((p) => path.resolve(p));
  fs.mkdirSync(work, { recursive: true });
  const steps = path.join(__dirname, 'steps.replay');
  const restart = path.join(__dirname, 'restart.replay');
  referenceShots(replay, steps, path.join(work, 'replay-steps'));
  referenceShots(replay, restart, path.join(work, 'replay-restart'));

  const began = Date.now();
  const browser = await require(`./engines/${engine}.js`).launch({ work,
    viewport: { width: 360, height: 640 } });
  console.log(`${browser.name} started in ${Date.now() - began} ms`);
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/?clock=manual`;
  let failures = 0;
  const fail = (what) => { console.log(what); failures++; };
  try {
    const evaluate = browser.evaluate;
    const idle = () => evaluate(() => Tavorin.idle());
    // Polls FN in the page until it is true; a page being replaced by a navigation answers
    // with an error, which is polled past.
    const waitFor = async (fn, arg, what, ms = 20000) => {
      const end = Date.now() + ms;
      let why = '';
      for (;;) {
        try {
          if (await evaluate(fn, arg)) return;
        } catch (e) {
          why = `: ${e.message.split('\n')[0]}`;
        }
        if (Date.now() > end) throw new Error(`${browser.name}: timed out waiting for ${what}${why}`);
        await new Promise((r) => setTimeout(r, 20));
      }
    };
    let navigated = 0;
    const started = async () => {
      await waitFor(() => document.body.classList.contains('running'), null, 'the first frame');
      console.log(`the first frame ${Date.now() - navigated} ms after the navigation`);
      await idle();
    };
    let lastPoint = [-1, -1];
    const pointer = async (kind, x, y) => {
      lastPoint = [x, y];
      const [px, py] = await evaluate(devicePoint, [x, y]);
      await browser.pointer(kind, px, py);
      await idle();
    };
    // The script's "up" repeats the last point; a lift elsewhere is a move there first.
    const up = async (x, y) => {
      if (x !== lastPoint[0] || y !== lastPoint[1]) await pointer('move', x, y);
      await pointer('up', x, y);
    };

    async function compare(file) {
      const diff = await evaluate(canvasDiff, fs.readFileSync(file).toString('base64'));
      if (diff) {
        fail(`${path.basename(file)}: ${diff}`);
        await browser.screenshot(path.join(work, 'page-' + path.basename(file)));
      } else {
        console.log(`${path.basename(file)}: the same pixels`);
      }
    }

    let coarse = true;
    async function rotate(degrees) {
      const landscape = degrees === 90 || degrees === 270;
      await browser.setViewport(landscape ? { width: 640, height: 360 } : { width: 360, height: 640 });
      // An engine that cannot report a coarse pointer does not turn the device from the
      // viewport's orientation, as a desktop browser does not: the page is turned as the
      // phone's turn would, through its test hook.
      if (!coarse) await evaluate((d) => Tavorin.rotate(d), degrees);
      await waitFor((l) => {
        const c = document.getElementById('screen');
        return (c.width > c.height) === l;
      }, landscape, `the turn to ${degrees}`, 5000);
      await idle();
    }

    async function run(script, shots) {
      for (const [cmd, ...a] of parse(script)) {
        const n = a.map(Number);
        switch (cmd) {
          case 'start': await started(); break;
          case 'tap': await pointer('down', n[0], n[1]); await up(n[0], n[1]); break;
          case 'down': await pointer('down', n[0], n[1]); break;
          case 'move': await pointer('move', n[0], n[1]); break;
          case 'up': await up(n[0], n[1]); break;
          case 'drag': {
            await pointer('down', n[0], n[1]);
            for (let i = 1; i <= n[4]; i++) {
              const t = i / n[4];
              let x = Math.trunc(n[0] + (n[2] - n[0]) * t + (n[2] >= n[0] ? 0.5 : -0.5));
              let y = Math.trunc(n[1] + (n[3] - n[1]) * t + (n[3] >= n[1] ? 0.5 : -0.5));
              if (i === n[4]) [x, y] = [n[2], n[3]];
              await pointer('move', x, y);
            }
            await up(n[2], n[3]);
            break;
          }
          case 'type': await browser.type(a[0]); await idle(); break;
          case 'key': await browser.press(keyNames[a[0]]); await idle(); break;
          case 'softkey': await browser.press(a[0] === 'left' ? 'F1' : 'F2'); await idle(); break;
          case 'paste': {
            // A browser may hand the clipboard to the page some time after the keys: the
            // step ends once the page's own paste handler (registered first) has run.
            await evaluate(() => {
              window.tavorinPasted = false;
              window.addEventListener('paste', () => { window.tavorinPasted = true; }, { once: true });
            });
            await browser.paste(a[0]);
            await waitFor(() => window.tavorinPasted, null, 'the paste');
            await idle();
            break;
          }
          case 'rotate': await rotate(n[0]); break;
          case 'wait': await evaluate((ms) => Tavorin.advance(ms), n[0]); break;
          case 'shot': await compare(path.join(shots, a[0])); break;
          default: throw new Error(`the browser test has no step "${cmd}"`);
        }
      }
    }

    let t = Date.now();
    navigated = Date.now();
    await browser.goto(url);
    coarse = await evaluate(() => matchMedia('(pointer: coarse)').matches);
    const dpr = await evaluate(() => devicePixelRatio);
    console.log(`${dpr} device pixels a point, ${coarse ? 'a coarse pointer: the viewport turns'
      : 'a fine pointer: the test hook turns'} the device`);
    await run(steps, path.join(work, 'replay-steps'));
    console.log(`steps: ${Date.now() - t} ms`);

    // Exit ends the program; the page offers to start it again, as a new device.
    t = Date.now();
    await browser.press('F2');
    await waitFor(() => document.body.classList.contains('ended'), null, 'the end', 5000);
    const [bx, by] = await evaluate(() => {
      const r = document.getElementById('restart').getBoundingClientRect();
      return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
    });
    navigated = Date.now();
    await browser.pointer('down', bx, by);
    await browser.pointer('up', bx, by);
    await run(restart, path.join(work, 'replay-restart'));
    console.log(`restart: ${Date.now() - t} ms`);

    // Offline: once the service worker holds the files, a reload needs no network.
    t = Date.now();
    await evaluate(() => navigator.serviceWorker.ready.then(() => true));
    if (browser.offline) await browser.offline();
    server.close();
    server.closeAllConnections();
    navigated = Date.now();
    await browser.reload();
    console.log('offline reload:');
    await run(restart, path.join(work, 'replay-restart'));
    if (!(await evaluate(() => !!navigator.serviceWorker.controller)))
      fail('the offline reload was not served by the service worker');
    console.log(`offline reload: ${Date.now() - t} ms`);
    for (const e of browser.pageErrors) fail(`page error: ${e}`);
  } catch (e) {
    // What the page shows and says when a step fails, for the log.
    await browser.screenshot(path.join(work, 'page-at-failure.png')).catch(() => {});
    const state = await browser.evaluate(() => `body class "${document.body.className}", ` +
      `${typeof Tavorin === 'undefined' ? 'no' : 'a'} page host, ${document.readyState}, ` +
      document.visibilityState)
      .catch((why) => `no answer: ${why.message}`);
    console.log(`the page at the failure: ${state}`);
    throw e;
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${browser.name}: ${Date.now() - began} ms in all`);
  if (failures) {
    console.log(`${failures} failures`);
    process.exit(1);
  }
  process.exit(0);
}

main().catch((e) => {
  if (e instanceof Skip) {
    console.log(`${e.message}: skipped`);
    process.exit(SKIP);
  }
  console.log(e.stack || String(e));
  process.exit(1);
});
