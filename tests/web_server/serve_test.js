// The page's server (tools/web/serve.js) started as ./run --web starts it, on a small folder
// with links out of it and files beside it: every request line of the table gets its status
// and body, the server is still answering after each one, and nothing outside the folder is
// ever served. Usage: node serve_test.js WORK_DIR
'use strict';
const assert = require('assert');
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const path = require('path');

const serveJs = path.join(__dirname, '../../tools/web/serve.js');
const work = path.resolve(process.argv[2] || 'serve-work');

// The folder served, and beside it what must never be served: a sibling whose name starts
// with the folder's, and a secret above it.
fs.rmSync(work, { recursive: true, force: true });
const site = path.join(work, 'site');
fs.mkdirSync(path.join(site, 'sub'), { recursive: true });
fs.mkdirSync(path.join(work, 'site2'));
fs.writeFileSync(path.join(site, 'index.html'), 'INDEX');
fs.writeFileSync(path.join(site, 'a b.js'), 'SPACED');
fs.writeFileSync(path.join(site, 'sub', 'index.html'), 'SUBINDEX');
fs.writeFileSync(path.join(site, 'sub', 'page.css'), 'CSS');
fs.writeFileSync(path.join(work, 'secret.txt'), 'SECRET');
fs.writeFileSync(path.join(work, 'site2', 'secret.txt'), 'SECRET');
fs.symlinkSync(path.join(work, 'secret.txt'), path.join(site, 'out.txt'));
fs.symlinkSync(work, path.join(site, 'outdir'));
fs.symlinkSync('sub/page.css', path.join(site, 'in.css'));

const long = 'a'.repeat(5000);
// [request target, expected status, expected body (for 200)]
const cases = [
  ['/', 200, 'INDEX'],
  ['/index.html', 200, 'INDEX'],
  ['/index.html?v=3#top', 200, 'INDEX'],
  ['/a%20b.js', 200, 'SPACED'],
  ['/sub/', 200, 'SUBINDEX'],
  ['/sub/page.css', 200, 'CSS'],
  ['/in.css', 200, 'CSS'], // a link that stays inside
  // Malformed escapes.
  ['/%', 400],
  ['/%E0%A4%A', 400],
  ['/%zz', 400],
  ['/%C0%AF', 400],
  // NUL, encoded slashes and backslashes.
  ['/%00', 400],
  ['/index.html%00.png', 400],
  ['/sub%2Fpage.css', 400],
  ['/..%2F..%2Fsecret.txt', 400],
  ['/..%5Csecret.txt', 400],
  // Dot segments, plain and encoded, and empty segments.
  ['/../secret.txt', 400],
  ['/sub/../../secret.txt', 400],
  ['/%2e%2e/secret.txt', 400],
  ['/%2E%2E/site2/secret.txt', 400],
  ['/./index.html', 400],
  ['//etc/passwd', 400],
  ['/sub//page.css', 400],
  // Not an absolute path.
  ['index.html', 400],
  ['*', 400],
  ['http://localhost/../secret.txt', 400],
  // Too long for any file here, and far too long.
  ['/' + 'a'.repeat(1100), 400],
  ['/' + long, 400],
  // Names that are not regular files inside the folder.
  ['/missing.js', 404],
  ['/sub', 404],
  ['/out.txt', 404],
  ['/outdir/secret.txt', 404],
  ['/outdir/site/index.html', 200, 'INDEX'], // out through a link and back in
  ['/' + 'b'.repeat(300), 404],
];

function request(port, target) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () =>
      socket.write(`GET ${target} HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n`));
    let got = '';
    socket.setEncoding('latin1');
    socket.on('data', (d) => { got += d; });
    socket.on('error', reject);
    socket.on('close', () => {
      const status = Number((/^HTTP\/1\.1 (\d+)/.exec(got) || [])[1]);
      const body = got.slice(got.indexOf('\r\n\r\n') + 4);
      resolve({ status, body });
    });
    socket.setTimeout(5000, () => socket.destroy(new Error(`no answer to ${target.slice(0, 60)}`)));
  });
}

async function main() {
  const server = spawn(process.execPath, [serveJs, site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  let exited = null;
  server.on('exit', (code, signal) => { exited = signal || code; });
  const port = await new Promise((resolve, reject) => {
    server.stdout.once('data', (d) => resolve(Number(/localhost:(\d+)/.exec(String(d))[1])));
    server.on('exit', () => reject(new Error('the server ended before it listened')));
  });
  const failures = [];
  try {
    for (const [target, status, body] of cases) {
      const shown = target.length > 60 ? `${target.slice(0, 40)}... (${target.length} characters)` : target;
      const got = await request(port, target);
      if (got.status !== status) failures.push(`${shown}: status ${got.status}, expected ${status}`);
      if (body !== undefined && got.body !== body) failures.push(`${shown}: body ${JSON.stringify(got.body)}`);
      if (got.body.includes('SECRET')) failures.push(`${shown}: served a file outside the folder`);
      const after = await request(port, '/index.html');
      if (exited !== null || after.status !== 200) {
        failures.push(`${shown}: the server stopped serving (${exited ?? after.status})`);
        break;
      }
    }
  } finally {
    server.kill();
  }
  assert.deepStrictEqual(failures, []);
  console.log(`${cases.length} request paths answered as expected`);
}

main().catch((e) => { console.error(e.message || e); process.exit(1); });
