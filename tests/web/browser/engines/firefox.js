// Firefox ESR (Debian's firefox-esr, on PATH or in $TAVORIN_FIREFOX) through puppeteer-core
// over WebDriver BiDi, on a private Xvfb display: a phone's viewport (360 x 640 at three
// device pixels a point) with a coarse pointer, touches as BiDi pointer actions, and paste
// through the display's real clipboard and Ctrl+V, since Gecko drops a paste event that a
// page constructs.
'use strict';
const fs = require('fs');
const path = require('path');
const { Skip, findProgram, firstLine, requirePackage } = require('./support.js');
const { privateDisplay } = require('./display.js');

async function launch({ work, viewport }) {
  const puppeteer = requirePackage('puppeteer-core');
  const executablePath = findProgram(['firefox-esr', 'firefox'], 'TAVORIN_FIREFOX');
  if (!executablePath) throw new Skip('no Firefox on PATH or in TAVORIN_FIREFOX');
  const x = await privateDisplay(work);
  const profile = path.join(work, 'firefox-profile');
  fs.rmSync(profile, { recursive: true, force: true });
  let browser;
  try {
    browser = await puppeteer.launch({ browser: 'firefox', executablePath, headless: false,
      userDataDir: profile, env: x.env, dumpio: false,
      extraPrefsFirefox: {
        // The phone's pointer is a finger: (pointer: coarse) holds, as the page's turn needs.
        'ui.primaryPointerCapabilities': 1,
        'ui.allPointerCapabilities': 1,
        'dom.w3c_touch_events.enabled': 1,
      } });
  } catch (e) {
    x.close();
    throw new Skip(`${executablePath} did not start: ${firstLine(e)}`);
  }
  const page = (await browser.pages())[0] || await browser.newPage();
  const size = (s) => ({ ...s, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.setViewport(size(viewport));
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(e.message));
  const touches = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' };
  const version = await browser.version();
  return {
    name: version.replace('/', ' '),
    pageErrors,
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    pointer: (kind, px, py) => (kind === 'up' ? page.touchscreen.touchEnd()
      : page.touchscreen[touches[kind]](px, py)),
    type: (text) => page.keyboard.type(text),
    press: (key) => page.keyboard.press(key),
    async paste(text) {
      await x.clip(text);
      await page.keyboard.down('Control');
      await page.keyboard.press('v');
      await page.keyboard.up('Control');
    },
    setViewport: (s) => page.setViewport(size(s)),
    screenshot: (file) => page.screenshot({ path: file }),
    async close() {
      try {
        await browser.close();
      } finally {
        x.close();
      }
    },
  };
}

module.exports = { launch };
