#include "scene/Looks.h"

#include <cmath>

#include "render/ParticleLooks.h"

namespace scene {

namespace {

using engine::Color;
using engine::Hash01;
using engine::ParticleFrame;
using engine::Vec2;

constexpr float kPi = 3.14159265358979f;

// A booster's start: gold glints popping round the centre and gone within the effect,
// each a bright dot with a long and a short ray crossed, as a star twinkles.
void DrawGlints(const ParticleFrame& f) {
    const Vec2 c = f.centre;
    const float unit = f.target().scale;
    constexpr int kGlints = 7;
    for (int i = 0; i < kGlints; ++i) {
        const float start = 0.3f * i / (kGlints - 1), life = 0.5f;
        const float k = (f.u - start) / life;  // 0..1 through this glint
        if (k < 0 || k > 1) continue;
        const float a = (i + 0.35f * Hash01(f.seed, i)) / kGlints * 2 * kPi;
        const float r = f.extent * (0.3f + 0.18f * Hash01(f.seed, i + 20));
        const float s = std::sin(k * kPi) * (0.7f + 0.5f * Hash01(f.seed, i + 40));
        const Vec2 q = f.target().ToPixels({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
        const float ray = 12 * s * unit, thin = 1.6f * s * unit;
        const Color gold{1, 0.86f, 0.32f, 0.95f};
        f.Disc({q.x - ray, q.y - thin, 2 * ray, 2 * thin}, gold);
        f.Disc({q.x - thin, q.y - ray * 0.8f, 2 * thin, 1.6f * ray}, gold);
        f.Disc({q.x - 3 * s * unit, q.y - 3 * s * unit, 6 * s * unit, 6 * s * unit}, {1, 1, 0.9f, 1});
    }
}

// Sixteen spinning coins thrown up and falling back.
void DrawCoins(const ParticleFrame& f) {
    const Vec2 c = f.centre;
    const float unit = f.target().scale;
    for (int i = 0; i < 16; ++i) {
        float vx = (Hash01(f.seed, i) - 0.5f) * 520;
        float vy = 260 + Hash01(f.seed, i + 50) * 320;
        float tt = f.t * (0.8f + 0.4f * Hash01(f.seed, i + 90));
        Vec2 p{c.x + vx * tt, c.y + vy * tt - 0.5f * 1400 * tt * tt};
        float fade = 1 - f.u * f.u * f.u;
        float spin = std::abs(std::cos(tt * 9 + i));
        float r = 10;
        Vec2 q = f.target().ToPixels(p);
        float rx = r * unit * (0.35f + 0.65f * spin), ry = r * unit;
        // A dark rim and a bright face.
        f.Disc({q.x - rx, q.y - ry, 2 * rx, 2 * ry}, {180 / 255.f, 120 / 255.f, 20 / 255.f, fade});
        f.Disc({q.x - rx * 0.75f, q.y - ry * 0.75f, 1.5f * rx, 1.5f * ry}, {1, 214 / 255.f, 60 / 255.f, fade});
    }
}

}  // namespace

void RegisterLooks(engine::Runtime& rt) {
    engine::SetParticleLook(rt, kGlintsLook, DrawGlints);
    engine::SetParticleLook(rt, kCoinsLook, DrawCoins);
}

}  // namespace scene
