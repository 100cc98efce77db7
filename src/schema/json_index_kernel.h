// What each scanning kernel gives to the part they share (json_index_scan.inc),
// and the kernels themselves, each in a file of its own that switches on its
// instruction set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "schema/json_index.h"

namespace tarnwick::schema::index {

// The byte classes of a run of 64 bytes; bit i stands for byte i.
struct ByteClasses {
    uint64_t quote;       // '"'
    uint64_t backslash;   // '\\'
    uint64_t space;       // ' ', '\t', '\n', '\r'
    uint64_t bracket;     // '{', '}', '[', ']'
    uint64_t separator;   // ':', ','
    uint64_t control;     // below 0x20
    uint64_t nonAscii;    // from 0x80 up
};

// Writes the offsets (from data) of the bits of mask, starting at at.
// Sixteen are written whether there are that many or not (a run seldom holds
// more), so the loop only branches on their number for crowded runs; the
// extra ones are overwritten later or never read.
inline uint32_t* writeOffsetsOneByOne(uint32_t* at, uint32_t base, uint64_t mask) {
    const unsigned count = static_cast<unsigned>(__builtin_popcountll(mask));
    uint32_t* const end = at + count;
    for (;;) {
        for (int k = 0; k < 16; ++k) {
            // The top bit stands in for an empty mask: its offset is harmless.
            at[k] = base + static_cast<uint32_t>(__builtin_ctzll(mask | (uint64_t(1) << 63)));
            mask &= mask - 1;
        }
        at += 16;
        if (at >= end) [[likely]] return end;
    }
}

// For each byte value, the indexes of its set bits, lowest first, then
// zeros: eight offsets at a time for kernels without a compress instruction.
struct BitIndexes {
    alignas(8) uint8_t of[256][8];
};
inline constexpr BitIndexes kBitIndexes = [] {
    BitIndexes table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned n = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
            if ((byte >> bit) & 1) table.of[byte][n++] = static_cast<uint8_t>(bit);
        }
    }
    return table;
}();

namespace scalar {
ScanResult scanRuns(const unsigned char* data, size_t chunks, uint32_t firstOffset, ScanCarry& carry, uint32_t* starts,
                    uint64_t* taint);
}
#if defined(__x86_64__) || defined(__i386__)
namespace sse42 {
ScanResult scanRuns(const unsigned char* data, size_t chunks, uint32_t firstOffset, ScanCarry& carry, uint32_t* starts,
                    uint64_t* taint);
}
namespace avx2 {
ScanResult scanRuns(const unsigned char* data, size_t chunks, uint32_t firstOffset, ScanCarry& carry, uint32_t* starts,
                    uint64_t* taint);
}
namespace avx512 {
ScanResult scanRuns(const unsigned char* data, size_t chunks, uint32_t firstOffset, ScanCarry& carry, uint32_t* starts,
                    uint64_t* taint);
}
#endif
#if defined(__ARM_NEON) && defined(__aarch64__)
namespace neon {
ScanResult scanRuns(const unsigned char* data, size_t chunks, uint32_t firstOffset, ScanCarry& carry, uint32_t* starts,
                    uint64_t* taint);
}
#endif

}  // namespace tarnwick::schema::index
