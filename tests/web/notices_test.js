// The page's notices (NOTICES.txt in the site folder) are served beside the page, linked
// from it, and hold the licence of Tavorin and of every library compiled in, with the
// FreeType credit line its licence asks for, the fonts' licence and emscripten's runtime's.
// Usage: node notices_test.js SITE_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

const site = process.argv[2];
const notices = fs.readFileSync(path.join(site, 'NOTICES.txt'), 'utf8');
const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');

// [what, a phrase of its licence that must be there]
const expected = [
  ['Tavorin', /Copyright \(c\) \d{4} The Tavorin developers/],
  ['the FreeType credit line', /Portions of this software are copyright © \d{4} The FreeType Project/],
  ['the FreeType License', /The FreeType Project LICENSE/],
  ['libpng', /PNG Reference Library License/],
  ['zlib', /Jean-loup Gailly and Mark Adler/],
  ['pixman', /Permission is hereby granted, free of charge/],
  ['the fonts', /Bitstream Vera is a trademark of Bitstream, Inc\./],
  ['emscripten', /The Emscripten Authors/],
  ['emscripten\'s C library', /system\/lib\/libc\/musl/],
];
const missing = expected.filter(([, phrase]) => !phrase.test(notices)).map(([what]) => what);
assert.deepStrictEqual(missing, [], 'missing from NOTICES.txt');
assert.match(page, /<a [^>]*href="NOTICES\.txt"/, 'the page does not link to its notices');
assert.match(worker, /'NOTICES\.txt'/, 'the offline cache leaves the notices out');
console.log(`NOTICES.txt: ${notices.length} characters, ${expected.length} licences found`);
