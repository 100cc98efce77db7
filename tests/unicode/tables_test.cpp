// The generated tables against ICU built for the same Unicode version, over
// every code point, so a fault in the generator or the lookup cannot hide in
// a block nobody thought to sample.
#include <unicode/uchar.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "unicode/unicode.h"

namespace tarnwick::unicode {
namespace {

// The loops below include this value and step past it to 0x110000, which a char32_t can hold, so
// they end.
constexpr char32_t kMaxCodePoint = 0x10FFFF;

// U_GET_GC_MASK gives one bit for the code point's category, so a mask may join several: for 'A'
// the Lu bit lies inside U_GC_L_MASK.
bool icuHasCategory(char32_t cp, uint32_t mask) { return (U_GET_GC_MASK(static_cast<UChar32>(cp)) & mask) != 0; }

// Pads to four digits, so 0x41 gives U+0041 and 0x10FFFF gives U+10FFFF; eight digits would still
// fit the buffer.
std::string hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// With ICU data of another Unicode version, the comparisons below would report differences that
// are no fault of the tables.
TEST(UnicodeTables, IcuIsUnicode15) {
    UVersionInfo version;
    u_getUnicodeVersion(version);
    ASSERT_EQ(version[0], 15);
    ASSERT_EQ(version[1], 0);
}

// One property asked of both sides; the name tells in a failure message which one differed.
struct ClassCase {
    const char* name;
    std::function<bool(char32_t)> ours;
    std::function<bool(char32_t)> icu;
};

TEST(UnicodeTables, ClassesMatchIcuForEveryCodePoint) {
    const std::vector<ClassCase> classes = {
        {"letter", isLetter, [](char32_t cp) { return icuHasCategory(cp, U_GC_L_MASK); }},
        {"decimal digit", isDecimalDigit, [](char32_t cp) { return icuHasCategory(cp, U_GC_ND_MASK); }},
        {"upper", isUpper, [](char32_t cp) { return icuHasCategory(cp, U_GC_LU_MASK); }},
        {"lower", isLower, [](char32_t cp) { return icuHasCategory(cp, U_GC_LL_MASK); }},
        {"printable", isPrint,
         [](char32_t cp) {
             // Of the separators only the ASCII space counts as printable; U+00A0, for one, does
             // not.
             return cp == 0x20 ||
                    icuHasCategory(cp, U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK | U_GC_P_MASK | U_GC_S_MASK);
         }},
        {"white space", isWhiteSpace,
         [](char32_t cp) { return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_WHITE_SPACE) != 0; }},
    };
    for (const ClassCase& c : classes) {
        std::vector<std::string> mismatches;
        size_t members = 0;
        for (char32_t cp = 0; cp <= kMaxCodePoint; ++cp) {
            const bool expected = c.icu(cp);
            members += expected;
            // Ten mismatches are enough to read, but the sweep goes on so that members covers the
            // whole range.
            if (c.ours(cp) != expected && mismatches.size() < 10) mismatches.push_back(hex(cp));
        }
        EXPECT_TRUE(mismatches.empty()) << c.name << " differs at " << testing::PrintToString(mismatches);
        // Guards against an ICU predicate that is false everywhere, which an empty table would
        // match.
        EXPECT_GT(members, 0u) << c.name;
    }
}

TEST(UnicodeTables, LowercaseMatchesIcuForEveryCodePoint) {
    std::vector<std::string> mismatches;
    size_t changed = 0;
    for (char32_t cp = 0; cp <= kMaxCodePoint; ++cp) {
        const auto expected = static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp)));
        changed += expected != cp;
        if (toLower(cp) != expected && mismatches.size() < 10) mismatches.push_back(hex(cp));
    }
    EXPECT_TRUE(mismatches.empty()) << "differs at " << testing::PrintToString(mismatches);
    // Without this, two mappings that change nothing would agree and pass.
    EXPECT_GT(changed, 1000u);
}

TEST(UnicodeTables, CodePointsPastTheRangeBelongToNoClass) {
    // The first value past the range and the largest a char32_t holds.
    for (char32_t cp : {char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        EXPECT_FALSE(isLetter(cp) || isDecimalDigit(cp) || isUpper(cp) || isLower(cp) || isPrint(cp) ||
                     isWhiteSpace(cp));
        EXPECT_EQ(toLower(cp), cp);
    }
}

}  // namespace
}  // namespace tarnwick::unicode
