// Node has no localStorage: this stand-in (joined to the web build's host tests)
// behaves like a browser's, down to the quota error, which tests set with `quota`.
// Plain old JavaScript: emscripten's optimiser reads this file too.
if (typeof globalThis.localStorage === 'undefined') {
  var zvItems = new Map();
  globalThis.localStorage = {
    quota: Infinity,
    getItem: function (k) { k = String(k); return zvItems.has(k) ? zvItems.get(k) : null; },
    setItem: function (k, v) {
      k = String(k); v = String(v);
      var total = k.length + v.length;
      zvItems.forEach(function (b, a) { if (a !== k) total += a.length + b.length; });
      if (total > this.quota) {
        var e = new Error('The quota has been exceeded.');
        e.name = 'QuotaExceededError';
        throw e;
      }
      zvItems.set(k, v);
    },
    removeItem: function (k) { zvItems.delete(String(k)); },
    clear: function () { zvItems.clear(); },
  };
}
