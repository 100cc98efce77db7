#include "unicode/unicode.h"

namespace tarnwick::unicode {

namespace {

constexpr Rune kInvalid{kReplacement, 1, false};

bool isContinuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

}  // namespace

Rune decode(std::string_view text, size_t pos) {
    if (pos >= text.size()) return kInvalid;  // keeps a caller's loop moving
    const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byteAt(0);
    if (lead < 0x80) return {lead, 1, true};

    // The allowed range of the second byte depends on the lead byte: that is
    // what rules out overlong forms, surrogates and values past U+10FFFF.
    size_t length = 0;
    char32_t cp = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0xC2) {
        return kInvalid;  // a continuation byte, or an overlong two-byte form
    } else if (lead < 0xE0) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead < 0xF0) {
        length = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead < 0xF5) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kInvalid;
    }
    if (text.size() - pos < length) return kInvalid;

    const unsigned char second = byteAt(1);
    if (second < low || second > high) return kInvalid;
    cp = (cp << 6) | (second & 0x3F);
    for (size_t i = 2; i < length; ++i) {
        const unsigned char b = byteAt(i);
        if (!isContinuation(b)) return kInvalid;
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, length, true};
}

void appendUtf8(std::string& out, char32_t cp) {
    // A surrogate or a value past U+10FFFF has no UTF-8 form.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace tarnwick::unicode
