#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ArtCache.h"

namespace engine {

// The pixels of a sprite drawn on first use, and how to draw them.
struct SpritePainter {
    std::function<std::vector<std::uint8_t>()> paint;
    ArtHash hash = 0;  // 0: never looked up in the art cache
    std::once_flag once;
    std::atomic<bool> done{false};
    std::vector<std::uint8_t> rgba;
};

struct Sprite;
// A lazy sprite's pixels: from the installed art cache when it has them (see ArtCache.h),
// otherwise drawn and offered to it.
void PaintSprite(const Sprite& sprite, SpritePainter& painter);

// A picture: straight (not premultiplied) RGBA8, rows top to bottom. Sprites are shared
// and never change after creation, so hosts may cache textures by address. A sprite made
// with Lazy knows its size at once and draws its pixels the first time pixels() is
// asked for, so a run that shows nothing draws nothing; given a hash, it first looks
// for them in the art cache.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    // The pixels of a sprite made with them (Make, or filled in by hand); read through
    // pixels(), which also covers a lazy sprite.
    std::vector<std::uint8_t> rgba;
    std::shared_ptr<SpritePainter> painter = nullptr;  // set for a lazy sprite

    // width * height * 4 bytes.
    const std::vector<std::uint8_t>& pixels() const {
        if (!painter) return rgba;
        std::call_once(painter->once, [this, p = painter.get()] {
            PaintSprite(*this, *p);
            p->paint = nullptr;
            p->done = true;
        });
        return painter->rgba;
    }
    // False for a lazy sprite until its pixels were first asked for.
    bool drawn() const { return !painter || painter->done; }

    static std::shared_ptr<Sprite> Make(std::string name, int width, int height) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        s->width = width;
        s->height = height;
        s->rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
        return s;
    }
    // `paint` must return width * height * 4 bytes. A non-zero `hash` must change with
    // anything that changes the pixels; the art cache keeps them under it.
    static std::shared_ptr<Sprite> Lazy(std::string name, int width, int height,
                                        std::function<std::vector<std::uint8_t>()> paint, ArtHash hash = 0) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        s->width = width;
        s->height = height;
        s->painter = std::make_shared<SpritePainter>();
        s->painter->paint = std::move(paint);
        s->painter->hash = hash;
        return s;
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
