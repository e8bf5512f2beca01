// The page around the game: the canvas, input, sound, visibility, the video
// overlay of the simulated SDK, and (with ?test) hooks for the page's tests.
// The game itself is zarvello.js/.wasm, which calls back through Module.zv*.
'use strict';

(function () {
  const CANVAS_W = 540, CANVAS_H = 960;
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById('game');
  const args = [];
  if (query.get('store') === 'memory') args.push('--store', 'memory');
  if (query.has('sdk-auto')) args.push('--sdk-auto', query.get('sdk-auto'));
  if (query.has('seed')) args.push('--seed', query.get('seed'));
  if (query.has('reset')) args.push('--reset');
  if (query.has('video-seconds')) args.push('--video-seconds', query.get('video-seconds'));
  if (query.has('fixed-frames')) args.push('--fixed-frames', query.get('fixed-frames'));

  const page = { frames: 0, firstFrameMs: null, log: [] };
  window.zarvelloPage = page;

  // The letterboxed canvas rect in CSS pixels, as the game's viewport computes it.
  function canvasRect() {
    const w = window.innerWidth, h = window.innerHeight;
    const scale = Math.min(w / CANVAS_W, h / CANVAS_H);
    return { x: (w - CANVAS_W * scale) / 2, y: (h - CANVAS_H * scale) / 2, w: CANVAS_W * scale, h: CANVAS_H * scale };
  }

  function resize() {
    const dpr = window.devicePixelRatio || 1;
    const w = window.innerWidth, h = window.innerHeight;
    canvas.width = Math.max(1, Math.round(w * dpr));
    canvas.height = Math.max(1, Math.round(h * dpr));
    if (Module._zv_resize) Module._zv_resize(w, h, dpr);
    const r = canvasRect();
    const v = document.getElementById('video');
    Object.assign(v.style, { left: r.x + 'px', top: r.y + 'px', width: r.w + 'px', height: r.h + 'px' });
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
    page.audioStarted = true;
  }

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
    if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
    if (Module._zv_quit && Module._zv_quit()) {
      const m = document.getElementById('message');
      m.textContent = 'Zarvello 已退出';
      m.hidden = false;
    }
    requestAnimationFrame(frameHook);
  }

  // Canvas 2D by default: in headless Chromium (software drawing) it holds 60 frames
  // a second with a full tower, WebGL2 a little less; ?renderer=webgl2 picks the other.
  const gl = window.ZarvelloGl(canvas, query.get('renderer') === 'webgl2' ? 'webgl2' : 'canvas2d');
  page.renderer = gl && gl.kind;
  if (!gl) {
    const m = document.getElementById('message');
    m.textContent = 'This browser cannot draw on a canvas: Zarvello cannot run here.';
    m.hidden = false;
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
    // After main: the game exists from then on.
    postRun: [() => {
      resize();
      window.addEventListener('resize', resize);
      if (document.hidden) Module._zv_hidden(1);
      requestAnimationFrame(frameHook);
      page.ready = true;
    }],
  };

  // One writer per save across the tabs of a browser: the tab that holds the save's
  // lock plays on it for as long as it is open; a tab opened beside it says so and does
  // not start the game, so nothing it would save can overwrite the other's. A reload
  // finds the lock a moment after its old page let go of it, so the ask is repeated once.
  function takeSaveLock() {
    if (query.get('store') === 'memory' || !navigator.locks) return Promise.resolve(true);
    const ask = () => new Promise((resolve) => {
      navigator.locks.request('zarvello.save', { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        return lock ? new Promise(() => {}) : undefined;  // held until the page goes
      });
    });
    return ask().then((got) => got || new Promise((r) => setTimeout(r, 600)).then(ask));
  }

  function saveInUse() {
    const m = document.getElementById('message');
    m.textContent = 'Zarvello 已在另一个标签页中运行。为保护存档，此页不会开始游戏：请回到那个标签页，或关闭它后刷新此页。';
    m.hidden = false;
    page.saveInUse = true;
  }

  // The page's own font, cut to the game's characters; the game starts once both
  // weights are there, so its first measurements are made with them.
  const faces = [['normal', 'zarvello-sans-regular.woff2'], ['bold', 'zarvello-sans-bold.woff2']].map(
    ([weight, file]) => new FontFace('Zarvello Sans', `url(${file})`, { weight }));
  Promise.all(faces.map((f) => f.load().then(() => document.fonts.add(f))))
    .catch((e) => console.error('zarvello: the font did not load (' + e + '); text falls back to sans-serif'))
    .then(takeSaveLock)
    .then((writer) => {
      if (!writer) return saveInUse();
      const s = document.createElement('script');
      s.src = 'zarvello.js';
      document.body.appendChild(s);
    });

  if (query.has('test')) {
    page.stats = () => JSON.parse(Module.UTF8ToString(Module._zv_test_stats()));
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
    page.script = (text) => withText(text, (p) => Module._zv_test_script(p));
    // What the page's tests read: the game's state and where its objects are.
    page.state = () => JSON.parse(Module.UTF8ToString(Module._zv_test_state()));
    page.rects = (prefix) => withText(prefix, (p) => JSON.parse(Module.UTF8ToString(Module._zv_test_rects(p))));
  }
})();
