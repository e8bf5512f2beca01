// The browser page's entry points. The page's script (shell/zarvello.js) passes
// the URL's options as arguments and calls the zv_* functions for input,
// visibility, sound and video answers.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "hosts/core/Script.h"
#include "engine/ArtCache.h"
#include "hosts/web/ArtPack.h"
#include "hosts/web/Page.h"
#include "scene/art/Art.h"
#include "scene/art/SoundSynth.h"

namespace {

std::unique_ptr<web::Page> g_page;
std::string g_reply;  // the last text handed to the page's script
std::vector<float> g_audio;
std::shared_ptr<web::PackArtCache> g_art;

web::PackArtCache& Art() {
    if (!g_art) {
        g_art = std::make_shared<web::PackArtCache>();
        engine::SetArtCache(g_art);
    }
    return *g_art;
}

void RunFrame() { g_page->Frame(emscripten_get_now()); }

// The page's script calls in only after main (postRun); a call before is its bug.
bool Ready() {
    if (!g_page) EM_ASM({ console.error("zarvello: called before the game started"); });
    return g_page != nullptr;
}

}  // namespace

extern "C" {

// The page's size and the screen's safe insets (top, right, bottom, left), in CSS pixels.
EMSCRIPTEN_KEEPALIVE void zv_resize(double cssWidth, double cssHeight, double pixelRatio, double top, double right,
                                    double bottom, double left) {
    if (!Ready()) return;
    const auto f = [](double v) { return static_cast<float>(v); };
    g_page->Resize(f(cssWidth), f(cssHeight), f(pixelRatio), {f(top), f(right), f(bottom), f(left)});
}
EMSCRIPTEN_KEEPALIVE void zv_pointer(int kind, double x, double y) {
    if (!Ready()) return;
    g_page->Pointer(kind, static_cast<float>(x), static_cast<float>(y));
}
EMSCRIPTEN_KEEPALIVE void zv_wheel(double x, double y, double notches) {
    if (!Ready()) return;
    g_page->Wheel(static_cast<float>(x), static_cast<float>(y), static_cast<float>(notches));
}
EMSCRIPTEN_KEEPALIVE void zv_back() {
    if (Ready()) g_page->Back();
}
EMSCRIPTEN_KEEPALIVE void zv_hidden(int hidden) {
    if (Ready()) g_page->SetHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void zv_video_finished(int placement, int watched) {
    if (!Ready()) return;
    g_page->VideoFinished(placement, watched != 0);
}
// The game's frames, from the next animation frame on; the page starts them once the
// first screen's pictures are here (or it waited long enough for them).
EMSCRIPTEN_KEEPALIVE void zv_start_frames() {
    static bool started = false;
    if (!Ready() || started) return;
    started = true;
    emscripten_set_main_loop(RunFrame, 0, false);
}

EMSCRIPTEN_KEEPALIVE int zv_quit() { return Ready() && g_page->quit() ? 1 : 0; }

// WebAudio pulls interleaved stereo frames; the buffer lives here.
EMSCRIPTEN_KEEPALIVE float* zv_audio_mix(int frames) {
    if (!Ready()) return nullptr;
    g_audio.resize(static_cast<std::size_t>(frames) * 2);
    g_page->audio().Mix(g_audio.data(), frames);
    return g_audio.data();
}

// The pictures baked into the page (art-first.bin before main, art-rest.bin after the
// first frame, each unzipped by the page): the art cache the lazy sprites consult before
// they draw. The page writes a pack into the room zv_art_room gives, then zv_art_take
// reads it there and says how many pictures the cache holds, or -1 for a damaged pack
// (what came before the damage is kept).
EMSCRIPTEN_KEEPALIVE std::uint8_t* zv_art_room(int size) {
    return size > 0 ? Art().Reserve(static_cast<std::size_t>(size)) : nullptr;
}
EMSCRIPTEN_KEEPALIVE int zv_art_take() {
    std::string error;
    if (!Art().Take(error)) {
        EM_ASM({ console.warn("zarvello: the page's pictures: " + UTF8ToString($0)); }, error.c_str());
        return -1;
    }
    return static_cast<int>(g_art->size());
}

// Sound runs from now on (the first tap let it start).
EMSCRIPTEN_KEEPALIVE void zv_audio_started() {
    if (Ready()) g_page->audio().audible = true;
}

// A clip the game asked for (zv_js_need_samples), made by the page's worker: room for
// its samples, then the word that they are written. Null or 0 when refused.
EMSCRIPTEN_KEEPALIVE float* zv_audio_buffer(const char* name, int count, int sampleRate) {
    return Ready() ? g_page->audio().SamplesBuffer(name, count, sampleRate) : nullptr;
}
EMSCRIPTEN_KEEPALIVE int zv_audio_written(const char* name) {
    return Ready() && g_page->audio().SamplesWritten(name) ? 1 : 0;
}
// The page cannot make it (no worker): made here.
EMSCRIPTEN_KEEPALIVE void zv_audio_here(const char* name) {
    if (Ready()) g_page->audio().MakeHere(name);
}

// ---- for the page's tests only (the script exposes them with ?test) ----

// The whole state as the headless runner dumps it.
EMSCRIPTEN_KEEPALIVE const char* zv_test_state() {
    if (!Ready()) return "null";
    g_reply = g_page->session().Dump().dump();
    return g_reply.c_str();
}

// Where the last frame drew each object, in CSS pixels of the canvas,
// {path: [x, y, w, h]}, for the objects whose path starts with the prefix (the
// first thing an object drew, its picture before its label).
EMSCRIPTEN_KEEPALIVE const char* zv_test_rects(const char* prefix) {
    if (!Ready()) return "{}";
    const std::string want = prefix;
    const float toCss = 1 / g_page->pixelRatio();
    nlohmann::json out = nlohmann::json::object();
    for (const engine::DrawElement& e : g_page->drawList().elements) {
        if (!e.object) continue;
        const std::string path = engine::DrawList::PathOf(e);
        if (path.compare(0, want.size(), want) != 0 || out.contains(path)) continue;
        out[path] = {e.rect.x * toCss, e.rect.y * toCss, e.rect.w * toCss, e.rect.h * toCss};
    }
    g_reply = out.dump();
    return g_reply.c_str();
}

// Runs a scenario script on the page's game, as zarvello-sim would (the page's
// tests use it to build a tower); the game then plays on. Returns the runner's
// exit code, 2 for a script that does not parse.
EMSCRIPTEN_KEEPALIVE int zv_test_script(const char* text) {
    if (!Ready()) return 2;
    host::ScriptError err;
    auto lines = host::ParseScript(text, err);
    if (!lines) {
        engine::Log::Error("script line " + std::to_string(err.line) + ": " + err.message);
        return 2;
    }
    host::ScriptRunner runner(g_page->session());
    return runner.Run(*lines, "page");
}

// Frame costs and what the renderer holds, for measurements.
EMSCRIPTEN_KEEPALIVE const char* zv_test_stats() {
    if (!Ready()) return "{}";
    const auto& st = g_page->drawList().stats;
    nlohmann::json out = {{"stepMs", g_page->stepMs()},       {"drawMs", g_page->drawMs()},
                          {"objects", st.objects},            {"images", st.images},
                          {"texts", st.texts},                {"batches", g_page->renderer().batches()},
                          {"spriteTextures", g_page->renderer().spriteTextures()},
                          {"textTextures", g_page->renderer().textTextures()},
                          // Pictures taken from the page's packs, drawn here (no picture
                          // in the packs), and still waiting in them.
                          {"artBaked", g_art ? g_art->hits() : 0}, {"artDrawn", g_art ? g_art->misses() : -1},
                          {"artLeft", g_art ? g_art->size() : 0}};
    g_reply = out.dump();
    return g_reply.c_str();
}

// Runs n game steps of 1/60 s back to back and gives the milliseconds a step took, for
// measurements (the game moves on by as many frames).
EMSCRIPTEN_KEEPALIVE double zv_test_steps(int n) {
    if (!Ready() || n <= 0) return 0;
    const double t0 = emscripten_get_now();
    for (int i = 0; i < n; ++i) g_page->session().Step(1.f / 60);
    return (emscripten_get_now() - t0) / n;
}

// Every picture the game holds so far, set beside the same picture drawn afresh here
// (the art cache put aside meanwhile): the baked ones must be the very pixels.
EMSCRIPTEN_KEEPALIVE const char* zv_test_art() {
    const std::shared_ptr<engine::ArtCache> cache = engine::CurrentArtCache();
    engine::SetArtCache(nullptr);
    const art::Library fresh = art::DrawLibrary();
    engine::SetArtCache(cache);
    nlohmann::json differ = nlohmann::json::array();
    int checked = 0;
    for (const auto& [name, sprite] : art::BuildLibrary().sprites) {
        if (!sprite->drawn()) continue;
        ++checked;
        const engine::SpritePtr other = fresh.Get(name);
        if (!other || other->pixels() != sprite->pixels()) differ.push_back(name);
    }
    g_reply = nlohmann::json{{"checked", checked}, {"differ", differ}}.dump();
    return g_reply.c_str();
}

// Where the music stands: made yet (and by whom it was asked), voices waiting for their
// clips, and whether the samples it has are the very ones the game makes itself.
EMSCRIPTEN_KEEPALIVE const char* zv_test_music() {
    if (!Ready()) return "{}";
    const web::WebAudioOut& audio = g_page->audio();
    nlohmann::json out = {{"audible", audio.audible}, {"waiting", audio.waitingVoices()}, {"mixerVoices", audio.mixerVoices()}};
    engine::GameObject* music = g_page->session().runtime().scene().FindByName("Music");
    auto* source = music ? music->GetComponent<engine::AudioSource>() : nullptr;
    if (source && source->clip) {
        const engine::AudioClip& clip = *source->clip;
        const bool made = !clip.synth || !clip.synth->make;
        out["made"] = made;
        if (made) {
            out["samples"] = clip.pcm().size();
            out["same"] = clip.pcm() == art::SynthesizeSound(clip.name).samples;
        }
    }
    g_reply = out.dump();
    return g_reply.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    web::PageOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--store" && hasValue) o.memoryStore = std::string(argv[++i]) == "memory";
        else if (a == "--sdk-auto" && hasValue) o.sdkAuto = argv[++i];
        else if (a == "--seed" && hasValue) o.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--video-seconds" && hasValue) o.videoSeconds = std::strtof(argv[++i], nullptr);
        else if (a == "--fixed-frames" && hasValue) o.fixedFrames = std::atoi(argv[++i]);
        else if (a == "--reset") o.reset = true;
    }
    if (!host::Session::ValidSdkPolicy(o.sdkAuto)) o.sdkAuto = "ask";
    if (!(o.videoSeconds > 0 && o.videoSeconds <= 60)) o.videoSeconds = 8;
    g_page = std::make_unique<web::Page>(o);
    return 0;
}
