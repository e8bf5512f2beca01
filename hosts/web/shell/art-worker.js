// Fetches and unzips the page's baked pictures (art-first.bin, art-rest.bin) off the
// page's thread, which is busy starting the game meanwhile. Asked a file name, it
// answers {file, bytes} with the bytes handed over, or {file, error}.
'use strict';

self.onmessage = async (e) => {
  const file = e.data;
  try {
    const r = await fetch(file);
    if (!r.ok) throw new Error('HTTP ' + r.status);
    let bytes = new Uint8Array(await r.arrayBuffer());
    if (bytes[0] === 0x1f && bytes[1] === 0x8b) {  // else a server unzipped it already
      const unzipped = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
      bytes = new Uint8Array(await new Response(unzipped).arrayBuffer());
    }
    self.postMessage({ file, bytes }, [bytes.buffer]);
  } catch (err) {
    self.postMessage({ file, error: String(err) });
  }
};
