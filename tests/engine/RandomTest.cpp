#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Random.h"

using namespace engine;

namespace {

// The published output of the reference pcg32 for seed 42, stream 54: matching
// it proves the generator, and so every platform's sequence, is the same.
TEST(Random, MatchesTheReferencePcg32Sequence) {
    Random r(42, 54);
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t e : expected) EXPECT_EQ(r.NextUInt32(), e);
}

std::vector<float> Mixed(Random& r) {
    std::vector<float> out;
    for (int i = 0; i < 200; ++i) {
        out.push_back(static_cast<float>(r.Range(-50, 50)));
        out.push_back(r.Range(-1.f, 1.f));
        out.push_back(r.Value());
    }
    return out;
}

TEST(Random, SameSeedSameSequenceAndReseedingRestarts) {
    Random a(12345), b(12345), c(12346);
    const auto first = Mixed(a);
    EXPECT_EQ(first, Mixed(b));
    EXPECT_NE(first, Mixed(c));
    a.Seed(12345);
    EXPECT_EQ(first, Mixed(a));
}

TEST(Random, IntRangeStaysBelowTheExclusiveMax) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 1}, {0, 3}, {-5, 5}, {7, 8}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}, {-1, 0}};
    Random r(7);
    for (const auto& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LT(v, c.max) << c.min << ".." << c.max;
            ++seen[v];
        }
        // Small spans: every value turns up.
        EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.max) - c.min) << c.min << ".." << c.max;
    }
}

TEST(Random, IntRangeCoversTheWholeIntSpan) {
    Random r(99);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_NE(v, INT_MAX);
        negative |= v < -(1 << 30);
        positive |= v > (1 << 30);
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, EmptyOrReversedIntRangeGivesMin) {
    Random r(1), untouched(1);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 4), 5);
    EXPECT_EQ(r.Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(r.NextUInt32(), untouched.NextUInt32());  // and draws nothing
}

TEST(Random, IntRangeIsEven) {
    Random r(2024);
    // Small span: each of ten values within 5% of its share.
    std::vector<int> counts(10);
    for (int i = 0; i < 100000; ++i) ++counts[static_cast<std::size_t>(r.Range(0, 10))];
    for (int n : counts) EXPECT_NEAR(n, 10000, 500);
    // A span of 3 * 2^30: taking the 32-bit draw modulo the span would put half,
    // not a third, of the draws in the lowest third.
    const int min = INT_MIN, max = 1 << 30;  // INT_MIN + 3 * 2^30
    int low = 0;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) low += r.Range(min, max) < INT_MIN + (1 << 30);
    EXPECT_NEAR(static_cast<double>(low) / draws, 1.0 / 3, 0.01);
}

TEST(Random, ValueCoversZeroToOneInclusive) {
    Random r(3);
    bool sawZero = false, sawOne = false;
    double sum = 0;
    const int draws = 1 << 26;  // ~4 expected hits of each end (p = 2^-24)
    for (int i = 0; i < draws && !(sawZero && sawOne); ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        sawZero |= v == 0.f;
        sawOne |= v == 1.f;
        if (i < 100000) sum += v;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
    EXPECT_NEAR(sum / 100000, 0.5, 0.005);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    // Find where a seed's Value() gives exactly 1, then draw a range at that
    // step from a twin: it must give the max itself, not a value just below.
    Random probe(5);
    long long at = -1;
    for (long long i = 0; i < (1LL << 27) && at < 0; ++i)
        if (probe.Value() == 1.f) at = i;
    ASSERT_GE(at, 0);
    struct Case {
        float min, max;
    };
    const Case cases[] = {{2.f, 5.f}, {0.1f, 0.7f}, {-1e30f, 3.3f}, {1e-7f, 1e7f}};
    for (const auto& c : cases) {
        Random twin(5);
        for (long long i = 0; i < at; ++i) twin.Value();
        EXPECT_EQ(twin.Range(c.min, c.max), c.max);
    }
    Random r(8);
    bool sawMin = false;
    for (int i = 0; i < (1 << 26) && !sawMin; ++i) sawMin |= r.Range(0.25f, 0.75f) == 0.25f;
    EXPECT_TRUE(sawMin);
}

TEST(Random, FloatRangeStaysWithinTheEnds) {
    struct Case {
        float a, b;  // either order
    };
    const Case cases[] = {{2.f, 5.f}, {5.f, 2.f}, {-1.f, 1.f}, {0.1f, 0.3f}, {-3e38f, 3e38f}, {1.f, 1.00001f}};
    Random r(11);
    for (const auto& c : cases) {
        const float lo = c.a < c.b ? c.a : c.b, hi = c.a < c.b ? c.b : c.a;
        float smallest = hi, largest = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = r.Range(c.a, c.b);
            ASSERT_GE(v, lo) << c.a << ".." << c.b;
            ASSERT_LE(v, hi) << c.a << ".." << c.b;
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // Spread over the range, not stuck at one end.
        EXPECT_LT(smallest, lo + (hi - lo) * 0.01f);
        EXPECT_GT(largest, hi - (hi - lo) * 0.01f);
    }
    Random same(1);
    EXPECT_EQ(same.Range(3.f, 3.f), 3.f);
}

}  // namespace
