// The page around the game: loading, the canvas, input, sound, visibility, the video
// overlay of the simulated SDK, the service worker, and (with ?test) hooks for the
// page's tests. The game itself is zarvello.js/.wasm, which calls back through Module.zv*.
'use strict';

(function () {
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById('game');
  const args = [];
  if (query.get('store') === 'memory') args.push('--store', 'memory');
  if (query.has('sdk-auto')) args.push('--sdk-auto', query.get('sdk-auto'));
  if (query.has('seed')) args.push('--seed', query.get('seed'));
  if (query.has('reset')) args.push('--reset');
  if (query.has('video-seconds')) args.push('--video-seconds', query.get('video-seconds'));
  if (query.has('fixed-frames')) args.push('--fixed-frames', query.get('fixed-frames'));

  // What the page's tests and measurements read. The start's milestones, in ms from
  // navigation: compiledMs (the wasm), fontsMs, firstArtMs (the first pictures came;
  // artLate when after the game's frames had started), runtimeMs (before main), mainMs
  // (after it), framesMs (the game's frames start), firstFrameMs.
  const page = { frames: 0, firstFrameMs: null, log: [], canvasRect: null, clipsMade: 0 };
  window.zarvelloPage = page;

  function message(text) {
    const m = document.getElementById('message');
    m.textContent = text;
    m.hidden = false;
  }

  // ---- loading: the wasm is fetched and compiled while the fonts load ----
  // Straight from the response as it streams in; a server that sends the wrong type
  // for .wasm costs the streaming, not the game.
  const compiled = (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch('zarvello.wasm')) : Promise.reject())
    .catch(() => fetch('zarvello.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)))
    .then((m) => { page.compiledMs = performance.now(); return m; });
  // The page's own font, cut to the game's characters; the game starts once both
  // weights are there, so its first measurements are made with them.
  const faces = [['normal', 'zarvello-sans-regular.woff2'], ['bold', 'zarvello-sans-bold.woff2']].map(
    ([weight, file]) => new FontFace('Zarvello Sans', `url(${file})`, { weight }));
  const fonts = Promise.all(faces.map((f) => f.load().then(() => document.fonts.add(f))))
    .catch((e) => console.error('zarvello: the font did not load (' + e + '); text falls back to sans-serif'))
    .then(() => { page.fontsMs = performance.now(); });

  // The pictures the first screens show, baked at build time and gzipped: the game
  // takes them instead of drawing them; the rest follow after the first frame. They
  // are fetched and unzipped in a worker, since the page's thread is busy starting the
  // game, and they never hold the game up: what has not come when the game draws a
  // picture, it draws itself (an old browser, a slow network, a lost file). The game's
  // start (main) draws nothing, so it runs while they come; its first frame waits.
  const ART_WAIT_MS = Number(query.get('art-wait') || 150);
  let runtimeUp = false, framesStarted = false, firstArt = null, firstArtCame, artOrLater = Promise.resolve();
  const firstArtHere = new Promise((resolve) => { firstArtCame = resolve; });
  function giveArt(bytes) {
    const p = Module._zv_art_room(bytes.length);
    if (!p) return;
    Module.HEAPU8.set(bytes, p);
    page.artPictures = Module._zv_art_take();
  }
  const art = (() => {
    try {
      return new Worker('art-worker.js');
    } catch (e) {
      console.warn('zarvello: no picture worker (' + e + '); the game draws its pictures itself');
      return null;
    }
  })();
  if (art) {
    art.onmessage = (e) => {
      const { file, bytes, error } = e.data;
      if (file === 'art-first.bin') {
        page.firstArtMs = performance.now();
        firstArtCame();
      }
      if (error) {
        console.warn(`zarvello: no ${file} (${error}); the game draws those pictures itself`);
      } else if (!runtimeUp) {
        firstArt = bytes;  // taken before main
      } else {
        giveArt(bytes);
        if (file === 'art-first.bin' && framesStarted) page.artLate = true;
      }
    };
    art.postMessage('art-first.bin');
  } else {
    firstArtCame();
  }

  // ---- a new build: the service worker fetches it in the background and takes over
  // at once. A page whose loading it interrupts may hold files of both builds, so it
  // starts again; a running game has all it needs and plays on. ----
  const sw = 'serviceWorker' in navigator ? navigator.serviceWorker : null;
  let gameStarted = false;
  if (sw && sw.controller) {
    sw.addEventListener('controllerchange', () => { if (!gameStarted) location.reload(); });
  }

  // ---- the canvas covers the screen; the game's canvas sits inside the safe area ----
  const safe = document.getElementById('safe');
  function resize() {
    const dpr = window.devicePixelRatio || 1;
    const w = window.innerWidth, h = window.innerHeight;
    canvas.width = Math.max(1, Math.round(w * dpr));
    canvas.height = Math.max(1, Math.round(h * dpr));
    const s = getComputedStyle(safe);
    const inset = (v) => parseFloat(v) || 0;
    if (Module._zv_resize) {
      Module._zv_resize(w, h, dpr, inset(s.paddingTop), inset(s.paddingRight), inset(s.paddingBottom), inset(s.paddingLeft));
    }
  }

  // ---- sound: browsers let it start only inside a tap ----
  let audio = null;
  function startAudio() {
    if (audio || !Module._zv_audio_mix) return;
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    try {
      audio = new Ctx({ sampleRate: 48000 });
    } catch (e) {
      audio = new Ctx();
    }
    // One pull a buffer, on the page's thread, where the mixer lives.
    const node = audio.createScriptProcessor(2048, 0, 2);
    node.onaudioprocess = (e) => {
      const left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
      const n = left.length;
      const ptr = Module._zv_audio_mix(n) >> 2;
      page.audioPulls = (page.audioPulls || 0) + 1;
      const heap = Module.HEAPF32;
      for (let i = 0; i < n; ++i) { left[i] = heap[ptr + 2 * i]; right[i] = heap[ptr + 2 * i + 1]; }
    };
    node.connect(audio.destination);
    Module._zv_audio_started();
    page.audioStarted = true;
  }

  const withText = (text, call) => {
    const len = Module.lengthBytesUTF8(text) + 1;
    const p = Module._malloc(len);
    Module.stringToUTF8(text, p, len);
    try {
      return call(p);
    } finally {
      Module._free(p);
    }
  };

  // The sounds are made by the game's synthesiser in a worker, after the first frame:
  // first those the game asked for (the music), then the rest, so no effect is made on
  // the page's thread when it first plays. Without a worker they are made here, one a
  // frame.
  const synth = {
    worker: null, failed: false, asked: new Set(), out: new Set(), queued: [], here: [],
    need(name) {
      if (this.asked.has(name)) return;  // each sound is made once
      this.asked.add(name);
      if (this.failed) {
        this.here.push(name);
      } else if (this.worker) {
        this.out.add(name);
        this.worker.postMessage({ name });
      } else {
        this.queued.push(name);
      }
    },
    start() {
      try {
        this.worker = new Worker('synth-worker.js');
      } catch (e) {
        this.fail(String(e));
        return;
      }
      this.worker.onmessage = (e) => this.take(e.data);
      this.worker.onerror = (e) => { e.preventDefault(); this.fail(e.message); };
      for (const name of this.queued) {
        this.out.add(name);
        this.worker.postMessage({ name });
      }
      this.queued = [];
      this.worker.postMessage({ names: true });
    },
    take(m) {
      if (m.names) {
        m.names.forEach((n) => this.need(n));
        return;
      }
      this.out.delete(m.name);
      if (m.error) {
        this.here.push(m.name);
        return;
      }
      withText(m.name, (p) => {
        const at = Module._zv_audio_buffer(p, m.samples.length, m.rate);
        if (!at) return;
        Module.HEAPF32.set(m.samples, at >> 2);
        Module._zv_audio_written(p);
        page.clipsMade++;
      });
    },
    fail(why) {
      console.warn('zarvello: no sound worker (' + why + '); the sounds are made on the page');
      this.failed = true;
      this.worker = null;
      this.here.push(...this.queued, ...this.out);
      this.queued = [];
      this.out.clear();
    },
    // Once a frame: one sound made here, if any waits.
    tick() {
      const name = this.here.shift();
      if (name) withText(name, (p) => Module._zv_audio_here(p));
    },
  };

  // ---- input ----
  let activePointer = null;
  function at(e) {
    const b = canvas.getBoundingClientRect();
    return [e.clientX - b.left, e.clientY - b.top];
  }
  canvas.addEventListener('pointerdown', (e) => {
    startAudio();
    if (audio && audio.state === 'suspended' && !document.hidden) audio.resume();
    if (activePointer !== null || !e.isPrimary) return;
    activePointer = e.pointerId;
    canvas.setPointerCapture(e.pointerId);
    Module._zv_pointer(0, ...at(e));
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerId === activePointer) Module._zv_pointer(1, ...at(e));
  });
  canvas.addEventListener('pointerup', (e) => {
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    Module._zv_pointer(2, ...at(e));
  });
  canvas.addEventListener('pointercancel', (e) => {
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    Module._zv_pointer(3, 0, 0);
  });
  canvas.addEventListener('wheel', (e) => {
    const notches = -e.deltaY / (e.deltaMode === 0 ? 100 : e.deltaMode === 1 ? 3 : 1);
    Module._zv_wheel(...at(e), notches);
    e.preventDefault();
  }, { passive: false });
  window.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape') return;
    if (!video.close()) Module._zv_back();  // the phone's back key
  });

  // ---- the page in the background is the game paused ----
  document.addEventListener('visibilitychange', () => {
    if (!Module._zv_hidden) return;
    Module._zv_hidden(document.hidden ? 1 : 0);
    video.paused = document.hidden;
    if (audio) document.hidden ? audio.suspend() : audio.resume();
  });

  // ---- the simulated SDK's rewarded video ----
  const video = {
    el: document.getElementById('video'),
    placement: 0, total: 0, remaining: 0, completed: false, visible: false, paused: false, last: 0,
    show(placement, seconds, title) {
      Object.assign(this, { placement, total: seconds, remaining: seconds, completed: false, visible: true });
      this.el.querySelector('.title').textContent = title;
      this.el.classList.remove('completed');
      this.el.hidden = false;
      this.last = performance.now();
      this.draw();
    },
    // Real time, not game time, as on the desktop; it stops while the page is hidden.
    tick(now) {
      const dt = Math.min(0.1, (now - this.last) / 1000);
      this.last = now;
      if (!this.visible || this.completed || this.paused) return;
      this.remaining = Math.max(0, this.remaining - dt);
      if (this.remaining <= 0) this.completed = true;
      this.draw();
    },
    draw() {
      this.el.classList.toggle('completed', this.completed);
      this.el.querySelector('.countdown').textContent = this.completed ? '✓' : String(Math.ceil(this.remaining));
      this.el.querySelector('.done').style.width = (this.completed ? 100 : 100 * (1 - this.remaining / this.total)) + '%';
      this.el.querySelector('.hint').textContent = this.completed ? '奖励已获得，点击 × 关闭' : '看完视频即可获得奖励';
    },
    // Closing before the end is an early close: no reward.
    close() {
      if (!this.visible) return false;
      this.visible = false;
      this.el.hidden = true;
      Module._zv_video_finished(this.placement, this.completed ? 1 : 0);
      return true;
    },
  };
  video.el.querySelector('.close').addEventListener('click', () => video.close());
  page.video = video;

  function frameHook(now) {
    video.tick(now);
    page.frames++;
    // The game drew in the frame callback that ran just before this one.
    if (page.firstFrameMs === null) {
      page.firstFrameMs = performance.now();
      if (page.music) {  // tests: what the first frame waited for, and what it cost
        page.firstFrameMusic = page.music();
        page.firstFrameStats = page.stats();
      }
      afterFirstFrame();
    }
    synth.tick();
    if (Module._zv_quit && Module._zv_quit()) message('Zarvello 已退出');
    requestAnimationFrame(frameHook);
  }

  // What can wait until the game is on screen.
  function afterFirstFrame() {
    document.getElementById('splash').hidden = true;
    synth.start();
    if (art) art.postMessage('art-rest.bin');
    // The first visit installs the worker, which then fetches every file of the page
    // for the next start. Later visits leave it to the browser, which looks for a new
    // build at every start; registering again would fetch a waiting build once more.
    if (sw) {
      sw.getRegistration().then((reg) => reg || sw.register('sw.js'))
        .catch((e) => console.warn('zarvello: no offline start (' + e + ')'));
    }
  }

  // Canvas 2D by default: in headless Chromium (software drawing) it holds 60 frames
  // a second with a full tower, WebGL2 a little less; ?renderer=webgl2 picks the other.
  const gl = window.ZarvelloGl(canvas, query.get('renderer') === 'webgl2' ? 'webgl2' : 'canvas2d');
  page.renderer = gl && gl.kind;
  if (!gl) {
    message('This browser cannot draw on a canvas: Zarvello cannot run here.');
    return;
  }

  window.Module = {
    arguments: args,
    canvas,
    zvGl: gl,
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    zvShowVideo: (placement, seconds, title) => video.show(placement, seconds, title),
    zvOpenUrl: (url) => { if (/^(https?|mailto):/i.test(url)) window.open(url, '_blank', 'noopener'); },
    zvLog: (level, line) => {
      page.log.push(line);
      if (page.log.length > 500) page.log.shift();
      (level >= 2 ? console.error : level === 1 ? console.warn : console.log)('[zarvello] ' + line);
    },
    zvNeedSamples: (name) => synth.need(name),
    // The game's canvas on the page: the video overlay's frame lies over it.
    zvCanvasRect: (x, y, w, h) => {
      page.canvasRect = { x, y, w, h };
      Object.assign(video.el.querySelector('.frame').style, { left: x + 'px', top: y + 'px', width: w + 'px', height: h + 'px' });
    },
    // The module compiled above, instantiated once the fonts are there.
    instantiateWasm: (imports, receive) => {
      Promise.all([compiled, fonts]).then(([module]) => {
        // From now the first pictures may hold the first frame for about what drawing
        // them takes.
        artOrLater = Promise.race([firstArtHere, new Promise((r) => setTimeout(r, ART_WAIT_MS))]);
        gameStarted = true;
        return WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      }).catch((e) => {
        console.error('zarvello: the game did not load: ' + e);
        message('Zarvello could not load: ' + e);
      });
      return {};
    },
    // Before main: the first screens' pictures, if already here.
    onRuntimeInitialized: () => {
      page.runtimeMs = performance.now();
      runtimeUp = true;
      if (firstArt) giveArt(firstArt);
      firstArt = null;
    },
    // After main: the game exists from then on.
    postRun: [() => {
      page.mainMs = performance.now();
      resize();
      window.addEventListener('resize', resize);
      if (document.hidden) Module._zv_hidden(1);
      artOrLater.then(() => {
        page.framesMs = performance.now();
        framesStarted = true;
        Module._zv_start_frames();
        requestAnimationFrame(frameHook);
        page.ready = true;
      });
    }],
  };

  // ---- one writer per save across the tabs of a browser ----
  // The tab that holds the save's lock plays on it for as long as it is open; a tab
  // opened beside it says so and does not start the game, so nothing it would save can
  // overwrite the other's. A reload finds the lock a moment after its old page let go
  // of it, so the ask is repeated once.
  const SAVE_IN_USE = 'Zarvello 已在另一个标签页中运行。为保护存档，此页不会开始游戏：请回到那个标签页，或关闭它后刷新此页。';
  function takeSaveLock() {
    if (query.get('store') === 'memory') return Promise.resolve(true);
    if (!navigator.locks) return Promise.resolve(claimSave());
    const ask = () => new Promise((resolve) => {
      navigator.locks.request('zarvello.save', { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        return lock ? new Promise(() => {}) : undefined;  // held until the page goes
      });
    });
    return ask().then((got) => got || new Promise((r) => setTimeout(r, 600)).then(ask));
  }

  // Without Web Locks (a page served without https), the newest tab takes the save:
  // it says so in an item of its own before the game reads the save, and a tab that
  // sees another tab's claim stops saving (the store's writes are refused from then
  // on) and says why, so the newer tab's game is the only one that lands.
  const CLAIM = 'zarvello.writer';
  const SAVE_TAKEN = 'Zarvello 已在另一个标签页中打开，此页已停止保存。请在那个标签页中继续；刷新此页会把存档接回这里。';
  function claimSave() {
    const tab = Math.random().toString(36).slice(2) + Date.now().toString(36);
    try {
      localStorage.setItem(CLAIM, tab);
    } catch (e) {
      return true;  // nothing can be saved either; the store says so
    }
    window.addEventListener('storage', (e) => {
      if (e.key !== CLAIM || e.newValue === null || e.newValue === tab || page.saveStopped) return;
      page.saveStopped = SAVE_TAKEN;
      message(SAVE_TAKEN);
    });
    return true;
  }

  function saveInUse() {
    message(SAVE_IN_USE);
    page.saveInUse = true;
  }

  takeSaveLock().then((writer) => {
    if (!writer) return saveInUse();
    const script = document.createElement('script');
    script.src = 'zarvello.js';
    document.body.appendChild(script);
  });

  if (query.has('test')) {
    page.stats = () => JSON.parse(Module.UTF8ToString(Module._zv_test_stats()));
    page.script = (text) => withText(text, (p) => Module._zv_test_script(p));
    // What the page's tests read: the game's state and where its objects are.
    page.state = () => JSON.parse(Module.UTF8ToString(Module._zv_test_state()));
    page.rects = (prefix) => withText(prefix, (p) => JSON.parse(Module.UTF8ToString(Module._zv_test_rects(p))));
    page.music = () => JSON.parse(Module.UTF8ToString(Module._zv_test_music()));
    page.art = () => JSON.parse(Module.UTF8ToString(Module._zv_test_art()));
    page.steps = (n) => Module._zv_test_steps(n);
  }
})();
