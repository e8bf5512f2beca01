#pragma once
#include <cstdint>

namespace engine {

// Seeded PCG32 (O'Neill's pcg32, XSH-RR), written out so a seed gives the same
// numbers with every compiler and standard library. Not for security.
class Random {
public:
    static constexpr std::uint64_t DefaultStream = 54;

    explicit Random(std::uint64_t seed, std::uint64_t stream = DefaultStream) { Seed(seed, stream); }

    void Seed(std::uint64_t seed, std::uint64_t stream = DefaultStream);
    std::uint32_t NextUInt32();

    // Uniform in [min, maxExclusive); min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    // Uniform between the two ends, both included; either order.
    float Range(float min, float maxInclusive);
    // Uniform in [0, 1], both ends included (a 24-bit draw over 2^24 - 1 steps).
    float Value();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 1;
};

}  // namespace engine
