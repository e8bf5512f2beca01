// Build-time helper of the page, run under node: writes pictures of the game's art as
// raw straight RGBA, for the icons and the page's colours (tools/make_manifest.py).
// The same compiler and flags as the page draw them, so they are the very pixels the
// page would draw.
// Usage: zarvello-bake.js OUT_DIR NAME...   writes OUT_DIR/NAME.rgba and OUT_DIR/index.json
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "scene/art/Art.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zarvello-bake OUT_DIR NAME...\n");
        return 2;
    }
    const std::string out = argv[1];
    const art::Library& lib = art::BuildLibrary();
    nlohmann::json index = nlohmann::json::object();
    for (int i = 2; i < argc; ++i) {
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
