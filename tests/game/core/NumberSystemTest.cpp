#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/NiceCurrencyFormat.h"
#include "game/core/NumberSystem.h"

namespace {

struct Case {
    double input;
    const char* text;
};

// Each rounding step ties to even on the scaled double, so some "ties" land on one side
// because the decimal has no exact double (0.015 is 0.01499..., times 100 gives 1.5).
const Case kCases[] = {
    {0, "0"},
    {0.5, "0.5"},
    {0.123, "0.12"},
    {0.004, "0"},
    {0.005, "0"},         // 0.5 at two decimals ties down to 0
    {0.015, "0.02"},      // 1.5 ties up
    {0.025, "0.02"},      // 2.5 ties down
    {0.125, "0.12"},
    {0.135, "0.14"},
    {0.994, "0.99"},
    {0.995, "1"},
    {1.005, "1"},         // 100.4999... after scaling
    {2.675, "2.68"},      // 267.5 after scaling, ties to even
    {5, "5"},
    {5.555, "5.56"},
    {9.995, "9.99"},
    {10.5, "10"},
    {11.5, "12"},
    {12.5, "12"},
    {13.5, "14"},
    {998.5, "998"},
    {999.4, "999"},
    {999.5, "1000"},      // no suffix below 1000 before rounding
    {1000, "1.0K"},
    {1234, "1.2K"},
    {1250, "1.2K"},
    {1350, "1.4K"},
    {2250, "2.2K"},
    {2350, "2.4K"},
    {9949, "9.9K"},
    {9950, "10.0K"},      // mantissa tested against 10 before its rounding
    {9960, "10.0K"},
    {9995, "10.0K"},
    {10000, "10K"},
    {15000, "15K"},
    {123456, "123K"},
    {998500, "998K"},
    {999499, "999K"},
    {999500, "1000K"},    // not 1.0M
    {1e6, "1.0M"},
    {1.25e6, "1.2M"},
    {1.35e6, "1.4M"},
    {9.95e6, "10.0M"},
    {999.5e6, "1000M"},
    {1.5e9, "1.5B"},
    {1.23456e11, "123B"},
    {1e12, "1.0T"},
    {1e15, "1.0aa"},
    {2.5e16, "25aa"},
    {1.25e22, "12ac"},
    {1.35e22, "14ac"},
    {5e29, "500ae"},
    {4.5e34, "45ag"},
    {9.9949e38, "999ah"},
    {1e306, "1.0dt"},
    {9.995e305, "1000ds"},
    {1.5e308, "150dt"},
    {std::numeric_limits<double>::max(), "180dt"},
    {-5, "-5"},
    {-0.001, "0"},
    {-12.5, "-12.5"},     // negatives keep two decimals and no suffix
    {-1234.567, "-1234.57"},
    {-1e20, "-1E+20"},
};

TEST(NumberSystem, OutputTable) {
    for (const Case& c : kCases) EXPECT_EQ(NumberSystem::Output(c.input), c.text) << "input " << c.input;
}

TEST(NumberSystem, InfinityAndNotANumberHaveWords) {
    EXPECT_EQ(NumberSystem::Output(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(NumberSystem::Output(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_EQ(NumberSystem::Output(std::nan("")), "NaN");
}

// Every suffix from K to dt: exactly at its power, just below it (the previous suffix),
// and where the mantissa rounds up to 1000 under the previous suffix.
TEST(NumberSystem, EverySuffixBoundary) {
    std::istringstream names(
        "K M B T "
        "aa ab ac ad ae af ag ah ai aj ak al am an ao ap aq ar as at au av aw ax ay az "
        "ba bb bc bd be bf bg bh bi bj bk bl bm bn bo bp bq br bs bt bu bv bw bx by bz "
        "ca cb cc cd ce cf cg ch ci cj ck cl cm cn co cp cq cr cs ct cu cv cw cx cy cz "
        "da db dc dd de df dg dh di dj dk dl dm dn do dp dq dr ds dt");
    std::string previous, name;
    int exponent = 3;
    int count = 0;
    while (names >> name) {
        std::string e = std::to_string(exponent);
        EXPECT_EQ(NumberSystem::Output(std::stod("1e" + e)), "1.0" + name) << "1e" << e;
        EXPECT_EQ(NumberSystem::Output(std::stod("9.994e" + std::to_string(exponent - 1))), "999" + previous) << e;
        EXPECT_EQ(NumberSystem::Output(std::stod("2.5e" + std::to_string(exponent + 1))), "25" + name) << e;
        previous = name;
        exponent += 3;
        ++count;
    }
    EXPECT_EQ(count, 102);
}

TEST(NiceCurrencyFormat, SuffixTableRunsFromEqDownToTheEmptyRow) {
    const auto& table = NiceCurrencyFormat::SuffixTable();
    ASSERT_EQ(table.size(), 120u);
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].DecimalValue, 357 - 3 * static_cast<int>(i));
    struct Row {
        int exponent;
        const char* name;
    };
    // "dt" is followed directly by "ea".
    const Row rows[] = {{357, "eq"}, {309, "ea"}, {306, "dt"}, {249, "da"}, {246, "cz"}, {171, "ca"},
                        {168, "bz"}, {93, "ba"},  {90, "az"},  {15, "aa"},  {12, "T"},   {3, "K"}, {0, ""}};
    for (const Row& r : rows) EXPECT_EQ(table[static_cast<std::size_t>((357 - r.exponent) / 3)].SuffixName, r.name) << r.exponent;
}

TEST(NiceCurrencyFormat, ConvertToStringHonoursTheFirstRounding) {
    EXPECT_EQ(NiceCurrencyFormat::ConvertToString(0.4, 0), "0");
    EXPECT_EQ(NiceCurrencyFormat::ConvertToString(2.5, 0), "2");
    EXPECT_EQ(NiceCurrencyFormat::ConvertToString(1.23456, 4), "1.2346");
    EXPECT_EQ(NiceCurrencyFormat::ConvertToString(999.96, 1), "1.0K");  // 1000 after the first rounding
}

}  // namespace
