// The game starts to load and compile while the page itself loads. A
// server that does not call it application/wasm only makes it slower.
'use strict';
if (typeof WebAssembly === 'object') {
  const compileWhole = () => fetch('verdane.wasm')
    .then((response) => response.arrayBuffer())
    .then((bytes) => WebAssembly.compile(bytes));
  window.verdaneProgram = WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch('verdane.wasm')).catch(compileWhole)
    : compileWhole();
  window.verdaneProgram.catch(() => {});
}
