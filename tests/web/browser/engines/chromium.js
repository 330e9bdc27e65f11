// Chromium (Debian's chromium, on PATH or in $TAVORIN_CHROMIUM) through playwright-core,
// headless: a phone's viewport (360 x 640 at three device pixels a point, touch), touches
// through the DevTools protocol, and the browser's own paste event, which Chromium accepts
// when a page constructs it.
'use strict';
const { Skip, firstLine, requirePackage } = require('./support.js');
const { findChromium, chromiumArgs } = require('../../find_chromium.js');

async function launch({ viewport }) {
  const playwright = requirePackage('playwright-core');
  const executablePath = findChromium();
  if (!executablePath) throw new Skip('no Chromium on PATH or in TAVORIN_CHROMIUM');
  const browser = await playwright.chromium.launch({ executablePath, args: chromiumArgs })
    .catch((e) => {
      throw new Skip(`${executablePath} did not start: ${firstLine(e)}`);
    });
  const context = await browser.newContext({ viewport, deviceScaleFactor: 3, hasTouch: true,
    isMobile: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(e.message));
  const touchTypes = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' };
  return {
    name: `Chromium ${browser.version()}`,
    pageErrors,
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    // A lift reports no point: the device takes the last one.
    pointer: (kind, x, y) => cdp.send('Input.dispatchTouchEvent', { type: touchTypes[kind],
      touchPoints: kind === 'up' ? [] : [{ x, y, id: 1 }] }),
    type: (text) => page.keyboard.type(text),
    press: (key) => page.keyboard.press(key),
    paste: (text) => page.evaluate((text) => {
      const dt = new DataTransfer();
      dt.setData('text/plain', text);
      window.dispatchEvent(new ClipboardEvent('paste', { clipboardData: dt }));
    }, text),
    setViewport: (size) => page.setViewportSize(size),
    offline: () => context.setOffline(true),
    screenshot: (file) => page.screenshot({ path: file }),
    close: () => browser.close(),
  };
}

module.exports = { launch };
