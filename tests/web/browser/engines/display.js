// A private X display for a browser that needs one: Xvfb picks a free display number itself
// (-displayfd), so runs at the same time never collide, and the clipboard of that display,
// filled with xclip as a user's copy in another program would.
'use strict';
const fs = require('fs');
const path = require('path');
const { Skip, findProgram, spawnOwned } = require('./support.js');

// Starts Xvfb; resolves with { display, env, clip(text), close() }.
async function privateDisplay(work) {
  const xvfb = findProgram('Xvfb');
  if (!xvfb) throw new Skip('Xvfb is not installed');
  const log = fs.openSync(path.join(work, 'xvfb.log'), 'w');
  const proc = spawnOwned(xvfb, ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp',
    '-noreset'], { stdio: ['ignore', log, log, 'pipe'] });
  const number = await new Promise((resolve) => {
    let text = '';
    const timer = setTimeout(() => resolve(''), 20000);
    proc.stdio[3].on('data', (d) => {
      text += d;
      if (text.endsWith('\n')) { clearTimeout(timer); resolve(text.trim()); }
    });
    proc.on('exit', () => { clearTimeout(timer); resolve(''); });
  });
  fs.closeSync(log);
  if (!/^\d+$/.test(number)) {
    proc.kill();
    const why = fs.readFileSync(path.join(work, 'xvfb.log'), 'utf8').trim().split('\n').pop();
    throw new Skip('Xvfb could not start' + (why ? `: ${why}` : ''));
  }
  const display = ':' + number;
  const env = { ...process.env, DISPLAY: display };
  delete env.WAYLAND_DISPLAY;
  let owner = null;
  return {
    display,
    env,
    // Owns the display's CLIPBOARD selection with TEXT until the next call or close().
    async clip(text) {
      const xclip = findProgram('xclip');
      if (!xclip) throw new Error('xclip is not installed: the clipboard cannot be filled');
      if (owner) owner.kill();
      owner = spawnOwned(xclip, ['-quiet', '-selection', 'clipboard', '-in'],
        { env, stdio: ['pipe', 'pipe', 'pipe'] });
      owner.stdin.end(text);
      // xclip takes the selection once it has read its input; its -quiet mode then says so.
      await new Promise((resolve, reject) => {
        let said = '';
        const timer = setTimeout(() => reject(new Error('xclip did not take the clipboard')), 5000);
        const hear = (d) => {
          said += d;
          if (/Waiting for selection requests/i.test(said)) { clearTimeout(timer); resolve(); }
        };
        owner.stdout.on('data', hear);
        owner.stderr.on('data', hear);
        owner.on('exit', (code) => { clearTimeout(timer); reject(new Error(`xclip ended (${code}): ${said}`)); });
      });
    },
    close() {
      if (owner) owner.kill();
      proc.kill();
    },
  };
}

module.exports = { privateDisplay };
