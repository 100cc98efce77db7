// The structural index the token reader walks: where each token starts
// (brackets, both quotes of every string, the first byte of a number or
// literal), and for each run of 64 bytes which bytes a string cannot simply
// hold (backslashes, control bytes). It is built a block at a time, 64 KB of input per block, so its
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
// Whether folding reads the way it does unless set, and so through the index
// only where the index pays (indexPays).
bool foldReadingIsDefault();
void setDefaultFoldReading();

// Whether reading through an index built by the kernel beats reading byte
// by byte.
bool indexPays(Kernel kernel);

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
    bool tainted;   // some taint mask is not zero
};

// Scans `chunks` full runs of 64 bytes from data. Writes the offset (from
// data, plus firstOffset) of each token start: both quotes of every string,
// brackets outside strings, and the first byte of each number or literal (or
// of anything else outside strings); up to 31 more entries past the last
// may be overwritten. taint gets one mask a run: the backslashes and
// control bytes inside strings. Every kernel gives the same result; the
// caller pads a last short run with spaces.
using ScanFunction = ScanResult (*)(const unsigned char* data, size_t chunks, uint32_t firstOffset, ScanCarry& carry,
                                    uint32_t* starts, uint64_t* taint);
ScanFunction scanFunction(Kernel kernel);

// Whether every UTF-8 sequence that starts and ends inside [begin, end) of
// data is valid: the continuation bytes of a sequence begun before begin,
// and a sequence cut off at end, are left to the neighbouring blocks.
bool validUtf8Inside(const unsigned char* data, size_t begin, size_t end);

class StructuralIndex {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    // Where the reading stands in the block built last: the next token start
    // to give, the end of the block's starts, and the block's offset. Kept
    // by the reader with the rest of its cursor (in registers, in a reading
    // loop); every call that moves on takes it.
    struct Cursor {
        const uint32_t* next = nullptr;
        const uint32_t* end = nullptr;
        size_t blockBegin = 0;
    };

    // Starts over on input; the first block is built at once.
    void reset(std::string_view input, Kernel kernel, Cursor& cursor);

    // The offset of the next token start, or npos past the last one.
    size_t next(Cursor& cursor) {
        if (cursor.next == cursor.end && !moveToNextBlock(cursor)) [[unlikely]] return npos;
        return cursor.blockBegin + *cursor.next++;
    }

    // For a loop that looks at a start before it takes it: whether one is
    // left (building the next block once this one is used up), where it is
    // (when one is), and giving it; untake() puts back the one given last.
    bool hasNext(Cursor& cursor) { return cursor.next != cursor.end || moveToNextBlock(cursor); }
    static size_t ahead(const Cursor& cursor) { return cursor.blockBegin + *cursor.next; }
    static void take(Cursor& cursor) { ++cursor.next; }
    static void untake(Cursor& cursor) { --cursor.next; }
    // After take() gave an opening quote: whether the string ends in this
    // block and holds no backslash and no control byte (and for text to be
    // decoded, nothing but valid UTF-8). Its closing quote is then the next
    // start.
    bool plainStringAhead(const Cursor& cursor, bool decoded) const {
        if (cursor.next == cursor.end || (decoded && !utf8Valid_)) return false;
        // In a block without taint, the next start is the closing quote.
        if (!tainted_) [[likely]] return true;
        const uint32_t open = cursor.next[-1], close = cursor.next[0];
        const uint32_t first = open / kChunkBytes, last = close / kChunkBytes;
        return ((taint_[first] | taint_[last]) == 0 && last - first <= 1) || untainted(open, close);
    }

    // After next() gave an opening quote: the offset of its closing quote,
    // consumed, when plainStringAhead(); else npos, with nothing consumed.
    size_t plainStringEnd(Cursor& cursor, bool decoded) const {
        if (!plainStringAhead(cursor, decoded)) return npos;
        return cursor.blockBegin + *cursor.next++;
    }

    // Forgets every token start before offset (which is at or after the last
    // one next() gave), building blocks up to it.
    void seek(Cursor& cursor, size_t offset);

private:
    // The cursor is handed over by value, so that a reading loop's own copy
    // never has its address taken and stays in registers.
    bool moveToNextBlock(Cursor& cursor) {
        cursor = buildNextBlock();
        return cursor.next != cursor.end;
    }
    // The cursor at the start of the next block that holds a token start, or
    // one at its end when no block is left.
    Cursor buildNextBlock();
    // No taint between the two block offsets.
    bool untainted(uint32_t open, uint32_t close) const;

    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
    ScanFunction scan_ = nullptr;
    ScanCarry carry_;
    std::vector<uint32_t> starts_;  // block offsets
    std::vector<uint64_t> taint_;   // one mask a run of the block
    size_t blockBegin_ = 0;
    size_t blockEnd_ = 0;  // where the next block begins
    bool utf8Valid_ = true;
    bool tainted_ = false;  // the block's taint masks are not all zero
};

}  // namespace tarnwick::schema::index
