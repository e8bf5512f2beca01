/*
 * Checks the number formatters and parsers against tables of values and texts, then against each
 * other. FormatGeneral keeps up to 15 significant digits and FormatF1 one decimal; both round by
 * the exact binary value, with ties away from zero. The parsers skip surrounding white space and
 * must use up the whole text. A refused text leaves 0 in the output. Doubles too large are held to
 * the largest finite value, while integers out of range are refused.
 */
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/NumberText.h"

using namespace engine;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Read in both directions: value to text in the format tests, text to value in ParsesDoubles.
struct FormatCase {
    double value;
    const char* text;
};

// Plain notation is used for decimal exponents from -4 to 14. The exponent is taken after rounding
// to 15 digits, so 999999999999999.9 is written as 1E+15. Trailing zeros are dropped, and an
// exponent has a sign and at least two digits.
TEST(NumberText, GeneralFormat) {
    const FormatCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {12, "12"},
        {-5, "-5"},
        {100, "100"},
        {1000, "1000"},
        {1234.5, "1234.5"},
        {-1234.57, "-1234.57"},
        {-1234.567, "-1234.567"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},  // 0.30000000000000004 has more than 15 digits
        {0.0001, "0.0001"},  // exponent -4: still plain
        {0.00001, "1E-05"},  // exponent -5: scientific
        {2.5e-5, "2.5E-05"},
        {1.5e-7, "1.5E-07"},
        {0.00012345678901234567, "0.000123456789012346"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1e14, "100000000000000"},
        {123456789012345, "123456789012345"},  // 15 digits, plain
        {123456789012345.67, "123456789012346"},
        {1e15, "1E+15"},
        {999999999999999.9, "1E+15"},  // rounds up into the next exponent
        {99999.99999999999, "100000"},
        {1.23456789012346e17, "1.23456789012346E+17"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e21, "1E+21"},
        {DBL_MAX, "1.79769313486232E+308"},
        {5e-324, "4.94065645841247E-324"},
        // Exact ties at the 16th digit round away from zero (half-even would not).
        {1000000000000005, "1.00000000000001E+15"},
        {1000000000000025, "1.00000000000003E+15"},
        {-1000000000000025, "-1.00000000000003E+15"},
        // Just below a tie: 1 + 22 * 2^-52 = 1.00000000000000488...; rounding to 16
        // digits first and then to 15 would give 1.00000000000001.
        {1.0000000000000049, "1"},
        // 1.23456789011862499982...: printed to 19 digits it reads ...2500, a
        // carry the cut-off must not trust.
        {1.234567890118625, "1.23456789011862"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {kNaN, "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << "value " << c.value;
}

// Rounding looks at what the double really holds: 2.25 is an exact tie and goes up to 2.3, while
// 0.15 lies just below its tie and gives 0.1. The minus sign is dropped only if the result is
// zero, so -0.04 gives 0.0 but -0.05 gives -0.1. The 15-digit limit does not apply here.
TEST(NumberText, FixedOneDecimal) {
    const FormatCase cases[] = {
        {0, "0.0"},
        {1, "1.0"},
        {1.2, "1.2"},
        {9.96, "10.0"},
        {2.25, "2.3"},    // exactly representable tie: away from zero
        {-2.25, "-2.3"},
        {0.25, "0.3"},
        {0.15, "0.1"},    // really 0.1499999...
        {0.35, "0.3"},    // really 0.3499999...
        {0.45, "0.5"},    // really 0.4500000...1
        {0.05, "0.1"},
        {1.05, "1.1"},
        {9.95, "9.9"},    // really 9.9499999...
        {2.3499996, "2.3"},  // 2.34999959999...: five decimals would round to 2.35000
        {9.9499997, "9.9"},
        {999.95, "1000.0"},
        {1234.567, "1234.6"},
        {-1234.567, "-1234.6"},
        {-0.04, "0.0"},   // no "-0.0"
        {-0.0, "0.0"},
        {-0.05, "-0.1"},
        {5e-324, "0.0"},
        {1e21, "1000000000000000000000.0"},
        {123456789012345678.0, "123456789012345680.0"},  // every digit of the double
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {kNaN, "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatF1(c.value), c.text) << "value " << c.value;
}

TEST(NumberText, GeneralTextsReadBackWithinFifteenDigits) {
    // Several of these have more than 15 digits, and 9.999999999999999 rounds up to ten, which
    // moves the text into the next exponent.
    const double mantissas[] = {1, 1.2345678901234567, 3.141592653589793, 5.5, 9.999999999999999, 7.0000000000000036};
    int checked = 0;
    for (double m : mantissas) {
        for (int e = -323; e <= 307; e += 1) {
            for (double sign : {1.0, -1.0}) {
                const double x = sign * m * std::pow(10.0, e);
                // std::pow may underflow to zero or overflow near the ends of the range; such
                // products say nothing about the round trip.
                if (x == 0 || !std::isfinite(x)) continue;
                const std::string text = FormatGeneral(x);
                double back = 0;
                ASSERT_TRUE(TryParseDouble(text, back)) << text;
                const double ulp = std::fabs(std::nextafter(x, 0.0) - x);
                // Cutting to 15 digits moves a value by at most half a unit in the last one, which
                // is 5e-15 of it when the mantissa is 1. The extra ulp allows for rounding on
                // reading back, and matters most for subnormals, whose steps are coarse.
                EXPECT_LE(std::fabs(back - x), 5e-15 * std::fabs(x) + ulp) << x << " -> " << text;
                // Writing the value that was read gives the same text, so repeated writing and
                // reading does not drift.
                EXPECT_EQ(FormatGeneral(back), text) << x;
                ++checked;
            }
        }
    }
    // Six mantissas, 631 exponents and two signs make 7572 values. The bound makes sure that the
    // skip above has not quietly emptied the test.
    EXPECT_GT(checked, 7000);
}

TEST(NumberText, ParsesDoubles) {
    // The huge exponents do not fit an int, so they must be limited while being read. A zero
    // mantissa stays zero whatever exponent follows.
    const FormatCase cases[] = {
        {0, "0"},
        {12, "12"},
        {1234.5, " 1234.5 "},
        {-5, "\t-5\r\n"},
        {3, "+3"},
        {0.5, ".5"},
        {-0.5, "-.5"},
        {5, "5."},
        {1e5, "1e5"},
        {1e5, "1.e5"},
        {1e15, "1E+15"},
        {1.5e-7, "1.5E-07"},
        {-1.23456789012346e17, "-1.23456789012346E+17"},
        {0.1, "0.1"},
        {0.1, "0.100000000000000000000000000000000001"},
        {7, "007"},
        {5e-324, "4.94065645841247E-324"},
        {DBL_MAX, "1.7976931348623157E+308"},
        // Too large for a double: the largest finite value of the sign, not infinity
        // (the first is what FormatGeneral writes for DBL_MAX).
        {DBL_MAX, "1.79769313486232E+308"},
        {-DBL_MAX, "-1.79769313486232E+308"},
        {DBL_MAX, "1e400"},
        {-DBL_MAX, "-1e400"},
        {DBL_MAX, "0.001e99999999999"},
        {0, "1e-400"},  // too small reads as zero
        {0, "0e999999999999999999999"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {kInf, "  Infinity\t"},
    };
    for (const auto& c : cases) {
        // No case expects -1, so an output that was never written shows up.
        double v = -1;
        EXPECT_TRUE(TryParseDouble(c.text, v)) << '"' << c.text << '"';
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        EXPECT_EQ(ParseDouble(c.text), c.value) << '"' << c.text << '"';
    }
    // NaN is not equal to itself and -0.0 equals 0, so neither can be checked by the table's
    // EXPECT_EQ.
    double v = 0;
    EXPECT_TRUE(TryParseDouble("NaN", v));
    EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(std::signbit(ParseDouble("-1e-400")));
}

TEST(NumberText, EveryFiniteDoubleWrittenReadsBackFinite) {
    // The save writes 15 digits; near the top of the range they round beyond it.
    for (double x : {DBL_MAX, -DBL_MAX, std::nextafter(DBL_MAX, 0.0), 1.7976931348623e308, DBL_MIN, 5e-324}) {
        // DBL_MAX is written as 1.79769313486232E+308, slightly more than a double can hold; the
        // parser brings it back to DBL_MAX instead of infinity.
        const double back = ParseDouble(FormatGeneral(x));
        EXPECT_TRUE(std::isfinite(back)) << FormatGeneral(x);
        EXPECT_EQ(std::signbit(back), std::signbit(x)) << FormatGeneral(x);
        EXPECT_NEAR(back / x, 1.0, 1e-14) << FormatGeneral(x);
    }
}

TEST(NumberText, RefusedDoublesReadAsZero) {
    // One character left over is enough to refuse a text: no separators, hex digits or suffixes.
    // The special words count only in the exact forms Infinity, -Infinity and NaN, so even
    // +Infinity is refused.
    const char* cases[] = {
        "", " ", "abc", ".", "+", "-", "e5", ".e5", "1e", "1e+", "1e-", "--1", "+-1", "1 2", "12abc",
        "1.2.3", "1,000", "1,5", "0x10", "0x1p3", "1_000", "1.0f", "1e5.5", "inf", "Inf", "infinity",
        "+Infinity", "-infinity", "nan", "-NaN", "Infinity1",
        "\xd9\xa1",  // a non-ASCII digit
    };
    for (const char* text : cases) {
        // Starts away from zero, to show that a refusal writes 0 and does not just leave the
        // output alone.
        double v = 99;
        EXPECT_FALSE(TryParseDouble(text, v)) << '"' << text << '"';
        EXPECT_EQ(v, 0) << '"' << text << '"';
        EXPECT_EQ(ParseDouble(text), 0) << '"' << text << '"';
    }
}

TEST(NumberText, ParsesInts) {
    struct Case {
        const char* text;
        bool ok;
        int value;  // 0 when refused
    };
    // The negative limit reaches one further than the positive one, so -2147483648 is read but
    // 2147483648 is not. It is spelt -2147483647 - 1 because the literal 2147483648 does not fit
    // an int.
    const Case cases[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"+7", true, 7},
        {" 42 ", true, 42},
        {"\t-13\n", true, -13},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"- 1", false, 0},
        {"+-1", false, 0},
        {"1.0", false, 0},
        {"1.", false, 0},
        {"1e3", false, 0},
        {"0x1F", false, 0},
        {"12a", false, 0},
        {"1 000", false, 0},
        {"1,000", false, 0},
    };
    for (const auto& c : cases) {
        int v = 99;
        EXPECT_EQ(TryParseInt(c.text, v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        // ParseInt gives 0 both for a refused text and for a real zero; only TryParseInt tells
        // them apart.
        EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(NumberText, ParsesInt64) {
    std::int64_t v = 0;
    EXPECT_TRUE(TryParseInt64(" 9223372036854775807 ", v));
    EXPECT_EQ(v, INT64_MAX);
    EXPECT_TRUE(TryParseInt64("-9223372036854775808", v));
    EXPECT_EQ(v, INT64_MIN);
    EXPECT_TRUE(TryParseInt64("+638448479990000000", v));
    EXPECT_EQ(v, 638448479990000000);
    // One past the maximum is refused rather than wrapped or held to the limit, and the value left
    // by the call before is replaced by 0.
    EXPECT_FALSE(TryParseInt64("9223372036854775808", v));
    EXPECT_EQ(v, 0);
    // A fraction is refused, not cut down to 12.
    EXPECT_EQ(ParseInt64("12.5"), 0);
}

}  // namespace
