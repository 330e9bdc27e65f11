#!/usr/bin/env node
// Drives the real page in Chromium with real touches and keys through a replay script, and
// compares the canvas with tavorin-replay's screenshots of the same script, pixel for pixel,
// on the page's test clock (?clock=manual). Then Exit and "Start it again" (a new device),
// and a reload with the network gone, which the service worker must serve.
//
//   browser_test.js SITE_DIR TAVORIN_REPLAY WORK_DIR
//
// Chromium is found on PATH or in $TAVORIN_CHROMIUM; without it the test says so and exits
// 77 (skipped).
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { serve } = require('../../../tools/web/serve.js');
const { findChromium } = require('../find_chromium.js');

const [site, replay, work] = process.argv.slice(2).map((p) => path.resolve(p));
const SKIP = 77;

let playwright;
try {
  playwright = require('playwright-core');
} catch (e) {
  console.log('playwright-core is not installed (npm ci in tests/web/browser): skipped');
  process.exit(SKIP);
}
const chromiumPath = findChromium();
if (!chromiumPath) {
  console.log('no Chromium on PATH or in TAVORIN_CHROMIUM: skipped');
  process.exit(SKIP);
}

// The commands of a replay script, tokenised as the replay host does (blanks, quotes).
function parse(file) {
  const out = [];
  for (const raw of fs.readFileSync(file, 'utf8').split('\n')) {
    const tokens = [];
    let i = 0;
    const line = raw;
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

function referenceShots(script, dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  execFileSync(replay, [path.resolve(script)], { cwd: dir, stdio: ['ignore', 'ignore', 'inherit'] });
}

const keyNames = { backspace: 'Backspace', space: 'Space', left: 'ArrowLeft', right: 'ArrowRight',
  home: 'Home', end: 'End' };

async function main() {
  fs.mkdirSync(work, { recursive: true });
  const steps = path.join(__dirname, 'steps.replay');
  const restart = path.join(__dirname, 'restart.replay');
  referenceShots(steps, path.join(work, 'replay-steps'));
  referenceShots(restart, path.join(work, 'replay-restart'));

  const server = await serve(site);
  const url = `http://localhost:${server.address().port}/?clock=manual`;
  const browser = await playwright.chromium.launch({
    executablePath: chromiumPath,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  let failures = 0;
  try {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 },
      deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    page.on('pageerror', (e) => { console.log('page error:', e.message); failures++; });
    const cdp = await context.newCDPSession(page);

    const started = async () => {
      await page.waitForFunction(() => document.body.classList.contains('running'), null,
        { timeout: 20000 });
      await page.evaluate(() => Tavorin.idle());
    };
    // Device pixel (x, y) as a point of the page, at the pixel's centre.
    const toPage = (x, y) => page.evaluate(([x, y]) => {
      const c = document.getElementById('screen');
      const r = c.getBoundingClientRect();
      return [r.left + (x + 0.5) * r.width / c.width, r.top + (y + 0.5) * r.height / c.height];
    }, [x, y]);
    const touch = async (type, x, y) => {
      const [px, py] = await toPage(x, y);
      await cdp.send('Input.dispatchTouchEvent', { type,
        touchPoints: type === 'touchEnd' ? [] : [{ x: px, y: py, id: 1 }] });
      await page.evaluate(() => Tavorin.idle());
    };
    let lastPoint = [0, 0];
    const down = (x, y) => { lastPoint = [x, y]; return touch('touchStart', x, y); };
    const move = (x, y) => { lastPoint = [x, y]; return touch('touchMove', x, y); };
    // A lift reports no point: the device takes the last one, which the script's "up" repeats.
    const up = async (x, y) => { if (x !== lastPoint[0] || y !== lastPoint[1]) await move(x, y);
      await touch('touchEnd', x, y); };
    const idle = () => page.evaluate(() => Tavorin.idle());

    async function compare(file) {
      const png = fs.readFileSync(file).toString('base64');
      const diff = await page.evaluate(async (png) => {
        const blob = await (await fetch('data:image/png;base64,' + png)).blob();
        const bmp = await createImageBitmap(blob, { colorSpaceConversion: 'none',
          premultiplyAlpha: 'none' });
        const c = document.getElementById('screen');
        if (bmp.width !== c.width || bmp.height !== c.height)
          return `size ${c.width}x${c.height}, expected ${bmp.width}x${bmp.height}`;
        const ref = new OffscreenCanvas(bmp.width, bmp.height).getContext('2d');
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
      }, png);
      if (diff) {
        console.log(`${path.basename(file)}: ${diff}`);
        await page.screenshot({ path: path.join(work, 'page-' + path.basename(file)) });
        failures++;
      } else {
        console.log(`${path.basename(file)}: the same pixels`);
      }
    }

    async function run(script, shots) {
      for (const [cmd, ...a] of parse(script)) {
        const n = a.map(Number);
        switch (cmd) {
          case 'start': await started(); break;
          case 'tap': await down(n[0], n[1]); await up(n[0], n[1]); break;
          case 'down': await down(n[0], n[1]); break;
          case 'move': await move(n[0], n[1]); break;
          case 'up': await up(n[0], n[1]); break;
          case 'drag': {
            await down(n[0], n[1]);
            for (let i = 1; i <= n[4]; i++) {
              const t = i / n[4];
              let x = Math.trunc(n[0] + (n[2] - n[0]) * t + (n[2] >= n[0] ? 0.5 : -0.5));
              let y = Math.trunc(n[1] + (n[3] - n[1]) * t + (n[3] >= n[1] ? 0.5 : -0.5));
              if (i === n[4]) [x, y] = [n[2], n[3]];
              await move(x, y);
            }
            await up(n[2], n[3]);
            break;
          }
          case 'type': await page.keyboard.type(a[0]); await idle(); break;
          case 'key': await page.keyboard.press(keyNames[a[0]]); await idle(); break;
          case 'softkey': await page.keyboard.press(a[0] === 'left' ? 'F1' : 'F2'); await idle(); break;
          case 'paste':
            // The browser's own paste event, as Ctrl+V or the context menu delivers it.
            await page.evaluate((text) => {
              const dt = new DataTransfer();
              dt.setData('text/plain', text);
              window.dispatchEvent(new ClipboardEvent('paste', { clipboardData: dt }));
            }, a[0]);
            await idle();
            break;
          case 'rotate':
            // The phone turned: the viewport's orientation changes.
            await page.setViewportSize(n[0] === 90 || n[0] === 270
              ? { width: 640, height: 360 } : { width: 360, height: 640 });
            await page.waitForFunction((d) => {
              const c = document.getElementById('screen');
              return (c.width > c.height) === (d === 90 || d === 270);
            }, n[0], { timeout: 5000 });
            await idle();
            break;
          case 'wait': await page.evaluate((ms) => Tavorin.advance(ms), n[0]); break;
          case 'shot': await compare(path.join(shots, a[0])); break;
          default: throw new Error(`the browser test has no step "${cmd}"`);
        }
      }
    }

    await page.goto(url);
    await run(steps, path.join(work, 'replay-steps'));

    // Exit ends the program; the page offers to start it again, as a new device.
    await page.keyboard.press('F2');
    await page.waitForFunction(() => document.body.classList.contains('ended'), null, { timeout: 5000 });
    await page.tap('#restart');
    await run(restart, path.join(work, 'replay-restart'));

    // Offline: once the service worker holds the files, a reload needs no network.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    server.close();
    await page.reload();
    console.log('offline reload:');
    await run(restart, path.join(work, 'replay-restart'));
    await context.close();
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
