// Unicode 15.0 character classes and UTF-8 decoding, from tables generated
// into tables.cpp, so results never depend on the machine's own Unicode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick::unicode {

constexpr char32_t kReplacement = 0xFFFD;

struct Rune {
    char32_t cp;     // kReplacement for an invalid byte
    size_t length;   // bytes consumed: 1 for an invalid byte
    bool valid;      // false when the byte did not start a valid sequence
};

// Decodes the UTF-8 sequence starting at text[pos]. Overlong forms,
// surrogates, values past U+10FFFF and truncated sequences are invalid; so is
// a pos at or past the end, which still advances by 1.
Rune decode(std::string_view text, size_t pos);
// Surrogates and values past U+10FFFF are written as U+FFFD.
void appendUtf8(std::string& out, char32_t cp);

bool isLetter(char32_t cp);        // general category L
bool isDecimalDigit(char32_t cp);  // Nd
bool isUpper(char32_t cp);         // Lu
bool isLower(char32_t cp);         // Ll
bool isPrint(char32_t cp);         // L, M, N, P, S and U+0020
bool isWhiteSpace(char32_t cp);    // the White_Space property
char32_t toLower(char32_t cp);     // simple case mapping

}  // namespace tarnwick::unicode
