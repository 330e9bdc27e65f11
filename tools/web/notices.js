#!/usr/bin/env node
// Writes the web page's notices: the licence of Tavorin and of everything the page carries
// compiled in or packed beside it, each in full. The libraries' licences are the files of
// their pinned Debian source packages (copied by build-libs.sh into the prefix's
// share/licenses, named after the source package); the device's fonts' and emscripten's
// runtime's come from those Debian packages' copyright files.
//   node notices.js OUT ROOT LIBS FONTS_COPYRIGHT EMSCRIPTEN_COPYRIGHT
// ROOT: the source tree (LICENSE, tools/debsrc/versions); LIBS: the libraries' prefix.
'use strict';
const fs = require('fs');
const path = require('path');

const [out, root, libs, fontsCopyright, emscriptenCopyright] = process.argv.slice(2);
if (!emscriptenCopyright) {
  console.error('usage: notices.js OUT ROOT LIBS FONTS_COPYRIGHT EMSCRIPTEN_COPYRIGHT');
  process.exit(2);
}
const read = (file) => fs.readFileSync(file, 'utf8').replace(/\s+$/, '') + '\n';

// The libraries compiled in, by source package, with the names they go by.
const libraries = [
  ['freetype', 'FreeType'],
  ['libpng1.6', 'libpng'],
  ['zlib', 'zlib'],
  ['pixman', 'pixman'],
];

// Source package -> pinned version, from the list the build fetches them by.
const versions = new Map();
for (const line of read(path.join(root, 'tools/debsrc/versions')).split('\n')) {
  const [pkg, version] = line.split(/\s+/);
  if (pkg && !pkg.startsWith('#') && version) versions.set(pkg, version);
}

// The FreeType License asks for its credit line in the documentation, with the year of the
// release: the line as the licence words it, the year from the release's own header.
function freetypeCredit(licence) {
  const template = /(Portions of this software are copyright © <year> The FreeType[\s\S]*?reserved\.)/.exec(licence);
  const header = read(path.join(libs, 'include/freetype2/freetype/freetype.h'));
  const year = /Copyright \(C\) \d{4}-(\d{4})/.exec(header);
  if (!template || !year) throw new Error('no credit line or release year for FreeType');
  return template[1].replace('<year>', year[1]).replace(/\s+/g, ' ') + '\n';
}

// Paragraphs of a Debian machine-readable copyright file.
const paragraphs = (text) => text.split(/\n[ \t]*\n/).map((p) => p.replace(/^\n+|\s+$/g, ''));
const field = (p, name) => {
  const m = new RegExp(`^${name}:(.*(?:\\n[ \\t].*)*)`, 'm').exec(p);
  return m ? m[1] : null;
};

// Emscripten's runtime and the system libraries it links into the program (everything
// under system/lib, and the files of its default paragraph), with the licence texts those
// paragraphs name (licence names are compared as the format says: ignoring case).
function emscriptenRuntime(text) {
  const all = paragraphs(text);
  const chosen = all.filter((p) => {
    const files = field(p, 'Files');
    return files && files.split(/\s+/).some((f) => f === '*' || f.startsWith('system/lib/'));
  });
  const names = new Set();
  for (const p of chosen) {
    const licence = field(p, 'License').split('\n')[0];
    for (const name of licence.split(/\s+(?:or|and)\s+|,\s*/)) names.add(name.trim().toLowerCase());
  }
  const texts = all.filter((p) => !field(p, 'Files') && field(p, 'License') &&
    names.has(field(p, 'License').split('\n')[0].trim().toLowerCase()));
  return chosen.concat(texts).join('\n\n') + '\n';
}

// The fonts' own paragraph of their package's copyright file (its first Files paragraph).
function fonts(text) {
  const p = paragraphs(text).find((q) => field(q, 'Files') !== null);
  return p.slice(p.indexOf('Copyright:')) + '\n';
}

const sections = [
  ['Tavorin', read(path.join(root, 'LICENSE'))],
];
for (const [pkg, name] of libraries) {
  const licence = read(path.join(libs, 'share/licenses', pkg));
  const version = versions.get(pkg);
  if (!version) throw new Error(`no pinned version of ${pkg}`);
  const credit = pkg === 'freetype' ? freetypeCredit(licence) + '\n' : '';
  sections.push([`${name} (Debian source package ${pkg} ${version})`, credit + licence]);
}
sections.push(['The device\'s fonts: DejaVu Sans and DejaVu Sans Bold, cut down to the characters the device draws',
  fonts(read(fontsCopyright))]);
sections.push(['Emscripten\'s runtime and system libraries, from its Debian package\'s copyright file',
  emscriptenRuntime(read(emscriptenCopyright))]);

let text = 'Notices of the Tavorin web page\n\n' +
  'The page runs Tavorin compiled to WebAssembly, with the libraries below compiled in and\n' +
  'the device\'s fonts packed beside it. The licence of each follows in full.\n';
for (const [title, body] of sections) {
  text += `\n${'='.repeat(78)}\n${title}\n${'='.repeat(78)}\n\n${body}`;
}
fs.writeFileSync(out, text);
