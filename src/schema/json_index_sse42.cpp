// The structural scan sixteen bytes at a time, for x86 processors with
// SSE4.2 and carry-less multiplication (chosen at run time).
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "schema/json_index_kernel.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse4.2,pclmul,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.2,pclmul,popcnt")
#endif

namespace tarnwick::schema::index::sse42 {
namespace {

struct Classes16 {
    unsigned quote, backslash, space, bracket, separator, control, nonAscii;
};

inline Classes16 classify16(const unsigned char* at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Tab, line feed and carriage return are the only bytes equal to their
    // entry in this table, which is looked up by the low four bits (a byte
    // from 0x80 up looks up zero).
    const __m128i controlSpaces = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, 9, 10, -1, -1, 13, -1, -1);
    const __m128i space = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                                       _mm_cmpeq_epi8(_mm_shuffle_epi8(controlSpaces, v), v));
    // Setting bit 5 folds '[' onto '{' and ']' onto '}'.
    const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
    const __m128i bracket = _mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')), _mm_cmpeq_epi8(folded, _mm_set1_epi8('}')));
    const __m128i separator = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')), _mm_cmpeq_epi8(v, _mm_set1_epi8(':')));
    return Classes16{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')))),
                     static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\')))),
                     static_cast<unsigned>(_mm_movemask_epi8(space)),
                     static_cast<unsigned>(_mm_movemask_epi8(bracket)),
                     static_cast<unsigned>(_mm_movemask_epi8(separator)),
                     static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v))),
                     static_cast<unsigned>(_mm_movemask_epi8(v))};
}

inline void classify(const unsigned char* run, ByteClasses& out) {
    out = ByteClasses{};
    for (unsigned part = 0; part < 4; ++part) {
        const Classes16 c = classify16(run + 16 * part);
        const unsigned shift = 16 * part;
        out.quote |= uint64_t(c.quote) << shift;
        out.backslash |= uint64_t(c.backslash) << shift;
        out.space |= uint64_t(c.space) << shift;
        out.bracket |= uint64_t(c.bracket) << shift;
        out.separator |= uint64_t(c.separator) << shift;
        out.control |= uint64_t(c.control) << shift;
        out.nonAscii |= uint64_t(c.nonAscii) << shift;
    }
}

}  // namespace

#define TARNWICK_SCAN_CLMUL
#include "schema/json_index_scan.inc"

}  // namespace tarnwick::schema::index::sse42

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
