/*
 * Checks that UTF-8 and UTF-16 convert into each other, and that a list of Java arguments yields
 * the matching JNI signature text. Well-formed text has to survive both directions exactly, while
 * malformed input in either encoding has to come out as U+FFFD with its intact neighbours kept.
 * The expected values are literals, so neither converter is judged by the other's output.
 */
#include <gtest/gtest.h>

#include "hosts/android/jni/JniBridge.h"
#include "hosts/android/jni/Utf16.h"

using android::Utf16ToUtf8;
using android::Utf8ToUtf16;

namespace {

// Code units worked out by hand from the code points.
struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// For U+1F600, subtracting 0x10000 leaves 0xF600; its upper ten bits (0x3D) give 0xD83D and its
// lower ten (0x200) give 0xDE00. The last entry passes explicit lengths because construction from
// a bare literal would stop at the NUL.
const Case kValid[] = {
    {"ascii", "onAdComplete", u"onAdComplete"},
    {"empty", "", u""},
    {"two bytes", "\xC3\xA9", {0x00E9}},
    {"three bytes", "\xE6\x9A\x82\xE6\x97\xA0", {0x6682, 0x65E0}},          // 暂无
    {"four bytes", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},                    // U+1F600
    {"highest", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},                       // U+10FFFF
    {"mixed", "a\xF0\x9D\x84\x9E\xE5\xB8\x81", {u'a', 0xD834, 0xDD1E, 0x5E01}},  // a, U+1D11E, 币
    {"nul inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
};

TEST(Utf16, ValidTextsConvertBothWaysExactly) {
    for (const Case& c : kValid) {
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.name;
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.name;
    }
}

TEST(Utf16, BrokenUtf8BecomesReplacementCharacters) {
    const char16_t r = 0xFFFD;
    // The number of replacements matters: a whole malformed sequence costs one, so six bytes of
    // encoded surrogates give two. In "cut short" the byte that breaks the sequence is itself
    // valid and must not be swallowed. The literals are split before "b" because a hex escape
    // would otherwise take it as another digit.
    const Case cases[] = {
        {"lone continuation", "a\x80" "b", {u'a', r, u'b'}},
        {"cut short", "\xE6\x9A" "b", {r, u'b'}},
        {"overlong slash", "\xC0\xAF", {r}},
        {"encoded surrogate (modified UTF-8's form)", "\xED\xA0\xBD\xED\xB8\x80", {r, r}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {r}},
        {"invalid lead byte", "\xFF", {r}},
        {"four-byte cut at the end", "\xF0\x9F\x98", {r}},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.name;
}

TEST(Utf16, LoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D}), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDE00, u'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, u'x'}), "\xEF\xBF\xBDx");
}

TEST(JavaSignatures, FollowTheArgumentTypes) {
    using engine::JavaArg;
    EXPECT_EQ(android::ArgumentSignature({}), "()");
    EXPECT_EQ(android::ArgumentSignature({JavaArg{"Banner1"}, JavaArg{""}, JavaArg{1200}, JavaArg{-1}}),
              "(Ljava/lang/String;Ljava/lang/String;II)");
    EXPECT_EQ(android::ArgumentSignature({JavaArg{std::vector<std::string>{"a"}}, JavaArg{true}}), "([Ljava/lang/String;Z)");
    // A text literal is text and an int is an int, never a boolean.
    EXPECT_TRUE(std::holds_alternative<std::string>(JavaArg{"x"}));
    EXPECT_TRUE(std::holds_alternative<int>(JavaArg{0}));
}

}  // namespace
