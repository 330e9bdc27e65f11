#!/usr/bin/env node
// Figures of the web page, measured in headless Chromium (Debian's, found on PATH or in
// $TAVORIN_CHROMIUM) with playwright-core from tests/web/browser: the sizes of what the page
// loads, raw and gzip; the first frame after navigation, plain and with the CPU throttled
// 4x, beside the floor page's (bench/floor_page: one 240 x 400 canvas frame) served and
// timed the same way in the same run; key press to frame (median of many); and the page's
// CPU time while idle. Measures only.
//
//   node bench/web_bench.js [SITE_DIR]     (default build-web/hosts/web/site)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const root = path.resolve(__dirname, '..');
const { serve } = require(path.join(root, 'tools/web/serve.js'));
const { chromium } = require(path.join(root, 'tests/web/browser/node_modules/playwright-core'));
const { keyTimes: keysToFrames } = require('./page_keys.js');
const { findChromium, chromiumArgs } = require(path.join(root, 'tests/web/find_chromium.js'));

const site = path.resolve(process.argv[2] || path.join(root, 'build-web/hosts/web/site'));
const chromiumPath = findChromium();
const runs = 7;
const median = (a) => a.slice().sort((x, y) => x - y)[Math.floor(a.length / 2)];
const kb = (n) => (n / 1024).toFixed(0) + ' KB';

function sizes() {
  let raw = 0, gz = 0;
  for (const f of ['tavorin.wasm', 'tavorin.js', 'tavorin.data', 'load.js', 'host.js',
    'access_layer.js', 'index.html', 'page.css']) {
    if (!fs.existsSync(path.join(site, f))) continue; // an older page lacks some
    const b = fs.readFileSync(path.join(site, f));
    const g = zlib.gzipSync(b, { level: 9 }).length;
    raw += b.length;
    gz += g;
    console.log(`${f.padEnd(14)} ${kb(b.length).padStart(8)} raw ${kb(g).padStart(8)} gzip`);
  }
  console.log(`${'all'.padEnd(14)} ${kb(raw).padStart(8)} raw ${kb(gz).padStart(8)} gzip`);
}

async function main() {
  sizes();
  const server = await serve(site);
  const base = `http://localhost:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: chromiumPath, args: chromiumArgs });
  const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true,
    isMobile: true, serviceWorkers: 'block' };

  // First frame: navigation start to the first rectangle on the canvas, a fresh context
  // (no cache) each run, the page and the floor page taken in turn.
  const floorServer = await serve(path.join(__dirname, 'floor_page'));
  const floorBase = `http://localhost:${floorServer.address().port}/`;
  const firstFrame = async (url, throttle) => {
    const ctx = await browser.newContext(phone);
    const page = await ctx.newPage();
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    await page.addInitScript(() => {
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...a) {
        if (!window.firstFrameMs) window.firstFrameMs = performance.now();
        return put.apply(this, a);
      };
    });
    await page.goto(url);
    await page.waitForFunction(() => window.firstFrameMs, null, { timeout: 30000 });
    const ms = await page.evaluate(() => window.firstFrameMs);
    await ctx.close();
    return ms;
  };
  for (const throttle of [1, 4]) {
    const times = [], floors = [];
    for (let i = 0; i < runs; i++) {
      times.push(await firstFrame(base, throttle));
      floors.push(await firstFrame(floorBase, throttle));
    }
    const list = (a) => a.map((t) => t.toFixed(0)).join(', ');
    console.log(`first frame, CPU x${throttle}: median ${median(times).toFixed(0)} ms ` +
      `(${list(times)}); floor page ${median(floors).toFixed(0)} ms (${list(floors)}): ` +
      `${(median(times) / median(floors)).toFixed(2)}x`);
  }
  floorServer.close();

  const ctx = await browser.newContext(phone);
  const page = await ctx.newPage();
  await page.goto(base);
  await page.waitForFunction(() => document.body.classList.contains('running'));
  await page.waitForTimeout(500);

  // Key to frame: a key event dispatched in the page to the next rectangle drawn.
  const keyTimes = (await keysToFrames(page, 200)).canvas;
  console.log(`key to frame: median ${median(keyTimes).toFixed(2)} ms over ${keyTimes.length} keys`);

  // Idle CPU: the renderer's task time over a few seconds with nothing to do.
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskTime = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const t0 = await taskTime();
  const seconds = 5;
  await page.waitForTimeout(seconds * 1000);
  const used = (await taskTime()) - t0;
  console.log(`idle CPU: ${(used * 1000 / seconds).toFixed(1)} ms a second ` +
    `(${(used * 100 / seconds).toFixed(2)} % of one core)`);
  await browser.close();
  server.close();
}

main().catch((e) => { console.log(e.stack || String(e)); process.exit(1); });
