#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Math.h"
#include "render/DrawList.h"

namespace engine {

class Runtime;

// One frame of a playing particle effect, as a look draws it: where it is, how far it
// spreads, how far through it is, and a pen onto the draw list clipped as the effect is.
class ParticleFrame {
public:
    Vec2 centre;         // canvas units
    float extent = 80;   // side of the square it spreads over, canvas units
    float t = 0;         // seconds into the effect
    float u = 0;         // t as a share of the duration
    std::uint32_t seed;  // from the object's name and how often it played: the same run draws the same

    const DrawTarget& target() const { return out_->target; }
    // A soft dot, centre and radius in canvas units.
    void Dot(Vec2 canvas, float radius, Color c) const { out_->Dot(canvas, radius, c, clip_); }
    // The soft dot stretched over a rect in pixels.
    void Disc(const DrawRect& pixels, Color c) const;

private:
    friend class DrawListBuilder;
    ParticleFrame(DrawList& out, const DrawRect& clip) : out_(&out), clip_(clip) {}
    DrawList* out_;
    DrawRect clip_;
};

using ParticleLook = std::function<void(const ParticleFrame&)>;

// The looks one runtime's scene draws its particle effects with, by name
// (ParticleSystem::look). An effect with no registered look draws DrawSparkles.
void SetParticleLook(Runtime& rt, const std::string& name, ParticleLook look);
const ParticleLook* FindParticleLook(Runtime& rt, const std::string& name);

// Sparkles twinkling over the effect's square.
void DrawSparkles(const ParticleFrame& f);

// A small deterministic hash in [0, 1), for scatter.
float Hash01(std::uint32_t a, std::uint32_t b);

}  // namespace engine
