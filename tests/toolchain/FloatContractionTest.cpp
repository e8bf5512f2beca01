#include <gtest/gtest.h>

#include <cstdio>

// This file is built with optimisation and, on x86-64, with FMA instructions enabled
// (tests/CMakeLists.txt), so the compiler could fuse a multiply and an add here the way
// it does on ARM. The build must forbid that everywhere: a fused step rounds once instead
// of twice and the upgrade tables come out different on a phone.

namespace {

volatile float level = 750;

// The delivery time formula of the upgrade tables: two float steps, each rounded.
[[gnu::noinline]] float DeliveryTime(float n) {
    float scaled = n * -0.004f;
    float time = scaled + 5.0f;
    return time;
}

// The same in one expression, which some compilers fuse even when they keep statements apart.
[[gnu::noinline]] float DeliveryTimeInOneExpression(float n) { return n * -0.004f + 5.0f; }

}  // namespace

TEST(FloatContraction, MultiplyAndAddRoundSeparately) {
#if defined(__x86_64__) || defined(__i386__)
    if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "this processor has no FMA: contraction cannot show here";
#endif
    // 750 * -0.004f rounds to -3.0000002384185791 in a float; adding 5 gives the value
    // below. Fused, with one rounding, GCC's code gives 2.
    const double expected = 1.999999761581421;
    for (float got : {DeliveryTime(level), DeliveryTimeInOneExpression(level)}) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", static_cast<double>(got));
        EXPECT_EQ(static_cast<double>(got), expected) << "got " << text;
    }
}
