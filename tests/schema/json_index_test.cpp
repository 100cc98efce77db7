#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "reading_ways.h"
#include "schema/json_index.h"
#include "schema/jsonvalue.h"

namespace tarnwick::schema::index {
namespace {

using testing::expectSameReadingEveryWay;

struct Lcg {
    uint64_t s;
    uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(s >> 33);
    }
    uint32_t below(uint32_t n) { return next() % n; }
    template <size_t N>
    const char* pick(const char* const (&items)[N]) {
        return items[below(N)];
    }
};

// Bytes heavy in what the scan looks for, so that every mask is busy.
std::string jsonishBytes(Lcg& r, size_t size) {
    static const char kBytes[] = "\"\"\"\\\\{}[]:, \t\r\nab01-.e\x01\x1f\x7f\x80\xbf\xc3\xe2\xf0\xff";
    std::string out;
    for (size_t i = 0; i < size; ++i) out.push_back(kBytes[r.below(sizeof kBytes - 1)]);
    return out;
}

TEST(StructuralIndex, EveryKernelGivesThePlainKernelsStartsAndTaint) {
    Lcg r{7};
    const ScanFunction plain = scanFunction(Kernel::Scalar);
    for (Kernel kernel : {Kernel::Sse42, Kernel::Avx2, Kernel::Avx512, Kernel::Neon}) {
        if (!kernelRuns(kernel)) continue;
        const ScanFunction scan = scanFunction(kernel);
        for (int round = 0; round < 200; ++round) {
            const size_t chunks = 1 + r.below(8);
            const std::string bytes = jsonishBytes(r, chunks * kChunkBytes);
            const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
            ScanCarry wantCarry, gotCarry;
            // Two calls, so the carry between them is checked too.
            for (size_t part = 0; part < 2; ++part) {
                const size_t from = part == 0 ? 0 : chunks / 2, count = part == 0 ? chunks / 2 : chunks - chunks / 2;
                std::vector<uint32_t> wantStarts(count * kChunkBytes + 32), gotStarts(count * kChunkBytes + 32);
                std::vector<uint64_t> wantTaint(count), gotTaint(count);
                const ScanResult want = plain(data + from * kChunkBytes, count, 5, wantCarry, wantStarts.data(), wantTaint.data());
                const ScanResult got = scan(data + from * kChunkBytes, count, 5, gotCarry, gotStarts.data(), gotTaint.data());
                ASSERT_EQ(got.starts, want.starts) << kernelName(kernel) << ", round " << round;
                EXPECT_EQ(got.nonAscii, want.nonAscii) << kernelName(kernel) << ", round " << round;
                EXPECT_EQ(got.tainted, want.tainted) << kernelName(kernel) << ", round " << round;
                wantStarts.resize(want.starts);
                gotStarts.resize(got.starts);
                EXPECT_EQ(gotStarts, wantStarts) << kernelName(kernel) << ", round " << round;
                EXPECT_EQ(gotTaint, wantTaint) << kernelName(kernel) << ", round " << round;
                EXPECT_EQ(gotCarry.inString, wantCarry.inString);
                EXPECT_EQ(gotCarry.escaped, wantCarry.escaped);
                EXPECT_EQ(gotCarry.boundary, wantCarry.boundary);
            }
        }
    }
}

TEST(StructuralIndex, TheUtf8CheckAcceptsWhatTheDecoderAcceptsAndLeavesTheEdgesOut) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"plain ascii text", true},
        {"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", true},
        {"\x80\xBF\xBF after a sequence begun before", true},
        {"cut at the end \xF0\x9F\x98", true},
        {"stray \x80 continuation", false},
        {"overlong \xC0\xAF", false},
        {"overlong \xE0\x80\xAF", false},
        {"surrogate \xED\xA0\x80", false},
        {"too high \xF4\x90\x80\x80", false},
        {"no lead \xF5\x80\x80\x80", false},
        {"cut inside \xE2\x82 x", false},
        {"\x80\x80\x80\x80 four continuations", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validUtf8Inside(reinterpret_cast<const unsigned char*>(c.bytes.data()), 0, c.bytes.size()), c.valid)
            << c.bytes;
    }
}

// The plain kernel, slower than reading byte by byte on any input, is never
// used by default; every other kernel's index is used on any input.
TEST(StructuralIndex, OnlyThePlainKernelIsLeftOutByDefault) {
    EXPECT_FALSE(indexPays(Kernel::Scalar));
    for (const Kernel kernel : {Kernel::Sse42, Kernel::Avx2, Kernel::Avx512, Kernel::Neon}) {
        EXPECT_TRUE(indexPays(kernel)) << kernelName(kernel);
    }
    // Folding by default reads through the best kernel's index, where it has one.
    schema::TokenReader reader({}, false);
    reader.indexWith(bestKernel(), /*onlyWherePays=*/true);
    reader.reset(R"({"id":1,"name":"a b","tags":["x"]})");
    EXPECT_EQ(reader.indexed(), bestKernel() != Kernel::Scalar);
}

TEST(ReadingWays, AgreeOnTheFuzzCorpus) {
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TARNWICK_READ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        expectSameReadingEveryWay(bytes);
        ++files;
    }
    EXPECT_GT(files, 0u);
}

// A random JSON text of strings with every escape and every UTF-8 length,
// numbers of every form, literals and nesting, with white space of every
// kind between tokens; built with an explicit stack.
std::string randomSample(Lcg& r, size_t approxSize) {
    static const char* const kPieces[] = {
        "a", "plain", " ", "\\\"", "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t", "\\u00e9", "\\u20AC",
        "\\ud83d\\ude00", "\\ud800", "\\udc00x", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x7F", "2026-01-02",
    };
    static const char* const kNumbers[] = {"0", "-0", "7", "-12", "3.25", "1e9", "-2.5E-3", "1E+2", "123456789012345678901"};
    static const char* const kSpaces[] = {"", "", "", " ", "\n", "\r\n  ", "\t"};
    static const char* const kNames[] = {"id", "name", "\\u0069d", "na\xC3\xAFve", "tags", "x\\ty", "\xF0\x9F\x98\x80"};
    std::string out;
    std::vector<char> open;  // ']' or '}' per open container
    std::vector<bool> first;
    const auto string = [&](std::string& to, bool name) {
        to += '"';
        if (name) {
            to += r.pick(kNames);
        } else {
            for (uint32_t k = 0, n = r.below(6); k < n; ++k) to += r.pick(kPieces);
        }
        to += '"';
    };
    bool value = true;
    while (value || !open.empty()) {
        out += r.pick(kSpaces);
        if (!value) {
            // Close the innermost container, or go on with another item.
            if (out.size() > approxSize || r.below(4) == 0) {
                out += open.back();
                open.pop_back();
                first.pop_back();
                continue;
            }
            out += ',';
            out += r.pick(kSpaces);
            value = true;
        }
        if (!open.empty() && open.back() == '}') {
            string(out, true);
            out += r.pick(kSpaces);
            out += ':';
            out += r.pick(kSpaces);
        }
        const uint32_t kind = out.size() > approxSize ? 5 + r.below(3) : r.below(8);
        if (kind < 2) {
            out += kind == 0 ? '[' : '{';
            open.push_back(kind == 0 ? ']' : '}');
            first.push_back(true);
            if (r.below(5) == 0) {
                out += open.back();  // empty
                open.pop_back();
                first.pop_back();
                value = false;
            }
            continue;  // the container's first item follows
        }
        if (kind < 5) {
            string(out, false);
        } else if (kind < 7) {
            out += r.pick(kNumbers);
        } else {
            static const char* const kLiterals[] = {"true", "false", "null"};
            out += r.pick(kLiterals);
        }
        value = false;
    }
    return out;
}

TEST(ReadingWays, AgreeOnRandomSamplesOfEveryEscapeAndUtf8Length) {
    Lcg r{11};
    for (int round = 0; round < 300; ++round) expectSameReadingEveryWay(randomSample(r, 20 + r.below(3000)));
    // Several blocks of the index, so that tokens, escapes and UTF-8 fall on
    // block edges.
    for (int round = 0; round < 4; ++round) expectSameReadingEveryWay(randomSample(r, 3 * kBlockBytes));
}

// Every kind of byte or sequence the exact reader refuses or has to look at
// closely, each at every offset modulo 64 and in every place: inside a
// string value, inside a name, and between tokens.
TEST(ReadingWays, AgreeOnEveryKindOfBadByteAtEveryOffsetModulo64) {
    static const char* const kBad[] = {
        "\x01", "\x1f", "\t", "\n", "\x7f", "\x80", "\xbf", "\xc0\xaf", "\xc3", "\xe2\x82", "\xed\xa0\x80", "\xf4\x90\x80\x80",
        "\xf5", "\xff", "\\", "\\x", "\\u12G4", "\\u00", "\\\\\"", "\"", "}", "]", ",", ":", "{", "[", "-", "1.", "1e", "tru",
        "nul", "01", "x",
    };
    for (const char* bad : kBad) {
        for (size_t shift = 0; shift < 64; ++shift) {
            const std::string pad(shift, 'a');
            expectSameReadingEveryWay("{\"n\":\"" + pad + bad + "\",\"m\":[1,\"x\"]}");
            expectSameReadingEveryWay("{\"" + pad + bad + "\":1,\"m\":2}");
            expectSameReadingEveryWay("[1," + std::string(shift, ' ') + bad + "]");
        }
    }
}

// Strings, escapes, UTF-8 sequences and numbers across the edge of a block,
// and strings and white space longer than a block.
TEST(ReadingWays, AgreeAcrossBlockEdges) {
    static const char* const kPayloads[] = {
        "\\\"", "\\\\", "\\u20AC", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE2\x82", "\x80", "\x01", "\",\"k\":\"",
    };
    for (const char* payload : kPayloads) {
        for (size_t before = kBlockBytes - 8; before < kBlockBytes + 2; ++before) {
            // The payload starts `before` bytes into the input.
            const std::string head = "[\"" + std::string(before - 2, 'a');
            expectSameReadingEveryWay(head + payload + "\",12345]");
            expectSameReadingEveryWay("{\"" + std::string(before - 2, 'b') + payload + "\":1}");
        }
    }
    for (size_t before = kBlockBytes - 8; before < kBlockBytes + 2; ++before) {
        expectSameReadingEveryWay("[" + std::string(before - 1, ' ') + "12345,true]");
        expectSameReadingEveryWay("[" + std::string(before - 1, '1') + ",true]");
    }
    expectSameReadingEveryWay("[\"" + std::string(3 * kBlockBytes, 'c') + "\",\"" + std::string(kBlockBytes, 'd') + "\\n\"]");
    expectSameReadingEveryWay("{" + std::string(3 * kBlockBytes, '\n') + "\"a\":1}" + std::string(2 * kBlockBytes, ' '));
    expectSameReadingEveryWay("[\"" + std::string(2 * kBlockBytes, 'e'));  // never closed
}

}  // namespace
}  // namespace tarnwick::schema::index
