#!/usr/bin/env node
// Serves a folder on localhost, for the web page: node tools/web/serve.js DIR [PORT]
// (PORT 0 or none: a free one). Prints one line with the address, then serves until ended.
//
// Only regular files inside the folder are served. A path that does not decode to plain
// names (a bad or encoded-slash escape, a NUL, a dot segment, an empty segment, a path that
// is not absolute or too long) is answered 400; a name that is missing, not a regular file,
// or reached through a link that leads out of the folder is answered 404. Nothing a request
// carries can end the server.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8' };

// Longer request paths than any file of the site needs are refused before they are decoded.
const MAX_PATH = 1024;

// The file names a request path asks for below the folder, or null when the path is not one
// this server accepts. "/" and any path ending in "/" ask for that folder's index.html.
function requestedNames(url) {
  const raw = url.split(/[?#]/, 1)[0];
  if (!raw.startsWith('/') || raw.length > MAX_PATH) return null;
  const segments = raw.slice(1).split('/');
  if (segments[segments.length - 1] === '') segments[segments.length - 1] = 'index.html';
  const names = [];
  for (const segment of segments) {
    let name;
    try {
      name = decodeURIComponent(segment);
    } catch {
      return null; // a malformed escape
    }
    if (name === '' || name === '.' || name === '..' || /[/\\\0]/.test(name)) return null;
    names.push(name);
  }
  return names;
}

function answer(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8',
    'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

// Answers one request for a file under root (a real path: no links in it).
async function serveFile(root, req, res) {
  const names = requestedNames(req.url);
  if (!names) return answer(res, 400, 'bad request');
  let file;
  try {
    file = await fs.promises.realpath(path.join(root, ...names));
  } catch {
    return answer(res, 404, 'not found');
  }
  if (!file.startsWith(root + path.sep)) return answer(res, 404, 'not found');
  let data;
  try {
    const handle = await fs.promises.open(file, fs.constants.O_RDONLY | fs.constants.O_NOFOLLOW);
    try {
      if (!(await handle.stat()).isFile()) return answer(res, 404, 'not found');
      data = await handle.readFile();
    } finally {
      await handle.close();
    }
  } catch {
    return answer(res, 404, 'not found');
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    'Content-Length': data.length, 'Cache-Control': 'no-cache' });
  res.end(data);
}

// Starts serving ROOT; resolves with the server once it listens.
function serve(root, port = 0) {
  root = fs.realpathSync(path.resolve(root));
  const server = http.createServer((req, res) => {
    serveFile(root, req, res).catch(() => {
      if (!res.headersSent) answer(res, 500, 'server error');
      else res.destroy();
    });
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}
module.exports = { serve };

if (require.main === module) {
  serve(process.argv[2] || '.', Number(process.argv[3] || 0)).then((server) => {
    console.log(`Tavorin is served at http://localhost:${server.address().port}/ (Ctrl+C ends it)`);
  });
}
