/*
 * Carries items between C++ strings and the page's localStorage through three inline JavaScript
 * functions. Each catches what the browser throws: a failed read becomes null, a failed write a
 * reason text, and a failed removal passes silently.
 */
#include "hosts/web/BrowserItems.h"

#include <emscripten.h>

#include <cstdlib>

// Each returns a malloc'd UTF-8 text (freed here) or null.
EM_JS(char*, zv_items_get, (const char* key), {
    var v = null;
    try {
        v = globalThis.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        return 0;
    }
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});

// Null when the write landed, else the browser's reason. A tab whose save another
// tab took (page.js) writes nothing more.
EM_JS(char*, zv_items_set, (const char* key, const char* value), {
    try {
        var page = globalThis.zarvelloPage;
        // Thrown inside the try, so a stopped tab reports its reason by the same path as a browser
        // refusal.
        if (page && page.saveStopped) throw new Error(page.saveStopped);
        globalThis.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        var why = String((e && e.name) || e) + (e && e.message ? ": " + e.message : "");
        // The length leaves out the closing zero, hence the extra byte: "é" needs 2 + 1 = 3.
        var n = lengthBytesUTF8(why) + 1;
        var p = _malloc(n);
        stringToUTF8(why, p, n);
        return p;
    }
});

EM_JS(void, zv_items_remove, (const char* key), {
    try {
        var page = globalThis.zarvelloPage;
        if (page && page.saveStopped) return;
        globalThis.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

namespace web {

std::optional<std::string> BrowserItems::Get(const std::string& key) const {
    char* p = zv_items_get(key.c_str());
    if (!p) return std::nullopt;
    // An item holding empty text arrives as a non-null pointer, so it stays distinct from a
    // missing one.
    std::string text(p);
    std::free(p);
    return text;
}

bool BrowserItems::Set(const std::string& key, const std::string& value, std::string& error) {
    char* why = zv_items_set(key.c_str(), value.c_str());
    if (!why) return true;
    error = why;
    std::free(why);
    return false;
}

void BrowserItems::Remove(const std::string& key) { zv_items_remove(key.c_str()); }

}  // namespace web
