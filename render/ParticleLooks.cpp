/*
 * Keeps one table of particle looks per runtime and draws the sparkles. A look draws through the
 * ParticleFrame it is handed. Scatter comes from Hash01 of the frame's seed, so dots hold their
 * places between frames without stored state.
 */
#include "render/ParticleLooks.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Runtime.h"
#include "engine/RuntimeLocal.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

using LookTable = std::map<std::string, ParticleLook, std::less<>>;
const RuntimeLocal<LookTable> looks;

}  // namespace

void ParticleFrame::Disc(const DrawRect& pixels, Color c) const {
    DrawCmd& d = out_->Add(DrawCmd::Kind::Image, clip_);
    d.texture = DotSprite().get();
    d.color = c;
    d.rect = pixels;
}

void SetParticleLook(Runtime& rt, const std::string& name, ParticleLook look) {
    looks.In(rt.locals())[name] = std::move(look);
}

const ParticleLook* FindParticleLook(Runtime& rt, const std::string& name) {
    const LookTable* table = looks.PeekIn(rt.locals());
    if (!table) return nullptr;
    auto it = table->find(name);
    return it == table->end() ? nullptr : &it->second;
}

void DrawSparkles(const ParticleFrame& f) {
    const Vec2 c = f.centre;
    for (int i = 0; i < 14; ++i) {
        // The index offsets 0, 20 and 40 keep the hash inputs for x, y and phase apart for all 14
        // dots.
        Vec2 p{c.x + (Hash01(f.seed, i) - 0.5f) * f.extent, c.y + (Hash01(f.seed, i + 20) - 0.5f) * f.extent + 30 * f.u};
        float phase = Hash01(f.seed, i + 40);
        float tw = std::max(0.f, std::sin((f.u * 3 + phase) * kPi));
        f.Dot(p, 2 + 5 * tw, {1, 0.95f, 0.6f, tw * (1 - f.u * f.u)});
    }
}

float Hash01(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still
    // below 1.
    return (h >> 8) / 16777216.f;
}

}  // namespace engine
