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

// Four rockets rising in turn, each bursting into a ring of sparks that fall and fade.
void DrawFireworks(const ParticleFrame& f) {
    static constexpr Color palette[] = {{1, 0.35f, 0.35f, 1}, {1, 0.85f, 0.25f, 1}, {0.4f, 0.9f, 1, 1},
                                        {0.65f, 1, 0.45f, 1}, {1, 0.5f, 1, 1}};
    const Vec2 c = f.centre;
    const float extent = f.extent;
    const std::uint32_t seed = f.seed;
    for (int j = 0; j < 4; ++j) {
        float start = j * 0.18f, rise = 0.22f, life = 0.45f;
        float lu = (f.u - start);
        if (lu < 0 || lu > rise + life) continue;
        Vec2 burst{c.x + (Hash01(seed, j * 31) - 0.5f) * extent * 1.4f,
                   c.y + (Hash01(seed, j * 37) - 0.2f) * extent * 0.6f};
        Color col = palette[static_cast<int>(Hash01(seed, j * 41) * 5) % 5];
        if (lu < rise) {
            float k = lu / rise;
            Vec2 from{burst.x, c.y - extent * 0.8f};
            f.Dot({from.x, from.y + (burst.y - from.y) * k}, 3.5f, {1, 0.95f, 0.8f, 1});
            continue;
        }
        float k = (lu - rise) / life;  // 0..1 through the burst
        float fade = 1 - k * k;
        for (int i = 0; i < 26; ++i) {
            float a = (i + Hash01(seed + j, i) * 0.6f) / 26 * 2 * kPi;
            float v = extent * (0.28f + 0.12f * Hash01(seed + j, i + 100));
            float dist = v * (1 - (1 - k) * (1 - k));
            Vec2 p{burst.x + std::cos(a) * dist, burst.y + std::sin(a) * dist - 40 * k * k};
            f.Dot(p, 4.f * fade + 1, {col.r, col.g, col.b, fade});
            f.Dot(p, 1.8f, {1, 1, 1, fade});
        }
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
    engine::SetParticleLook(rt, kFireworksLook, DrawFireworks);
    engine::SetParticleLook(rt, kCoinsLook, DrawCoins);
}

}  // namespace scene
