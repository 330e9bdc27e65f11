// Key to frame in the web page, shared by the web benchmarks: keys dispatched one at a
// time (5 and Backspace in turn), each timed to the first rectangle drawn on the canvas
// after it and to the moment the device waits again with the page laid out (the layer
// over the canvas holding the new texts).
'use strict';

// Resolves with { canvas, layer }: the times of n keys in milliseconds.
function keyTimes(page, n) {
  return page.evaluate(async (n) => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    let resolveFrame = null;
    CanvasRenderingContext2D.prototype.putImageData = function (...a) {
      const r = put.apply(this, a);
      if (resolveFrame) { const f = resolveFrame; resolveFrame = null; f(performance.now()); }
      return r;
    };
    const canvas = [], layer = [];
    for (let i = 0; i < n; i++) {
      const key = i % 2 ? 'Backspace' : '5';
      const frame = new Promise((r) => { resolveFrame = r; });
      const t0 = performance.now();
      window.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
      canvas.push((await frame) - t0);
      await Tavorin.idle();
      void document.body.offsetHeight; // the layout of whatever the layer changed
      layer.push(performance.now() - t0);
      await new Promise((r) => setTimeout(r, 5));
    }
    CanvasRenderingContext2D.prototype.putImageData = put;
    return { canvas, layer };
  }, n);
}

module.exports = { keyTimes };
