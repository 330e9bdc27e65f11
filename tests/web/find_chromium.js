// Where the web tests find Chromium: $TAVORIN_CHROMIUM, else chromium on PATH; null when
// there is none.
'use strict';
const fs = require('fs');
const path = require('path');

function findChromium() {
  if (process.env.TAVORIN_CHROMIUM) return process.env.TAVORIN_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  return null;
}

// The switches every test run of Chromium here takes: no GPU, no network of its own.
const chromiumArgs = ['--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

module.exports = { findChromium, chromiumArgs };
