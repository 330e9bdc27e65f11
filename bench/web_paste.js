#!/usr/bin/env node
// What a paste costs the web page, measured in headless Chromium (Debian's, found on PATH
// or in $TAVORIN_CHROMIUM) with playwright-core from tests/web/browser: for clipboards of
// digits from a few bytes to hundreds of megabytes, the time from the browser's paste event
// to the device idle again, how much the module's memory and the page's JavaScript heap grew,
// and whether the screen is the one the short paste gives. Measures only.
//
//   node bench/web_paste.js [SITE_DIR] [MEGABYTES...]   (default build-web/hosts/web/site;
//                                                        1 40 400)
'use strict';
const path = require('path');
const crypto = require('crypto');
const root = path.resolve(__dirname, '..');
const { serve } = require(path.join(root, 'tools/web/serve.js'));
const { chromium } = require(path.join(root, 'tests/web/browser/node_modules/playwright-core'));
const { findChromium, chromiumArgs } = require(path.join(root, 'tests/web/find_chromium.js'));

const site = path.resolve(process.argv[2] || path.join(root, 'build-web/hosts/web/site'));
const sizesMb = process.argv.length > 3 ? process.argv.slice(3).map(Number) : [1, 40, 400];
const chromiumPath = findChromium();

async function main() {
  const server = await serve(site);
  const url = `http://localhost:${server.address().port}/?clock=manual`;
  const browser = await chromium.launch({ executablePath: chromiumPath,
    args: [...chromiumArgs, '--js-flags=--expose-gc'] });
  try {
    // One fresh page for each paste, so each starts from the same memory.
    const measure = async (bytes) => {
      const page = await browser.newPage({ viewport: { width: 360, height: 640 } });
      const cdp = await page.context().newCDPSession(page);
      await page.goto(url);
      await page.waitForFunction(() => document.body.classList.contains('running'), null,
        { timeout: 20000 });
      await page.evaluate(() => Tavorin.idle());
      const heap = async () => {
        await cdp.send('HeapProfiler.collectGarbage');
        return (await cdp.send('Runtime.getHeapUsage')).usedSize;
      };
      const heapBefore = await heap();
      const r = await page.evaluate(async (bytes) => {
        const wasm = () => (typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength
          : HEAP8.length);
        const memoryBefore = wasm();
        const c = document.getElementById('screen');
        const screen = () => Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height)
          .data.filter((_, i) => i % 64 === 0)).join(',');
        const screenBefore = screen();
        let dt = new DataTransfer();
        dt.setData('text/plain', '1234567890'.repeat(Math.ceil(bytes / 10)).slice(0, bytes));
        const event = new ClipboardEvent('paste', { clipboardData: dt });
        dt = null;
        const t0 = performance.now();
        window.dispatchEvent(event);
        await Tavorin.idle();
        const ms = performance.now() - t0;
        const pixels = screen();
        return { ms, grew: wasm() - memoryBefore, pixels, changed: pixels !== screenBefore };
      }, bytes).catch((e) => ({ error: e.message.split('\n')[0] }));
      const heapGrew = r.error ? 0 : (await heap()) - heapBefore;
      await page.close();
      return { ...r, heapGrew };
    };
    const short = await measure(64);
    const mb = (n) => (n / 1048576).toFixed(1) + ' MB';
    for (const size of [64, ...sizesMb.map((m) => m * 1000000)]) {
      const r = size === 64 ? short : await measure(size);
      if (r.error) {
        console.log(`paste of ${size} bytes: ${r.error}`);
        continue;
      }
      const same = r.pixels === short.pixels ? 'the same screen as 64 bytes' : 'ANOTHER screen';
      const hash = crypto.createHash('sha1').update(r.pixels).digest('hex').slice(0, 8);
      console.log(`paste of ${String(size).padStart(9)} bytes: ${r.ms.toFixed(0).padStart(6)} ms, ` +
        `module memory +${mb(r.grew)}, JavaScript heap after collection +${mb(r.heapGrew)}, ` +
        `${same} (${hash}${r.changed ? '' : ', unchanged by the paste'})`);
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
