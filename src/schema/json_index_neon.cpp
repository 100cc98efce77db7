// The structural scan sixteen bytes at a time with NEON, where the build
// targets it (every 64-bit ARM processor has it).
#if defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>

#include "schema/json_index_kernel.h"

namespace tarnwick::schema::index::neon {
namespace {

// One bit per byte of four 16-byte comparisons, byte i of the run at bit i.
inline uint64_t maskOf(uint8x16_t a, uint8x16_t b, uint8x16_t c, uint8x16_t d) {
    const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    uint8x16_t sum = vpaddq_u8(vandq_u8(a, weights), vandq_u8(b, weights));
    const uint8x16_t other = vpaddq_u8(vandq_u8(c, weights), vandq_u8(d, weights));
    sum = vpaddq_u8(sum, other);
    sum = vpaddq_u8(sum, sum);
    return vgetq_lane_u64(vreinterpretq_u64_u8(sum), 0);
}

struct Classes16 {
    uint8x16_t quote, backslash, space, bracket, separator, control, nonAscii;
};

inline Classes16 classify16(const unsigned char* at) {
    const uint8x16_t v = vld1q_u8(at);
    const uint8x16_t folded = vorrq_u8(v, vdupq_n_u8(0x20));
    Classes16 c;
    c.quote = vceqq_u8(v, vdupq_n_u8('"'));
    c.backslash = vceqq_u8(v, vdupq_n_u8('\\'));
    c.space = vorrq_u8(vorrq_u8(vceqq_u8(v, vdupq_n_u8(' ')), vceqq_u8(v, vdupq_n_u8('\t'))),
                       vorrq_u8(vceqq_u8(v, vdupq_n_u8('\n')), vceqq_u8(v, vdupq_n_u8('\r'))));
    // Setting bit 5 folds '[' onto '{' and ']' onto '}'.
    c.bracket = vorrq_u8(vceqq_u8(folded, vdupq_n_u8('{')), vceqq_u8(folded, vdupq_n_u8('}')));
    c.separator = vorrq_u8(vceqq_u8(v, vdupq_n_u8(',')), vceqq_u8(v, vdupq_n_u8(':')));
    c.control = vcltq_u8(v, vdupq_n_u8(0x20));
    c.nonAscii = vcgeq_u8(v, vdupq_n_u8(0x80));
    return c;
}

inline void classify(const unsigned char* run, ByteClasses& out) {
    const Classes16 a = classify16(run), b = classify16(run + 16), c = classify16(run + 32), d = classify16(run + 48);
    out.quote = maskOf(a.quote, b.quote, c.quote, d.quote);
    out.backslash = maskOf(a.backslash, b.backslash, c.backslash, d.backslash);
    out.space = maskOf(a.space, b.space, c.space, d.space);
    out.bracket = maskOf(a.bracket, b.bracket, c.bracket, d.bracket);
    out.separator = maskOf(a.separator, b.separator, c.separator, d.separator);
    out.control = maskOf(a.control, b.control, c.control, d.control);
    out.nonAscii = maskOf(a.nonAscii, b.nonAscii, c.nonAscii, d.nonAscii);
}

inline }  // namespace

#include "schema/json_index_scan.inc"

}  // namespace tarnwick::schema::index::neon
#endif
