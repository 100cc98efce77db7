/*
 * Checks the UTF-8 decoder and encoder against each other and against fixed byte sequences. A
 * table pins the code point, length and validity that decode gives at the edges of the valid
 * ranges and for malformed bytes. Further tests decode at an offset and at the end of the text,
 * then send the scalar values through appendUtf8 and back.
 */
#include <gtest/gtest.h>

#include <string>

#include "unicode/unicode.h"

namespace tarnwick::unicode {
namespace {

// In the invalid rows the length is 1 however many bytes are given, so a caller stepping by length
// looks again at the very next byte.
struct DecodeCase {
    std::string bytes;
    char32_t cp;
    size_t length;
    bool valid;
};

TEST(Utf8, DecodeAtStartOfText) {
    const DecodeCase cases[] = {
        // valid, at the edges of each length
        {"A", 0x41, 1, true},
        {std::string("\0", 1), 0, 1, true},
        {"\x7F", 0x7F, 1, true},
        {"\xC2\x80", 0x80, 2, true},
        {"\xDF\xBF", 0x7FF, 2, true},
        {"\xE0\xA0\x80", 0x800, 3, true},
        {"\xED\x9F\xBF", 0xD7FF, 3, true},
        {"\xEE\x80\x80", 0xE000, 3, true},
        {"\xEF\xBF\xBD", 0xFFFD, 3, true},  // an encoded U+FFFD is not an error
        {"\xEF\xBF\xBF", 0xFFFF, 3, true},
        {"\xF0\x90\x80\x80", 0x10000, 4, true},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
        {"\xC3\xA9x", 0xE9, 2, true},  // stops at the end of the sequence
        // overlong
        {"\xC0\x80", kReplacement, 1, false},
        {"\xC1\xBF", kReplacement, 1, false},
        {"\xE0\x9F\xBF", kReplacement, 1, false},
        {"\xF0\x8F\xBF\xBF", kReplacement, 1, false},
        // surrogates
        {"\xED\xA0\x80", kReplacement, 1, false},
        {"\xED\xBF\xBF", kReplacement, 1, false},
        // past U+10FFFF
        {"\xF4\x90\x80\x80", kReplacement, 1, false},
        {"\xF5\x80\x80\x80", kReplacement, 1, false},
        {"\xFF", kReplacement, 1, false},
        // truncated
        {"\xC3", kReplacement, 1, false},
        {"\xE2\x82", kReplacement, 1, false},
        {"\xF0\x9F\x98", kReplacement, 1, false},
        // stray or missing continuation bytes
        {"\x80", kReplacement, 1, false},
        {"\xBF\xBF", kReplacement, 1, false},
        {"\xC3\x28", kReplacement, 1, false},
        {"\xE2\x28\xA1", kReplacement, 1, false},
        {"\xE2\x82\x28", kReplacement, 1, false},
        {"\xF0\x9F\x98\x28", kReplacement, 1, false},
    };
    // The bytes are printed with each check, since the rows have no names.
    for (const DecodeCase& c : cases) {
        const Rune rune = decode(c.bytes, 0);
        EXPECT_EQ(rune.cp, c.cp) << testing::PrintToString(c.bytes);
        EXPECT_EQ(rune.length, c.length) << testing::PrintToString(c.bytes);
        EXPECT_EQ(rune.valid, c.valid) << testing::PrintToString(c.bytes);
    }
}

TEST(Utf8, DecodeInsideTextNeverReadsPastTheEnd) {
    // Offset 1 starts a two-byte sequence: C3 gives 3, A9 gives 0x29, and 3 * 64 + 0x29 is 0xE9.
    // The final E2 has no continuation.
    const std::string text = "a\xC3\xA9\xE2";
    EXPECT_EQ(decode(text, 1).cp, 0xE9u);
    EXPECT_EQ(decode(text, 1).length, 2u);
    // The view ends in the middle of what would be a valid sequence.
    EXPECT_FALSE(decode(std::string_view(text).substr(0, 2), 1).valid);
    // Even at the end the length is 1, not 0, so a loop that adds it moves on.
    const Rune past = decode(text, text.size());
    EXPECT_FALSE(past.valid);
    EXPECT_EQ(past.length, 1u);
}

TEST(Utf8, EveryScalarValueRoundTrips) {
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates are no scalar values and have no encoding; the last test covers them.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        // A fresh string each time, because appendUtf8 adds to what is there.
        std::string bytes;
        appendUtf8(bytes, cp);
        const Rune rune = decode(bytes, 0);
        ASSERT_TRUE(rune.valid && rune.cp == cp && rune.length == bytes.size()) << std::hex << static_cast<unsigned>(cp);
    }
}

TEST(Utf8, CodePointsWithoutAnEncodingAreWrittenAsReplacement) {
    for (char32_t cp : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        std::string bytes;
        appendUtf8(bytes, cp);
        // These three bytes encode U+FFFD.
        EXPECT_EQ(bytes, "\xEF\xBF\xBD");
    }
}

}  // namespace
}  // namespace tarnwick::unicode
