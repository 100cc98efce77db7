// The structural index the token reader walks on large inputs: for each run
// of 64 bytes, which bytes start a token (brackets, separators, opening
// quotes, the first byte of a number or literal), which quotes close a
// string, and which bytes a string cannot simply hold (backslashes, control
// bytes). It is built a block at a time, 64 KB of input per block, so its
// memory stays small whatever the input's size, with SIMD where the
// processor has it (chosen at run time) and a plain loop that gives the same
// masks everywhere else.
//
// The index is a guide, never the judge: the reader checks what it is told
// and hands anything unusual (escapes, control bytes, text that is not valid
// UTF-8, a string that leaves the block, any failure) to its exact reading,
// which gives every message and position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarnwick::schema::index {

enum class Kernel : uint8_t { Scalar, Sse42, Avx2, Avx512, Neon };

// The fastest kernel this processor and build run.
Kernel bestKernel();
// Whether this processor and build can run the kernel.
bool kernelRuns(Kernel kernel);
const char* kernelName(Kernel kernel);

// How folding reads from now on: through the index with the given kernel,
// or byte by byte with none. The best kernel unless set; tests and the fuzz
// target set it to compare the ways.
std::optional<Kernel> foldReading();
void setFoldReading(std::optional<Kernel> kernel);

constexpr size_t kChunkBytes = 64;
constexpr size_t kBlockBytes = 64 * 1024;
constexpr size_t kChunksPerBlock = kBlockBytes / kChunkBytes;

// What the scan of one run hands to the next.
struct ScanCarry {
    uint64_t inString = 0;  // all ones when a string is open
    uint64_t escaped = 0;   // 1 when the next byte is escaped by a backslash
    uint64_t boundary = 1;  // 1 when the byte before may end a token (the input start does)
};

struct ScanResult {
    size_t starts;  // token starts written
    bool nonAscii;  // a byte from 0x80 up was seen
};

// Scans `chunks` full runs of 64 bytes from data. Writes the offset (from
// data, plus firstOffset) of each token start: opening quotes, brackets
// outside strings, and the first byte of each number or literal (or of
// anything else outside strings); up to fifteen more entries past the last
// may be overwritten. Every kernel gives the same result; the caller pads a
// last short run with spaces.
using ScanFunction = ScanResult (*)(const unsigned char* data, size_t chunks, uint32_t firstOffset, ScanCarry& carry,
                                    uint32_t* starts);
ScanFunction scanFunction(Kernel kernel);

// Whether every UTF-8 sequence that starts and ends inside [begin, end) of
// data is valid: the continuation bytes of a sequence begun before begin,
// and a sequence cut off at end, are left to the neighbouring blocks.
bool validUtf8Inside(const unsigned char* data, size_t begin, size_t end);

class StructuralIndex {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    // Starts over on input; the first block is built at once.
    void reset(std::string_view input, Kernel kernel);

    // The offset of the next token start, or npos past the last one.
    size_t next() {
        if (next_ == count_ && !buildNextBlock()) [[unlikely]] return npos;
        return blockBegin_ + starts_[next_++];
    }

    // Whether the text of the current block is valid UTF-8 (see
    // validUtf8Inside), and where the block ends.
    bool utf8Valid() const { return utf8Valid_; }
    size_t blockEnd() const { return blockEnd_; }

    // Forgets every token start before offset (which is at or after the last
    // one next() gave), building blocks up to it.
    void seek(size_t offset);

private:
    bool buildNextBlock();

    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
    ScanFunction scan_ = nullptr;
    ScanCarry carry_;
    std::vector<uint32_t> starts_;  // block offsets
    size_t blockBegin_ = 0;
    size_t blockEnd_ = 0;  // where the next block begins
    size_t count_ = 0;     // token starts in the block
    size_t next_ = 0;      // the next one to give
    bool utf8Valid_ = true;
};

}  // namespace tarnwick::schema::index
