// What the engines' adapters share: the reason a test is skipped, and finding a program on
// PATH (or in the environment variable that names it), never downloading one.
'use strict';
const fs = require('fs');
const path = require('path');
const { spawn } = require('child_process');

// Thrown when this machine cannot run an engine: the test says why and exits 77 (skipped).
class Skip extends Error {}

// The first of NAMES found on PATH, or the file named by $SETTING when it is set.
function findProgram(names, setting) {
  if (setting && process.env[setting]) return process.env[setting];
  for (const name of [].concat(names)) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const p = path.join(dir || '.', name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) { /* not here */ }
    }
  }
  return null;
}

// Starts a helper process that ends with this one, however this one ends (a CTest time-out
// ends it with SIGTERM): no Xvfb or driver is left behind.
const owned = new Set();
process.on('exit', () => owned.forEach((p) => p.kill()));
for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) process.on(signal, () => process.exit(1));
function spawnOwned(file, args, options) {
  const proc = spawn(file, args, options);
  owned.add(proc);
  proc.on('exit', () => owned.delete(proc));
  return proc;
}

// The first line of an error's message, for a one-line reason.
const firstLine = (e) => String((e && e.message) || e).split('\n')[0];

// The npm package NAME (installed by npm ci in tests/web/browser), or a Skip saying so.
function requirePackage(name) {
  try {
    return require(name);
  } catch (e) {
    throw new Skip(`${name} is not installed (npm ci in tests/web/browser)`);
  }
}

module.exports = { Skip, findProgram, firstLine, requirePackage, spawnOwned };
