// The structural scan thirty-two bytes at a time, for x86 processors with
// AVX2 and carry-less multiplication (chosen at run time).
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "schema/json_index_kernel.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,pclmul,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,pclmul,popcnt")
#endif

namespace tarnwick::schema::index::avx2 {
namespace {

struct Classes32 {
    uint32_t quote, backslash, space, bracket, separator, control, nonAscii;
};

inline uint32_t maskOf(__m256i bytes) { return static_cast<uint32_t>(_mm256_movemask_epi8(bytes)); }

inline Classes32 classify32(const unsigned char* at) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    // Tab, line feed and carriage return are the only bytes equal to their
    // entry in this table, which is looked up by the low four bits (a byte
    // from 0x80 up looks up zero); each 128-bit lane has its own copy.
    const __m256i controlSpaces = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, 9, 10, -1, -1, 13, -1, -1,
                                                   -1, -1, -1, -1, -1, -1, -1, -1, -1, 9, 10, -1, -1, 13, -1, -1);
    const __m256i space = _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')),
                                          _mm256_cmpeq_epi8(_mm256_shuffle_epi8(controlSpaces, v), v));
    // Setting bit 5 folds '[' onto '{' and ']' onto '}'.
    const __m256i folded = _mm256_or_si256(v, _mm256_set1_epi8(0x20));
    const __m256i bracket =
        _mm256_or_si256(_mm256_cmpeq_epi8(folded, _mm256_set1_epi8('{')), _mm256_cmpeq_epi8(folded, _mm256_set1_epi8('}')));
    const __m256i separator =
        _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(',')), _mm256_cmpeq_epi8(v, _mm256_set1_epi8(':')));
    return Classes32{maskOf(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('"'))), maskOf(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\\'))),
                     maskOf(space), maskOf(bracket), maskOf(separator),
                     maskOf(_mm256_cmpeq_epi8(_mm256_min_epu8(v, _mm256_set1_epi8(0x1F)), v)), maskOf(v)};
}

inline void classify(const unsigned char* run, ByteClasses& out) {
    const Classes32 low = classify32(run);
    const Classes32 high = classify32(run + 32);
    const auto join = [](uint32_t a, uint32_t b) { return uint64_t(a) | (uint64_t(b) << 32); };
    out.quote = join(low.quote, high.quote);
    out.backslash = join(low.backslash, high.backslash);
    out.space = join(low.space, high.space);
    out.bracket = join(low.bracket, high.bracket);
    out.separator = join(low.separator, high.separator);
    out.control = join(low.control, high.control);
    out.nonAscii = join(low.nonAscii, high.nonAscii);
}

}  // namespace

#define TARNWICK_SCAN_CLMUL
#include "schema/json_index_scan.inc"

}  // namespace tarnwick::schema::index::avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
