// WebKitGTK (Debian's webkit2gtk-driver: WebKitWebDriver, which starts MiniBrowser) through
// selenium-webdriver, on a private Xvfb display at two device pixels a point. WebKitGTK's
// driver has no touch input (touch actions arrive as the mouse), so the pointer is the mouse,
// which the page takes as it takes a finger; its pointer is fine, so the page does not turn
// with the viewport and the test turns it. Paste goes through the display's real clipboard
// and Ctrl+V, as a user's paste does.
'use strict';
const fs = require('fs');
const http = require('http');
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

// Starts WebKitWebDriver on a free port of the loopback; resolves with its address. The
// driver's status, not just any answer on the port, says it is up: a port taken between
// choosing it and the driver's bind is tried again with another.
async function startDriver(driverPath, env, log, started) {
  const portprober = require('selenium-webdriver/net/portprober');
  let why = '';
  for (let attempt = 0; attempt < 3; attempt++) {
    const port = await portprober.findFreePort('127.0.0.1');
    const proc = spawnOwned(driverPath, [`--port=${port}`], { env, stdio: ['ignore', log, log] });
    started(proc);
    let ended = false;
    proc.on('exit', (code) => { ended = true; why = `it ended (${code})`; });
    const end = Date.now() + 20000;
    while (!ended && Date.now() < end) {
      const status = await new Promise((resolve) => {
        http.get(`http://127.0.0.1:${port}/status`, (res) => {
          let body = '';
          res.on('data', (d) => { body += d; });
          res.on('end', () => resolve(body));
        }).on('error', () => resolve(''));
      });
      try {
        if (JSON.parse(status).value.ready && !ended) return `http://127.0.0.1:${port}/`;
      } catch (e) { /* not up yet */ }
      await new Promise((r) => setTimeout(r, 50));
    }
    if (!ended) {
      proc.kill();
      why = 'no status in 20 s';
    }
  }
  throw new Error(`WebKitWebDriver did not serve: ${why}`);
}

async function launch({ work, viewport }) {
  const { Builder, Key } = requirePackage('selenium-webdriver');
  const driverPath = findProgram('WebKitWebDriver', 'TAVORIN_WEBKITWEBDRIVER');
  if (!driverPath) throw new Skip('no WebKitWebDriver on PATH or in TAVORIN_WEBKITWEBDRIVER');
  const binary = findMiniBrowser();
  if (!binary) throw new Skip('no MiniBrowser beside WebKitGTK or in TAVORIN_MINIBROWSER');
  const x = await privateDisplay(work);
  const log = fs.openSync(path.join(work, 'webkitwebdriver.log'), 'w');
  let service = null;
  const stop = () => {
    if (service) service.kill();
    x.close();
    fs.closeSync(log);
  };
  let driver;
  try {
    // Two device pixels a point (GDK_SCALE), as a phone's screen has more than one.
    const server = await startDriver(driverPath, { ...x.env, GDK_SCALE: '2' }, log,
      (proc) => { service = proc; });
    // A browser that never comes up leaves the driver waiting for it without an answer.
    let timer;
    driver = await Promise.race([
      new Builder()
        .withCapabilities({ browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': { binary, args: ['--automation'] } })
        .usingServer(server)
        .build(),
      new Promise((resolve, reject) => {
        timer = setTimeout(() => reject(new Error('no session in 30 s')), 30000);
      }),
    ]).finally(() => clearTimeout(timer));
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
