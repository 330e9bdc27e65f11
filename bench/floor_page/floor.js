// The web figures' floor: the least a page that shows a 240 x 400 screen can do, one canvas
// frame of 240 x 400 pixels put with putImageData as the page puts the device's, from a
// script of its own. web_bench.js serves it as it serves the page and times it the same way.
'use strict';
const canvas = document.getElementById('screen');
const ctx = canvas.getContext('2d', { alpha: false });
const pixels = new Uint32Array(240 * 400);
for (let y = 0; y < 400; y++)
  pixels.fill(0xff000000 | (y * 0x010101 & 0xffffff), y * 240, (y + 1) * 240);
ctx.putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer), 240, 400), 0, 0);
