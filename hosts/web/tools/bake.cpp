// Build-time helper of the page, run under node. It draws with the same compiler and
// flags as the page, so what it writes are the very pixels the page would draw.
//
//   zarvello-bake.js pictures OUT_DIR NAME...
//       the named pictures as raw straight RGBA (OUT_DIR/NAME.rgba, sizes in
//       OUT_DIR/index.json), for the icons and the page's colours (tools/page_art.py)
//   zarvello-bake.js packs FIRST REST [SCRIPT...]
//       the art as two packs (hosts/web/ArtPack.h): FIRST holds what the first frame of a
//       new game draws (the products the choice offers first depend on the seed: those
//       of seed 7), and of each script's game when it starts again (a returning
//       player's first screen); REST every other picture of the art
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ArtCache.h"
#include "render/DrawCull.h"
#include "render/DrawList.h"
#include "hosts/core/Script.h"
#include "hosts/core/Session.h"
#include "hosts/web/ArtPack.h"
#include "scene/art/Art.h"

namespace {

int Pictures(const std::string& out, int argc, char** argv) {
    const art::Library& lib = art::BuildLibrary();
    nlohmann::json index = nlohmann::json::object();
    for (int i = 0; i < argc; ++i) {
        const std::string name = argv[i];
        const engine::SpritePtr s = lib.Get(name);
        if (!s) {
            std::fprintf(stderr, "zarvello-bake: no picture '%s' in the art\n", name.c_str());
            return 1;
        }
        const auto& px = s->pixels();
        std::ofstream f(out + "/" + name + ".rgba", std::ios::binary);
        f.write(reinterpret_cast<const char*>(px.data()), static_cast<std::streamsize>(px.size()));
        if (!f) {
            std::fprintf(stderr, "zarvello-bake: cannot write %s/%s.rgba\n", out.c_str(), name.c_str());
            return 1;
        }
        index[name] = {s->width, s->height};
    }
    std::ofstream f(out + "/index.json");
    f << index.dump() << "\n";
    return f ? 0 : 1;
}

// Writes every picture drawn while it is installed into the pack in hand.
class Recorder final : public engine::ArtCache {
public:
    std::string* pack = nullptr;
    int pictures = 0;
    bool Find(const engine::ArtKey&, std::vector<std::uint8_t>&) override { return false; }
    void Keep(const engine::ArtKey& key, const std::vector<std::uint8_t>& rgba) override {
        if (!pack || !seen_.insert(key.hash).second) return;
        web::AppendArtEntry(*pack, key, rgba);
        ++pictures;
    }

private:
    std::set<engine::ArtHash> seen_;
};

// One frame of the session drawn as the page draws it: the list, its culling, the pixels
// of every picture it submits.
void DrawFrame(host::Session& session) {
    session.Step(1.f / 60);
    engine::DrawTarget target;
    engine::DrawListBuilder builder;
    engine::DrawList list;
    builder.Build(session.runtime(), target, list);
    engine::DrawCuller().Cull(list);
    for (const engine::DrawCmd& c : list.cmds)
        if (c.texture) c.texture->pixels();
}

bool Write(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

int Packs(const std::string& firstPath, const std::string& restPath, int argc, char** argv) {
    auto recorder = std::make_shared<Recorder>();
    engine::SetArtCache(recorder);
    std::string first(web::kArtPackMagic), rest(web::kArtPackMagic);
    recorder->pack = &first;
    auto options = [](const char* sdk) {
        host::SessionOptions o;
        o.store = "memory";
        o.seed = 7;
        o.sdkAuto = sdk;
        return o;
    };
    {
        host::Session session(options("none"));
        session.Start();
        DrawFrame(session);
    }
    for (int i = 0; i < argc; ++i) {
        std::ifstream in(argv[i]);
        std::stringstream text;
        text << in.rdbuf();
        host::ScriptError err;
        auto lines = host::ParseScript(text.str(), err);
        if (!in || !lines) {
            std::fprintf(stderr, "zarvello-bake: %s line %d: %s\n", argv[i], err.line, err.message.c_str());
            return 1;
        }
        host::Session session(options("complete"));
        host::ScriptRunner runner(session);
        runner.writeOut = [](const std::string&) {};
        if (runner.Run(*lines, argv[i]) != 0) {
            std::fprintf(stderr, "zarvello-bake: %s did not run through\n", argv[i]);
            return 1;
        }
        session.Restart();
        DrawFrame(session);
    }
    const art::Library& lib = art::BuildLibrary();
    const int firstPictures = recorder->pictures;
    recorder->pack = &rest;
    for (const auto& [name, sprite] : lib.sprites) sprite->pixels();
    engine::SetArtCache(nullptr);
    if (!Write(firstPath, first) || !Write(restPath, rest)) {
        std::fprintf(stderr, "zarvello-bake: cannot write the packs\n");
        return 1;
    }
    std::printf("art packs: %d pictures (%zu bytes) for the first screens, %d (%zu bytes) more\n", firstPictures,
                first.size(), recorder->pictures - firstPictures, rest.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "pictures" && argc >= 4) return Pictures(argv[2], argc - 3, argv + 3);
    if (mode == "packs" && argc >= 4) return Packs(argv[2], argv[3], argc - 4, argv + 4);
    std::fprintf(stderr, "usage: zarvello-bake pictures OUT_DIR NAME... | packs FIRST REST [SCRIPT...]\n");
    return 2;
}
