// Building the structural index block by block, the kernel choice, the plain
// kernel every processor runs, and the bulk UTF-8 check.
#include "schema/json_index.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#include "schema/json_index_kernel.h"

namespace tarnwick::schema::index {

namespace scalar {
namespace {

enum : uint8_t { Quote = 1, Backslash = 2, Space = 4, Bracket = 8, Separator = 16, Control = 32, NonAscii = 64 };

constexpr std::array<uint8_t, 256> kClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 0x20; ++c) classes[c] = Control;
    for (int c = 0x80; c < 0x100; ++c) classes[c] = NonAscii;
    classes['"'] = Quote;
    classes['\\'] = Backslash;
    for (unsigned char c : {' ', '\t', '\n', '\r'}) classes[c] |= Space;
    for (unsigned char c : {'{', '}', '[', ']'}) classes[c] = Bracket;
    for (unsigned char c : {':', ','}) classes[c] = Separator;
    return classes;
}();

void classify(const unsigned char* run, ByteClasses& out) {
    out = ByteClasses{};
    for (unsigned i = 0; i < kChunkBytes; ++i) {
        const uint64_t c = kClasses[run[i]];
        out.quote |= (c & 1) << i;
        out.backslash |= ((c >> 1) & 1) << i;
        out.space |= ((c >> 2) & 1) << i;
        out.bracket |= ((c >> 3) & 1) << i;
        out.separator |= ((c >> 4) & 1) << i;
        out.control |= ((c >> 5) & 1) << i;
        out.nonAscii |= ((c >> 6) & 1) << i;
    }
}

}  // namespace

#include "schema/json_index_scan.inc"

}  // namespace scalar

bool kernelRuns(Kernel kernel) {
    switch (kernel) {
    case Kernel::Scalar: return true;
#if defined(__x86_64__) || defined(__i386__)
    case Kernel::Sse42:
        return __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("popcnt");
    case Kernel::Avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("pclmul") &&
               __builtin_cpu_supports("popcnt");
    case Kernel::Avx512:
        return kernelRuns(Kernel::Avx2) && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi2");
#endif
#if defined(__ARM_NEON) && defined(__aarch64__)
    case Kernel::Neon: return true;
#endif
    default: return false;
    }
}

Kernel bestKernel() {
    static const Kernel best = [] {
        for (Kernel k : {Kernel::Avx512, Kernel::Avx2, Kernel::Sse42, Kernel::Neon}) {
            if (kernelRuns(k)) return k;
        }
        return Kernel::Scalar;
    }();
    return best;
}

const char* kernelName(Kernel kernel) {
    switch (kernel) {
    case Kernel::Scalar: return "scalar";
    case Kernel::Sse42: return "SSE4.2";
    case Kernel::Avx2: return "AVX2";
    case Kernel::Avx512: return "AVX-512";
    case Kernel::Neon: return "NEON";
    }
    return "?";
}

namespace {
// -1 for byte by byte, -2 for the best kernel, else a Kernel.
std::atomic<int> foldKernel{-2};
}  // namespace

std::optional<Kernel> foldReading() {
    const int kernel = foldKernel.load(std::memory_order_relaxed);
    if (kernel == -1) return std::nullopt;
    return kernel == -2 ? bestKernel() : static_cast<Kernel>(kernel);
}

void setFoldReading(std::optional<Kernel> kernel) {
    foldKernel.store(kernel ? static_cast<int>(*kernel) : -1, std::memory_order_relaxed);
}

bool foldReadingIsDefault() { return foldKernel.load(std::memory_order_relaxed) == -2; }
void setDefaultFoldReading() { foldKernel.store(-2, std::memory_order_relaxed); }

// Timed with infer_bench (BM_InferByteByByte, BM_InferKernel): the plain
// kernel is several times slower than reading byte by byte on any input;
// every other kernel's index beats it on compact and pretty-printed samples
// alike, since the folding loop reads through the index by the grammar
// (10 MB compact records here: byte by byte 6.1 ms, SSE4.2 5.6, AVX2 4.8,
// AVX-512 4.2). NEON has not been timed and keeps the index.
bool indexPays(Kernel kernel) { return kernel != Kernel::Scalar; }

ScanFunction scanFunction(Kernel kernel) {
    if (!kernelRuns(kernel)) return scalar::scanRuns;
    switch (kernel) {
#if defined(__x86_64__) || defined(__i386__)
    case Kernel::Sse42: return sse42::scanRuns;
    case Kernel::Avx2: return avx2::scanRuns;
    case Kernel::Avx512: return avx512::scanRuns;
#endif
#if defined(__ARM_NEON) && defined(__aarch64__)
    case Kernel::Neon: return neon::scanRuns;
#endif
    default: return scalar::scanRuns;
    }
}

bool validUtf8Inside(const unsigned char* data, size_t begin, size_t end) {
    size_t i = begin;
    // Continuation bytes of a sequence that began in the block before.
    for (int k = 0; k < 3 && i < end && (data[i] & 0xC0) == 0x80; ++k) ++i;
    while (i < end) {
        // Eight ASCII bytes at a time.
        if (end - i >= 8) {
            uint64_t word;
            std::memcpy(&word, data + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        unsigned char low = 0x80, high = 0xBF;
        if (lead < 0xC2) return false;
        if (lead < 0xE0) {
            length = 2;
        } else if (lead < 0xF0) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead < 0xF5) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            if (i + k >= end) return true;  // cut off by the block's end
            const unsigned char b = data[i + k];
            if (k == 1 ? (b < low || b > high) : (b & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

void StructuralIndex::reset(std::string_view input, Kernel kernel, Cursor& cursor) {
    data_ = reinterpret_cast<const unsigned char*>(input.data());
    size_ = input.size();
    scan_ = scanFunction(kernel);
    carry_ = ScanCarry{};
    // Sized for the largest block this input has, and never shrunk, so one
    // index serves many short inputs without allocating again.
    const size_t blockBytes = std::min(kBlockBytes, (size_ + kChunkBytes - 1) / kChunkBytes * kChunkBytes);
    if (starts_.size() < blockBytes + 32) starts_.resize(blockBytes + 32);
    if (taint_.size() < blockBytes / kChunkBytes) taint_.resize(blockBytes / kChunkBytes);
    blockBegin_ = blockEnd_ = 0;
    cursor = Cursor{starts_.data(), starts_.data(), 0};
    utf8Valid_ = true;
    tainted_ = false;
    if (size_ != 0) cursor = buildNextBlock();
}

StructuralIndex::Cursor StructuralIndex::buildNextBlock() {
    // A block may hold no token start (white space, or the inside of a long
    // string): the blocks after it are built until one does.
    size_t count = 0;
    do {
        // Past the end nothing is left to give, now or later.
        if (blockEnd_ >= size_) return Cursor{starts_.data(), starts_.data(), blockBegin_};
        blockBegin_ = blockEnd_;
        const size_t bytes = std::min(kBlockBytes, size_ - blockBegin_);
        blockEnd_ = blockBegin_ + bytes;
        const size_t full = bytes / kChunkBytes;
        ScanResult scanned = scan_(data_ + blockBegin_, full, 0, carry_, starts_.data(), taint_.data());
        count = scanned.starts;
        if (const size_t rest = bytes % kChunkBytes; rest != 0) {
            // Spaces start no token and taint no string.
            unsigned char last[kChunkBytes];
            std::memset(last, ' ', kChunkBytes);
            std::memcpy(last, data_ + blockBegin_ + full * kChunkBytes, rest);
            const ScanResult tail = scan_(last, 1, static_cast<uint32_t>(full * kChunkBytes), carry_,
                                          starts_.data() + count, taint_.data() + full);
            count += tail.starts;
            scanned.nonAscii |= tail.nonAscii;
            scanned.tainted |= tail.tainted;
        }
        utf8Valid_ = !scanned.nonAscii || validUtf8Inside(data_, blockBegin_, blockEnd_);
        tainted_ = scanned.tainted;
    } while (count == 0);
    return Cursor{starts_.data(), starts_.data() + count, blockBegin_};
}

bool StructuralIndex::untainted(uint32_t open, uint32_t close) const {
    const uint32_t first = open / kChunkBytes, last = close / kChunkBytes;
    // The opening quote is never tainted; the bits from it up to the byte
    // before the closing quote are looked at.
    uint64_t mask = taint_[first] & (~uint64_t(0) << (open % kChunkBytes));
    for (uint32_t chunk = first; chunk < last; mask = taint_[++chunk]) {
        if (mask != 0) return false;
    }
    return (mask & ~(~uint64_t(0) << (close % kChunkBytes))) == 0;
}

void StructuralIndex::seek(Cursor& cursor, size_t offset) {
    while (offset >= blockEnd_) {
        if (!moveToNextBlock(cursor)) return;
    }
    if (offset < blockBegin_) return;
    const auto local = static_cast<uint32_t>(offset - blockBegin_);
    while (cursor.next < cursor.end && *cursor.next < local) ++cursor.next;
}

}  // namespace tarnwick::schema::index
