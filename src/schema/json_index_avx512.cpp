// The structural scan sixty-four bytes at a time, for x86 processors with
// AVX-512 (byte and word instructions, and VBMI2 to compress the offsets of
// a run's token starts in one step), chosen at run time.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "schema/json_index_kernel.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vbmi2,avx2,bmi,pclmul,popcnt"))), \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vbmi2,avx2,bmi,pclmul,popcnt")
// GCC 12's own AVX-512 intrinsics start from an undefined vector, which its
// flow analysis then reports as maybe used uninitialized.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace tarnwick::schema::index::avx512 {
namespace {

inline void classify(const unsigned char* run, ByteClasses& out) {
    const __m512i v = _mm512_loadu_si512(run);
    // Tab, line feed and carriage return are the only bytes equal to their
    // entry in this table, which is looked up by the low four bits (a byte
    // from 0x80 up looks up zero); each 128-bit lane has its own copy.
    const __m512i controlSpaces = _mm512_set4_epi32(static_cast<int>(0xFFFF0DFF), static_cast<int>(0xFF0A09FF), -1, -1);
    // Setting bit 5 folds '[' onto '{' and ']' onto '}'.
    const __m512i folded = _mm512_or_si512(v, _mm512_set1_epi8(0x20));
    out.quote = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('"'));
    out.backslash = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\\'));
    out.space = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(' ')) |
                _mm512_cmpeq_epi8_mask(_mm512_shuffle_epi8(controlSpaces, v), v);
    out.bracket = _mm512_cmpeq_epi8_mask(folded, _mm512_set1_epi8('{')) | _mm512_cmpeq_epi8_mask(folded, _mm512_set1_epi8('}'));
    out.separator = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(',')) | _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(':'));
    out.control = _mm512_cmplt_epu8_mask(v, _mm512_set1_epi8(0x20));
    out.nonAscii = _mm512_movepi8_mask(v);
}

// The indexes of the mask's bits, compressed to the front of a vector of
// bytes and widened sixteen at a time: thirty-two always (a run seldom holds
// more), so only crowded runs branch.
inline uint32_t* writeOffsets(uint32_t* at, uint32_t base, uint64_t mask) {
    const unsigned count = static_cast<unsigned>(__builtin_popcountll(mask));
    const __m512i indexes = _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43,
                                            42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22,
                                            21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const __m512i packed = _mm512_maskz_compress_epi8(mask, indexes);
    const __m512i offset = _mm512_set1_epi32(static_cast<int>(base));
    _mm512_storeu_si512(at, _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_castsi512_si128(packed)), offset));
    _mm512_storeu_si512(at + 16, _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(packed, 1)), offset));
    if (count > 32) [[unlikely]] {
        _mm512_storeu_si512(at + 32, _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(packed, 2)), offset));
        _mm512_storeu_si512(at + 48, _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(packed, 3)), offset));
    }
    return at + count;
}

}  // namespace

#define TARNWICK_SCAN_CLMUL
#define TARNWICK_SCAN_OWN_OFFSETS
#include "schema/json_index_scan.inc"

}  // namespace tarnwick::schema::index::avx512

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif
#endif
