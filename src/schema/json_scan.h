// Byte-run scanners for the token reader's hot loops: skipping white space and
// string bodies sixteen bytes at a time where SSE2 is there (every x86-64), one
// byte at a time otherwise and for the last few bytes of the input, so no load
// ever reaches past the end.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tarnwick::schema::scan {

// JSON's own white space: nothing else (no BOM, no U+00A0) separates tokens.
inline bool isSpace(unsigned char c) {
    constexpr uint64_t kSpaces = (1ull << ' ') | (1ull << '\t') | (1ull << '\n') | (1ull << '\r');
    return c <= ' ' && ((kSpaces >> c) & 1) != 0;
}

// A byte a number or literal may stop at so that the next token starts
// where the structural index says: white space, a bracket, a separator or a
// quote.
inline bool endsToken(unsigned char c) {
    constexpr uint64_t kBelow64 = (1ull << ' ') | (1ull << '\t') | (1ull << '\n') | (1ull << '\r') | (1ull << '"') |
                                  (1ull << ',') | (1ull << ':');
    if (c < 64) return ((kBelow64 >> c) & 1) != 0;
    return (c | 0x20) == '{' || (c | 0x20) == '}';
}

inline bool isDigit(unsigned char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The first index from i on that is not white space, or size.
inline size_t skipSpace(const char* data, size_t size, size_t i) {
    // Compact input has no white space at all, and pretty-printed input mostly
    // a single line feed before the indent: try the cheap checks first.
    if (i >= size || static_cast<unsigned char>(data[i]) > ' ' || !isSpace(static_cast<unsigned char>(data[i]))) return i;
    ++i;
#ifdef __SSE2__
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    while (i + 16 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i white = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab)),
            _mm_or_si128(_mm_cmpeq_epi8(v, lineFeed), _mm_cmpeq_epi8(v, carriageReturn)));
        const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(white)) & 0xFFFFu;
        if (other != 0) return i + static_cast<size_t>(__builtin_ctz(other));
        i += 16;
    }
#endif
    while (i < size && isSpace(static_cast<unsigned char>(data[i]))) ++i;
    return i;
}

// The first index from i on that is not an ASCII digit, or size.
inline size_t skipDigits(const char* data, size_t size, size_t i) {
#ifdef __SSE2__
    // Numbers in samples are short: one load usually finds the end.
    const __m128i beforeZero = _mm_set1_epi8('0' - 1);
    const __m128i afterNine = _mm_set1_epi8('9' + 1);
    while (i + 16 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, beforeZero), _mm_cmplt_epi8(v, afterNine));
        const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(digit)) & 0xFFFFu;
        if (other != 0) return i + static_cast<size_t>(__builtin_ctz(other));
        i += 16;
    }
#endif
    while (i < size && isDigit(static_cast<unsigned char>(data[i]))) ++i;
    return i;
}

#ifdef __SSE2__
// The length of the number at p when one load of sixteen bytes holds all of
// it and the byte after it, with isFloat set; else 0, and the caller reads
// the number the long way (which also words any failure). The digits are
// found once for the whole load, so the integer, fraction and exponent each
// cost a count of zero bits.
inline size_t numberInWindow(const char* p, bool& isFloat) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
    // Set where a byte is no digit, and past the load's end too, so that
    // every count below stops by bit 16.
    const uint32_t other = ~static_cast<uint32_t>(_mm_movemask_epi8(digit));
    const auto digitsFrom = [other](size_t i) { return static_cast<size_t>(__builtin_ctz(other >> i)); };
    size_t i = p[0] == '-';
    if ((other >> i) & 1) return 0;
    // A leading zero stands alone: a digit after it starts the next token.
    i = p[i] == '0' ? i + 1 : i + digitsFrom(i);
    if (i >= 16) return 0;
    bool fraction = false;
    if (p[i] == '.') {
        if (++i >= 16 || ((other >> i) & 1)) return 0;
        i += digitsFrom(i);
        if (i >= 16) return 0;
        fraction = true;
    }
    if ((static_cast<unsigned char>(p[i]) | 0x20) == 'e') {
        if (++i < 16 && (p[i] == '+' || p[i] == '-')) ++i;
        if (i >= 16 || ((other >> i) & 1)) return 0;
        i += digitsFrom(i);
        if (i >= 16) return 0;
        fraction = true;
    }
    isFloat = fraction;
    return i;
}
#endif

// The first index from i on holding a byte a string body cannot simply pass
// over: '"', '\\' or a control byte, and with stopAtNonAscii also any byte
// from 0x80 up (so the caller can check UTF-8). size when there is none.
template <bool stopAtNonAscii>
inline size_t findStringStop(const char* data, size_t size, size_t i) {
#ifdef __SSE2__
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    const __m128i firstPrintable = _mm_set1_epi8(0x20);
    while (i + 16 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i stop = _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash));
        if constexpr (stopAtNonAscii) {
            // A signed compare: bytes from 0x80 up are negative, so this
            // catches them together with the control bytes.
            stop = _mm_or_si128(stop, _mm_cmplt_epi8(v, firstPrintable));
        } else {
            stop = _mm_or_si128(stop, _mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v));
        }
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
        if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
        i += 16;
    }
#endif
    for (; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '"' || c == '\\' || c < 0x20 || (stopAtNonAscii && c >= 0x80)) return i;
    }
    return size;
}

}  // namespace tarnwick::schema::scan
