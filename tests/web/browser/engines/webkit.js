// WebKitGTK (Debian's webkit2gtk-driver: WebKitWebDriver, which starts MiniBrowser) through
// selenium-webdriver, on a private Xvfb display. WebKitGTK's driver has no touch input, so
// the pointer is the mouse (the page takes both as pointer events), and paste goes through
// the display's real clipboard and Ctrl+V.
'use strict';
const fs = require('fs');
const path = require('path');
const { Skip, findProgram, firstLine, requirePackage, spawnOwned } = require('./support.js');
const { privateDisplay } = require('./display.js');

// MiniBrowser is no command on PATH: it lives in the library's folder.
function findMiniBrowser() {
  if (process.env.TAVORIN_MINIBROWSER) return process.env.TAVORIN_MINIBROWSER;
  for (const lib of ['/usr/lib', '/usr/lib64', '/usr/libexec']) {
    let dirs = [];
    try {
      dirs = fs.readdirSync(lib);
    } catch (e) { continue; }
    const arch = dirs.filter((d) => d.endsWith('-linux-gnu')).map((d) => path.join(lib, d));
    for (const dir of [lib, ...arch]) {
      for (const api of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
        const p = path.join(dir, api, 'MiniBrowser');
        if (fs.existsSync(p)) return p;
      }
    }
  }
  return null;
}

async function launch({ work, viewport }) {
  const { Builder, Key } = requirePackage('selenium-webdriver');
  const { waitForServer } = require('selenium-webdriver/http/util');
  const portprober = require('selenium-webdriver/net/portprober');
  const driverPath = findProgram('WebKitWebDriver', 'TAVORIN_WEBKITWEBDRIVER');
  if (!driverPath) throw new Skip('no WebKitWebDriver on PATH or in TAVORIN_WEBKITWEBDRIVER');
  const binary = findMiniBrowser();
  if (!binary) throw new Skip('no MiniBrowser beside WebKitGTK or in TAVORIN_MINIBROWSER');
  const x = await privateDisplay(work);
  const log = fs.openSync(path.join(work, 'webkitwebdriver.log'), 'w');
  const port = await portprober.findFreePort('127.0.0.1');
  // Two device pixels a point (GDK_SCALE), as a phone's screen has more than one.
  const service = spawnOwned(driverPath, [`--port=${port}`], { env: { ...x.env, GDK_SCALE: '2' },
    stdio: ['ignore', log, log] });
  const stop = () => {
    service.kill();
    x.close();
    fs.closeSync(log);
  };
  let driver;
  try {
    const server = `http://127.0.0.1:${port}/`;
    await waitForServer(server, 20000);
    // A browser that never comes up leaves the driver waiting for it without an answer.
    driver = await Promise.race([
      new Builder()
        .withCapabilities({ browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': { binary, args: ['--automation'] } })
        .usingServer(server)
        .build(),
      new Promise((resolve, reject) => setTimeout(() => reject(new Error('no session in 30 s')), 30000)),
    ]);
  } catch (e) {
    stop();
    throw new Skip(`${driverPath} with ${binary} did not start: ${firstLine(e)}`);
  }
  const caps = await driver.getCapabilities();
  const keys = { Backspace: Key.BACK_SPACE, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
    Home: Key.HOME, End: Key.END, F1: Key.F1, F2: Key.F2 };
  const actions = () => driver.actions({ async: true });
  const pointers = {
    down: (px, py) => actions().move({ x: px, y: py, origin: 'viewport' }).press().perform(),
    move: (px, py) => actions().move({ x: px, y: py, origin: 'viewport' }).perform(),
    up: (px, py) => actions().move({ x: px, y: py, origin: 'viewport' }).release().perform(),
  };
  const evaluate = (fn, arg) => driver.executeScript(fn, arg);
  // The window's size less its frame is the page's viewport.
  async function setViewport({ width, height }) {
    await driver.manage().window().setRect({ width, height });
    const [w, h] = await evaluate(() => [window.innerWidth, window.innerHeight]);
    if (w !== width || h !== height)
      await driver.manage().window().setRect({ width: 2 * width - w, height: 2 * height - h });
  }
  await setViewport(viewport);
  return {
    name: `WebKitGTK ${caps.get('browserVersion')} (${caps.get('browserName')})`,
    pageErrors: [],
    evaluate,
    goto: (url) => driver.get(url),
    reload: () => driver.navigate().refresh(),
    pointer: (kind, px, py) => pointers[kind](px, py),
    type: (text) => actions().sendKeys(text).perform(),
    press: (key) => actions().sendKeys(keys[key] || key).perform(),
    async paste(text) {
      await x.clip(text);
      await actions().keyDown(Key.CONTROL).sendKeys('v').keyUp(Key.CONTROL).perform();
    },
    setViewport,
    screenshot: async (file) => fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(),
      'base64')),
    async close() {
      try {
        await driver.quit();
      } finally {
        stop();
      }
    },
  };
}

module.exports = { launch };
