#!/usr/bin/env node
// What the page's accessibility layer (hosts/web/page/access_layer.js) costs and gives, in
// headless Chromium (Debian's, on PATH or in $TAVORIN_CHROMIUM) with a 360 x 640 phone:
//  - key to frame, median of many keys typed into the device's field, three ways: the page
//    without its layer (the device keeps no model then), with it, and with it while a
//    screen reader's view of the accessibility tree is read beside it without pause.
//    "to the canvas" ends at the frame's pixels; "to the layer" ends once the layer holds
//    the new texts and the page's layout is done;
//  - Lighthouse's accessibility and best-practices scores (bench/lighthouse, npm ci there;
//    left out with a note when it is not installed).
// Measures only.
//
//   node bench/web_access_bench.js [SITE_DIR]     (default build-web/hosts/web/site)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const root = path.resolve(__dirname, '..');
const { serve } = require(path.join(root, 'tools/web/serve.js'));
const { findChromium, chromiumArgs } = require(path.join(root, 'tests/web/find_chromium.js'));
const { chromium } = require(path.join(root, 'tests/web/browser/node_modules/playwright-core'));
const { keyTimes } = require('./page_keys.js');

const site = path.resolve(process.argv[2] || path.join(root, 'build-web/hosts/web/site'));
const chromiumPath = findChromium();
const keys = 300;
const median = (a) => a.slice().sort((x, y) => x - y)[Math.floor(a.length / 2)];
const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true,
  isMobile: true, serviceWorkers: 'block' };

// Times keys to their frames in a fresh page, with or without the layer and the tree read.
async function keyToFrame(browser, base, { layer, readTree }) {
  const ctx = await browser.newContext(phone);
  if (!layer) await ctx.route('**/access_layer.js', (r) => r.fulfill({ body: '', contentType: 'text/javascript' }));
  const page = await ctx.newPage();
  await page.goto(base);
  await page.waitForFunction(() => document.body.classList.contains('running'));
  await page.waitForTimeout(500);
  let reading = false, reads = 0;
  let reader = null;
  if (readTree) {
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Accessibility.enable');
    reading = true;
    reader = (async () => {
      while (reading) {
        await cdp.send('Accessibility.getFullAXTree');
        reads++;
      }
    })();
  }
  const times = await keyTimes(page, keys);
  reading = false;
  if (reader) await reader;
  await ctx.close();
  return { canvas: median(times.canvas), layer: median(times.layer), reads };
}

// Lighthouse's mobile run of the page, two categories; null when it is not installed.
async function lighthouseScores(url) {
  let lighthouse;
  try {
    lighthouse = (await import(path.join(root, 'bench/lighthouse/node_modules/lighthouse/core/index.js'))).default;
  } catch (e) {
    return null;
  }
  const port = 9300 + Math.floor(Math.random() * 500);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-lh-'));
  // Chromium refuses to run as root inside its sandbox (CI runs as root).
  const sandbox = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const chrome = spawn(chromiumPath, [...chromiumArgs, ...sandbox, '--headless=new',
    `--remote-debugging-port=${port}`, `--user-data-dir=${profile}`, 'about:blank'], { stdio: 'ignore' });
  try {
    for (let i = 0; i < 50; i++) {
      try {
        await (await fetch(`http://127.0.0.1:${port}/json/version`)).json();
        break;
      } catch (e) {
        await new Promise((r) => setTimeout(r, 200));
      }
    }
    const result = await lighthouse(url, { port, output: 'json', logLevel: 'error',
      onlyCategories: ['accessibility', 'best-practices'] });
    const c = result.lhr.categories;
    // The audits that count towards a score and did not pass.
    const failed = (id) => c[id].auditRefs.filter((r) => r.weight > 0)
      .map((r) => result.lhr.audits[r.id]).filter((a) => a.score !== null && a.score < 1)
      .map((a) => a.id);
    return { accessibility: Math.round(c.accessibility.score * 100),
      bestPractices: Math.round(c['best-practices'].score * 100),
      failed: [...failed('accessibility'), ...failed('best-practices')] };
  } finally {
    const ended = new Promise((r) => chrome.once('exit', r));
    chrome.kill();
    await ended;
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const server = await serve(site);
  const base = `http://localhost:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: chromiumPath, args: chromiumArgs });
  try {
    for (const [what, way] of [['without the layer', { layer: false }], ['with the layer', { layer: true }],
      ['with the layer, the tree read beside', { layer: true, readTree: true }]]) {
      const r = await keyToFrame(browser, base, way);
      console.log(`key to frame ${what.padEnd(37)}: to the canvas ${r.canvas.toFixed(2)} ms, ` +
        `to the layer ${r.layer.toFixed(2)} ms (median of ${keys} keys` +
        (way.readTree ? `; ${r.reads} reads of the tree meanwhile)` : ')'));
    }
  } finally {
    await browser.close();
  }
  const scores = await lighthouseScores(base);
  if (scores) {
    console.log(`Lighthouse (mobile): accessibility ${scores.accessibility}, best practices ` +
      `${scores.bestPractices}` + (scores.failed.length ? `; audits failed: ${scores.failed.join(', ')}` : ''));
  } else {
    console.log('Lighthouse: not installed (npm ci in bench/lighthouse)');
  }
  server.close();
}

main().catch((e) => { console.log(e.stack || String(e)); process.exit(1); });
