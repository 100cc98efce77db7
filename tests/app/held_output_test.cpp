/*
 * Checks how generated code is held and handed out in pieces. Each piece tells where it ends, and
 * that is the start to ask for next, until the end equals the full size. The newest hold replaces
 * the one before it, so an older id is refused.
 */
#include "app/held_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::app {
namespace {

// Every piece from the start on, joined; fails the test when one is refused
// or a piece does not end at a line break (but the last).
std::string joined(const HeldOutput& output, int64_t id, const std::string& language, std::vector<size_t>* sizes) {
    std::string code;
    for (int64_t start = 0;;) {
        Result<CodePiece> piece = output.piece(id, language, start);
        EXPECT_TRUE(piece.ok()) << (piece.ok() ? "" : piece.error().text());
        // A piece that does not advance ends the loop before it is counted. That is how empty code
        // gives zero pieces, and it keeps a wrong End from looping for ever.
        if (!piece.ok() || piece->End <= start) break;
        code += piece->Code;
        sizes->push_back(piece->Code.size());
        start = piece->End;
        if (start == piece->Size) break;
        EXPECT_EQ(piece->Code.back(), '\n');
    }
    return code;
}

TEST(HeldOutput, HandsOutTheCodeInPiecesOfWholeLines) {
    const size_t limit = HeldOutput::kPieceBytes;
    const std::string line = "public long A { get; set; } // \xC3\xA9\n";
    // Grows to at least five limits. Whole lines leave each piece a little short of the limit, and
    // the shortfalls add up to a sixth piece.
    std::string lines;
    while (lines.size() < 5 * limit) lines += line;
    // Makes three pieces: the half-limit line, since the next line does not fit beside it, then
    // the line of twice the limit, then the ending without a line break.
    const std::string longLine = std::string(limit / 2, 'x') + "\n" + std::string(2 * limit, 'y') + "\nend";
    struct Row {
        const char* name;
        std::string code;
        size_t pieces;
    };
    const std::vector<Row> rows = {
        {"short code is one piece", "class A {}\n", 1},
        {"lines fill pieces up to the limit", lines, 6},
        {"a line longer than the limit goes whole", longLine, 3},
        {"no code", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HeldOutput output;
        const int64_t id = output.hold({{"csharp", row.code}, {"go", "package main\n"}});
        std::vector<size_t> sizes;
        EXPECT_EQ(joined(output, id, "csharp", &sizes), row.code);
        EXPECT_EQ(sizes.size(), row.pieces);
        // The long-line case is exempt because its middle piece exceeds the limit by design.
        for (size_t i = 0; i + 1 < sizes.size() && row.code != longLine; ++i) EXPECT_LE(sizes[i], limit);
    }
}

TEST(HeldOutput, RefusesWhatIsNotHeld) {
    HeldOutput output;
    EXPECT_FALSE(output.piece(1, "csharp", 0).ok());
    const int64_t first = output.hold({{"csharp", "a\n"}});
    const int64_t second = output.hold({{"csharp", "b\n"}});
    EXPECT_NE(first, second);
    EXPECT_FALSE(output.piece(first, "csharp", 0).ok());
    EXPECT_FALSE(output.piece(second, "kotlin", 0).ok());
    // Start 3 lies past the two bytes held.
    EXPECT_FALSE(output.piece(second, "csharp", 3).ok());
    ASSERT_TRUE(output.piece(second, "csharp", 0).ok());
    EXPECT_EQ(output.piece(second, "csharp", 0)->Code, "b\n");
}

}  // namespace
}  // namespace tarnwick::app
