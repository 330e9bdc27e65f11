// Starts the page's downloads the moment the page is read: the WebAssembly is compiled while
// it streams in, the device files are fetched beside it, and the program's script (tavorin.js,
// already loading through the page's preload) runs once the files are there and the page's
// own script has run; it takes the files at once and the compiled module as soon as that is
// ready, so the device starts the moment both are. A server that sends the WebAssembly as
// anything but application/wasm gets it compiled once it has arrived. Nothing of the device
// or the program is changed here: only when and how their files arrive.
'use strict';

// eslint-disable-next-line no-unused-vars
var Module = (() => {
  const failed = (what) => (e) => { console.error(`${what}: ${e && e.message || e}`); throw e; };
  const compiled = fetch('tavorin.wasm', { credentials: 'same-origin' }).then((r) => {
    if (!r.ok) throw new Error(`HTTP ${r.status}`);
    const type = r.headers.get('Content-Type') || '';
    if (WebAssembly.compileStreaming && type.split(';')[0].trim() === 'application/wasm')
      return WebAssembly.compileStreaming(r);
    return r.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  }).catch(failed('tavorin.wasm'));
  // A failed fetch leaves the files to the program's script, which asks for them itself.
  const files = fetch('tavorin.data', { credentials: 'same-origin' })
    .then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null);
  const parsed = new Promise((resolve) => {
    if (document.readyState !== 'loading') resolve();
    else document.addEventListener('DOMContentLoaded', resolve, { once: true });
  });

  let data = null;
  Promise.all([files, parsed]).then(([bytes]) => {
    data = bytes;
    const script = document.createElement('script');
    script.src = 'tavorin.js';
    document.body.appendChild(script);
  });

  return {
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance)).catch(failed('instantiating tavorin.wasm'));
      return {};
    },
    getPreloadedPackage() {
      const bytes = data;
      data = null;
      return bytes;
    },
  };
})();
