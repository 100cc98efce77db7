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
    uint64_t structural;  // '{', '}', '[', ']', ':', ','
    uint64_t control;     // below 0x20
    uint64_t nonAscii;    // from 0x80 up
};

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
#endif
#if defined(__ARM_NEON) && defined(__aarch64__)
namespace neon {
ScanResult scanRuns(const unsigned char* data, size_t chunks, uint32_t firstOffset, ScanCarry& carry, uint32_t* starts,
                    uint64_t* taint);
}
#endif

}  // namespace tarnwick::schema::index
