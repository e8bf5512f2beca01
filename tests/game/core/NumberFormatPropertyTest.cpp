// The formatter against its earlier printf-based implementation, over many random values:
// the texts must be the same, character for character.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "engine/NumberText.h"
#include "game/core/NumberSystem.h"
#include "tests/support/LegacyNumberFormat.h"

namespace {

// Stops a failing property at the first few mismatches instead of a million lines.
struct Mismatches {
    int count = 0;
    bool Check(const std::string& got, const std::string& want, double input) {
        if (got == want) return true;
        if (++count <= 5) ADD_FAILURE() << "input " << std::hexfloat << input << std::defaultfloat << " (" << input << "): got "
                                        << got << ", the earlier formatter gave " << want;
        return false;
    }
};

TEST(NumberFormatProperty, OutputOfAMillionLogUniformAmounts) {
    std::mt19937_64 rng(20261224);
    std::uniform_real_distribution<double> exponent(0, 300);
    Mismatches m;
    for (int i = 0; i < 1'000'000; ++i) {
        const double v = std::pow(10.0, exponent(rng));
        m.Check(NumberSystem::Output(v), legacy::Output(v), v);
    }
    EXPECT_EQ(m.count, 0);
}

// Below one, negatives, and amounts that sit on the roundings' ties: whole and half
// cents, and mantissas like 9.95 or 999.5 under every suffix.
TEST(NumberFormatProperty, OutputOnTiesSmallAndNegativeAmounts) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> exponent(-6, 20);
    std::uniform_int_distribution<int> cents(0, 200'000), power(0, 100);
    Mismatches m;
    for (int i = 0; i < 100'000; ++i) {
        const double a = std::pow(10.0, exponent(rng));
        const double half = cents(rng) / 200.0;
        const double tie = (9.95 + (i % 7) * 0.01 + (i % 2) * 990) * std::pow(10.0, 3 * power(rng));
        for (double v : {a, -a, half, -half, tie}) m.Check(NumberSystem::Output(v), legacy::Output(v), v);
    }
    EXPECT_EQ(m.count, 0);
}

// The two text formats on their own: any finite double, 16-digit whole numbers ending
// in 5 (exact ties at the 15th digit), exact binary fractions (ties at one decimal) and
// subnormals with few digits of precision.
TEST(NumberFormatProperty, GeneralAndOneDecimalFormats) {
    std::mt19937_64 rng(99);
    std::uniform_int_distribution<std::uint64_t> bits, tieInt(100'000'000'000'000, 899'999'999'999'999);
    std::uniform_int_distribution<int> quarters(0, 4'000'000), shift(1, 12), tiny(1, 1 << 20);
    Mismatches m;
    for (int i = 0; i < 50'000; ++i) {
        double any;
        const std::uint64_t raw = bits(rng);
        std::memcpy(&any, &raw, sizeof any);  // bit_cast, which the browser build's library lacks
        if (!std::isfinite(any)) any = 0;
        const double tie16 = static_cast<double>(tieInt(rng) * 10 + 5);
        const double fraction = std::ldexp(static_cast<double>(quarters(rng)), -shift(rng));
        const double subnormal = std::ldexp(static_cast<double>(tiny(rng)), -1074);
        for (double v : {any, tie16, -tie16, fraction, -fraction, subnormal}) {
            m.Check(engine::FormatGeneral(v), legacy::FormatGeneral(v), v);
            m.Check(engine::FormatF1(v), legacy::FormatF1(v), v);
        }
    }
    EXPECT_EQ(m.count, 0);
}

}  // namespace
