// The page's half of the renderer: it draws the textured triangles the game sends
// (hosts/web/WebRenderer.cpp decides everything else), with WebGL2 or Canvas 2D.
// Labels are measured and drawn by Canvas 2D's fillText in both.
'use strict';

const zvFont = (px, bold) => `${bold ? 'bold ' : ''}${px}px "Zarvello Sans", sans-serif`;
const zvCss = (c, withAlpha) => {
  const r = Math.floor(c / 16777216) % 256, g = Math.floor(c / 65536) % 256, b = Math.floor(c / 256) % 256;
  return withAlpha ? `rgba(${r},${g},${b},${(c % 256) / 255})` : `rgb(${r},${g},${b})`;
};

// Lines of a label, laid out by the game: left, centred or right in the block,
// baselines `advance` apart, the first 0.92 em below the block's top.
function zvDrawLabel(ctx, lines, px, bold, outline, align, w, pad, advance, fill, edge) {
  ctx.font = zvFont(px, bold);
  ctx.textBaseline = 'alphabetic';
  ctx.lineJoin = 'round';
  const blockW = w - 2 * pad;
  lines.split('\n').forEach((line, i) => {
    const lw = ctx.measureText(line).width;
    const x = pad + (align === 0 ? 0 : align === 2 ? blockW - lw : (blockW - lw) / 2);
    const y = pad + i * advance + Math.round(px * 0.92);
    if (outline > 0) {
      ctx.lineWidth = 2 * outline;
      ctx.strokeStyle = zvCss(edge, true);
      ctx.strokeText(line, x, y);
    }
    ctx.fillStyle = zvCss(fill, false);
    ctx.fillText(line, x, y);
  });
}

window.ZarvelloGl = function (canvas, kind) {
  return kind === 'webgl2' ? zvWebGl2(canvas) : zvCanvas2d(canvas);
};

function zvWebGl2(canvas) {
  const gl = canvas.getContext('webgl2', { alpha: false, antialias: false, premultipliedAlpha: false });
  if (!gl) return null;
  const vs = `#version 300 es
    in vec2 pos; in vec2 uv; in vec4 col; uniform vec2 size; out vec2 vUv; out vec4 vCol;
    void main() { vUv = uv; vCol = col; gl_Position = vec4(pos.x / size.x * 2.0 - 1.0, 1.0 - pos.y / size.y * 2.0, 0, 1); }`;
  const fs = `#version 300 es
    precision mediump float; in vec2 vUv; in vec4 vCol; uniform sampler2D tex; out vec4 outColor;
    void main() { outColor = texture(tex, vUv) * vCol; }`;
  function shader(kind, src) {
    const s = gl.createShader(kind);
    gl.shaderSource(s, src);
    gl.compileShader(s);
    if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(s));
    return s;
  }
  const prog = gl.createProgram();
  gl.attachShader(prog, shader(gl.VERTEX_SHADER, vs));
  gl.attachShader(prog, shader(gl.FRAGMENT_SHADER, fs));
  gl.linkProgram(prog);
  if (!gl.getProgramParameter(prog, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(prog));
  gl.useProgram(prog);
  const sizeAt = gl.getUniformLocation(prog, 'size');
  const buffer = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
  // x y u v r g b a, 32 bytes a vertex.
  [['pos', 2, 0], ['uv', 2, 8], ['col', 4, 16]].forEach(([name, n, offset]) => {
    const at = gl.getAttribLocation(prog, name);
    gl.enableVertexAttribArray(at);
    gl.vertexAttribPointer(at, n, gl.FLOAT, false, 32, offset);
  });
  // Straight alpha, as the game's colours and pictures are.
  gl.enable(gl.BLEND);
  gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);

  const textures = new Map();
  function texture(id) {
    let t = textures.get(id);
    if (!t) {
      t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      textures.set(id, t);
    }
    gl.bindTexture(gl.TEXTURE_2D, t);
    return t;
  }
  function upload(id, w, h, rgba) {
    texture(id);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
  }
  upload(1, 1, 1, new Uint8Array([255, 255, 255, 255]));  // plain rects

  const scratch = document.createElement('canvas');
  const ctx = scratch.getContext('2d');

  return {
    kind: 'webgl2',
    upload,
    drop(id) {
      const t = textures.get(id);
      if (t) gl.deleteTexture(t);
      textures.delete(id);
    },
    measure(text, px, bold) {
      ctx.font = zvFont(px, bold);
      return Math.ceil(ctx.measureText(text).width);
    },
    text(id, lines, px, bold, outline, align, w, h, pad, advance, fill, edge) {
      scratch.width = w;
      scratch.height = h;
      zvDrawLabel(ctx, lines, px, bold, outline, align, w, pad, advance, fill, edge);
      texture(id);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, scratch);
    },
    draw(vertices, batches, count, pw, ph, r, g, b) {
      gl.viewport(0, 0, pw, ph);
      gl.disable(gl.SCISSOR_TEST);
      gl.clearColor(r, g, b, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      gl.enable(gl.SCISSOR_TEST);
      gl.uniform2f(sizeAt, pw, ph);
      gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
      gl.bufferData(gl.ARRAY_BUFFER, vertices, gl.STREAM_DRAW);
      for (let i = 0; i < count; ++i) {
        const o = i * 7;
        if (batches[o + 6] === 0) continue;
        texture(batches[o]);
        // GL counts scissor rows from the bottom.
        gl.scissor(batches[o + 1], ph - batches[o + 2] - batches[o + 4], batches[o + 3], batches[o + 4]);
        gl.drawArrays(gl.TRIANGLES, batches[o + 5], batches[o + 6]);
      }
    },
  };
}

// Canvas 2D: quads become drawImage, plain rects fillRect; a tint other than white
// draws from a tinted copy of the picture (kept per colour); other triangles are
// drawn one by one through a clip and the affine map of their corners.
function zvCanvas2d(canvas) {
  const ctx = canvas.getContext('2d', { alpha: false });
  if (!ctx) return null;
  const textures = new Map();  // id -> { image, tints: Map }
  const measurer = document.createElement('canvas').getContext('2d');
  const near = (a, b) => Math.abs(a - b) < 1e-4;

  function tinted(t, r, g, b) {
    const key = `${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)}`;
    let c = t.tints.get(key);
    if (!c) {
      c = document.createElement('canvas');
      c.width = t.image.width;
      c.height = t.image.height;
      const x = c.getContext('2d');
      x.drawImage(t.image, 0, 0);
      x.globalCompositeOperation = 'multiply';
      x.fillStyle = `rgb(${key})`;
      x.fillRect(0, 0, c.width, c.height);
      x.globalCompositeOperation = 'destination-in';  // the picture's own alpha back
      x.drawImage(t.image, 0, 0);
      t.tints.set(key, c);
    }
    return c;
  }

  function triangle(img, v, a, b, c) {
    const [x0, y0, u0, v0] = [v[a], v[a + 1], v[a + 2] * img.width, v[a + 3] * img.height];
    const [x1, y1, u1, v1] = [v[b], v[b + 1], v[b + 2] * img.width, v[b + 3] * img.height];
    const [x2, y2, u2, v2] = [v[c], v[c + 1], v[c + 2] * img.width, v[c + 3] * img.height];
    const det = (u1 - u0) * (v2 - v0) - (u2 - u0) * (v1 - v0);
    if (Math.abs(det) < 1e-9) return;
    // The map from picture coordinates to the screen that takes the corners home.
    const m11 = ((x1 - x0) * (v2 - v0) - (x2 - x0) * (v1 - v0)) / det;
    const m12 = ((y1 - y0) * (v2 - v0) - (y2 - y0) * (v1 - v0)) / det;
    const m21 = ((x2 - x0) * (u1 - u0) - (x1 - x0) * (u2 - u0)) / det;
    const m22 = ((y2 - y0) * (u1 - u0) - (y1 - y0) * (u2 - u0)) / det;
    ctx.save();
    ctx.beginPath();
    ctx.moveTo(x0, y0);
    ctx.lineTo(x1, y1);
    ctx.lineTo(x2, y2);
    ctx.closePath();
    ctx.clip();
    ctx.transform(m11, m12, m21, m22, x0 - m11 * u0 - m21 * v0, y0 - m12 * u0 - m22 * v0);
    ctx.drawImage(img, 0, 0);
    ctx.restore();
  }

  function upload(id, w, h, rgba) {
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), w, h), 0, 0);
    textures.set(id, { image: c, tints: new Map() });
  }
  upload(1, 1, 1, new Uint8Array([255, 255, 255, 255]));  // plain rects (drawn as fillRect)

  return {
    kind: 'canvas2d',
    upload,
    drop(id) { textures.delete(id); },
    measure(text, px, bold) {
      measurer.font = zvFont(px, bold);
      return Math.ceil(measurer.measureText(text).width);
    },
    text(id, lines, px, bold, outline, align, w, h, pad, advance, fill, edge) {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      zvDrawLabel(c.getContext('2d'), lines, px, bold, outline, align, w, pad, advance, fill, edge);
      textures.set(id, { image: c, tints: new Map() });
    },
    draw(v, batches, count, pw, ph, r, g, b) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = `rgb(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)})`;
      ctx.fillRect(0, 0, pw, ph);
      for (let i = 0; i < count; ++i) {
        const o = i * 7;
        const id = batches[o], first = batches[o + 5], n = batches[o + 6];
        const t = textures.get(id);
        if (!t || n === 0) continue;
        ctx.save();
        ctx.beginPath();
        ctx.rect(batches[o + 1], batches[o + 2], batches[o + 3], batches[o + 4]);
        ctx.clip();
        let k = first;
        while (k + 3 <= first + n) {
          const a = k * 8;
          const cr = v[a + 4], cg = v[a + 5], cb = v[a + 6];
          ctx.globalAlpha = Math.max(0, Math.min(1, v[a + 7]));
          // A quad as WebRenderer writes it: corners 0 1 2, then 0 2 5.
          const isQuad = k + 6 <= first + n && near(v[a + 24], v[a]) && near(v[a + 25], v[a + 1]) &&
            near(v[a + 32], v[a + 16]) && near(v[a + 33], v[a + 17]) && near(v[a + 9], v[a + 1]) &&
            near(v[a + 40], v[a]) && near(v[a + 41], v[a + 17]);
          if (isQuad && id === 1) {
            ctx.fillStyle = `rgb(${Math.round(cr * 255)},${Math.round(cg * 255)},${Math.round(cb * 255)})`;
            ctx.fillRect(v[a], v[a + 1], v[a + 16] - v[a], v[a + 17] - v[a + 1]);
            k += 6;
            continue;
          }
          const white = cr > 0.999 && cg > 0.999 && cb > 0.999;
          const img = white ? t.image : tinted(t, cr, cg, cb);
          if (isQuad) {
            let x0 = v[a], y0 = v[a + 1], x1 = v[a + 16], y1 = v[a + 17];
            let u0 = v[a + 2], v0 = v[a + 3], u1 = v[a + 18], v1 = v[a + 19];
            // Mirrored pictures: drawImage takes no negative source, so flip the target.
            const fx = u1 < u0, fy = v1 < v0;
            const sx = Math.min(u0, u1) * img.width, sy = Math.min(v0, v1) * img.height;
            const sw = Math.abs(u1 - u0) * img.width, sh = Math.abs(v1 - v0) * img.height;
            if (sw > 0 && sh > 0 && x1 > x0 && y1 > y0) {
              if (fx || fy) {
                ctx.save();
                ctx.translate(fx ? x0 + x1 : 0, fy ? y0 + y1 : 0);
                ctx.scale(fx ? -1 : 1, fy ? -1 : 1);
                ctx.drawImage(img, sx, sy, sw, sh, x0, y0, x1 - x0, y1 - y0);
                ctx.restore();
              } else {
                ctx.drawImage(img, sx, sy, sw, sh, x0, y0, x1 - x0, y1 - y0);
              }
            }
            k += 6;
          } else {
            triangle(img, v, a, a + 8, a + 16);
            k += 3;
          }
        }
        ctx.restore();
      }
    },
  };
}
