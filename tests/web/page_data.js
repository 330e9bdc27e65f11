#!/usr/bin/env node
// The device files the page loads (tavorin.data, laid out by the list in tavorin.js) are
// the web build's device files as they are now: the same names, byte for byte.
//   node page_data.js SITE_DIR DEVICE_FILES_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const [site, device] = process.argv.slice(2);

const js = fs.readFileSync(path.join(site, 'tavorin.js'), 'utf8');
const data = fs.readFileSync(path.join(site, 'tavorin.data'));
const packed = new Map();
for (const m of js.matchAll(/"filename":"\/device\/([^"]+)","start":(\d+),"end":(\d+)/g))
  packed.set(m[1], data.subarray(Number(m[2]), Number(m[3])));

const files = (dir) => fs.readdirSync(path.join(device, dir), { withFileTypes: true })
  .flatMap((e) => e.isDirectory() ? files(path.join(dir, e.name)) : [path.join(dir, e.name)]);
const problems = [];
for (const f of files('')) {
  if (!packed.has(f)) problems.push(`${f} is not in the page's data`);
  else if (!packed.get(f).equals(fs.readFileSync(path.join(device, f))))
    problems.push(`${f} differs in the page's data`);
  packed.delete(f);
}
for (const f of packed.keys()) problems.push(`${f} is in the page's data but no device file`);
if (problems.length) {
  console.log(problems.join('\n'));
  process.exit(1);
}
console.log(`${files('').length} device files, the same in the page's data`);
