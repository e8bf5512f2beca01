#include "engine/Random.h"

namespace engine {

void Random::Seed(std::uint64_t seed, std::uint64_t stream) {
    // The reference seeding, so published pcg32 outputs can check this code.
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    NextUInt32();
    state_ += seed;
    NextUInt32();
}

std::uint32_t Random::NextUInt32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-and-reject: unbiased for any span, no modulo skew.
    std::uint64_t m = std::uint64_t{NextUInt32()} * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = std::uint64_t{NextUInt32()} * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float Random::Value() { return static_cast<float>(NextUInt32() >> 8) / 16777215.0f; }

float Random::Range(float min, float maxInclusive) {
    const float t = Value();
    if (t == 1.0f) return maxInclusive;  // exact, whatever the rounding below does
    // In double, where the span of any two floats and its product with t are
    // near exact; rounding back to float is monotonic, so the ends hold.
    return static_cast<float>(static_cast<double>(min) + (static_cast<double>(maxInclusive) - min) * t);
}

}  // namespace engine
