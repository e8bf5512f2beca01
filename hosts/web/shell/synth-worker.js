// Makes the game's sounds off the page's thread (zarvello-synth.js/.wasm, the game's
// own synthesiser). Asked {name}, it answers {name, rate, samples} with the samples'
// buffer handed over, or {name, error}; {names: true} answers the list of clip names.
'use strict';

let started;
const ready = new Promise((resolve) => { started = resolve; });
self.Module = { onRuntimeInitialized: () => started(), print: () => {}, printErr: (l) => console.warn(l) };
importScripts('zarvello-synth.js');

const text = (ptr) => Module.UTF8ToString(ptr);

self.onmessage = async (e) => {
  await ready;
  const ask = e.data;
  if (ask.names) {
    self.postMessage({ names: text(Module._zv_synth_names()).split('\n').filter(Boolean) });
    return;
  }
  try {
    const len = Module.lengthBytesUTF8(ask.name) + 1;
    const p = Module._malloc(len);
    Module.stringToUTF8(ask.name, p, len);
    const at = Module._zv_synth(p) >> 2;
    Module._free(p);
    const n = Module._zv_synth_count();
    const samples = Module.HEAPF32.slice(at, at + n);
    self.postMessage({ name: ask.name, rate: Module._zv_synth_rate(), samples }, [samples.buffer]);
  } catch (err) {
    self.postMessage({ name: ask.name, error: String(err) });
  }
};
