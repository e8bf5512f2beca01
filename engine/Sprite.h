#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture drawn once at start-up: straight (not premultiplied) RGBA8, rows top to
// bottom. Sprites are shared and never change after creation, so hosts may cache
// textures by address.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    static std::shared_ptr<Sprite> Make(std::string name, int width, int height) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        s->width = width;
        s->height = height;
        s->rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
        return s;
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
