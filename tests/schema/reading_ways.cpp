/*
 * Reads one input several ways and turns each reading into a string, so whole token streams and
 * whole inferred models can be compared with one EXPECT_EQ. An empty optional stands for reading
 * byte by byte and gives the expected text; each kernel that runs on this processor is then held
 * against it. The tokens come from a TokenReader made for each reading, while Infer is steered by
 * a setting outside its arguments that is put back after the call.
 */
#include "reading_ways.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "reference_model.h"
#include "schema/json_index.h"
#include "schema/jsonvalue.h"
#include "schema/model.h"
#include "schema/quote.h"

namespace tarnwick::testing {

namespace {

using schema::index::Kernel;

// Leaves out std::nullopt, which gives the expected text and is not itself a candidate. If no
// kernel runs here the list is empty and the loops below compare nothing.
std::vector<std::optional<Kernel>> indexedWays() {
    std::vector<std::optional<Kernel>> ways;
    for (Kernel k : {Kernel::Scalar, Kernel::Sse42, Kernel::Avx2, Kernel::Avx512, Kernel::Neon}) {
        if (schema::index::kernelRuns(k)) ways.emplace_back(k);
    }
    return ways;
}

std::string wayName(std::optional<Kernel> way) { return way ? schema::index::kernelName(*way) : "byte by byte"; }

// Every token with the offset after it, then the failure or the end.
std::string tokensOf(std::string_view input, std::optional<Kernel> way, bool decode) {
    schema::TokenReader reader({}, decode);
    reader.indexWith(way);
    reader.reset(input);
    std::string out;
    for (;;) {
        const schema::Token t = reader.next();
        out += std::to_string(static_cast<int>(t.kind)) + (t.numberIsFloat ? "f" : "") + " " + schema::GoQuote(t.text) +
               " @" + std::to_string(reader.inputOffset()) + "\n";
        if (t.kind == schema::TokenKind::End || t.kind == schema::TokenKind::Error) {
            // Written at a normal end too, so the ways must also agree on the error state of a
            // reader that finished.
            out += reader.error().message + " @" + std::to_string(reader.error().offset);
            // A failed reader keeps failing the same way.
            const schema::Token again = reader.next();
            out += " then " + std::to_string(static_cast<int>(again.kind)) + " " + reader.error().message;
            return out;
        }
    }
}

std::string inferredWith(std::string_view input, std::optional<Kernel> way, const schema::InferOptions& options) {
    schema::index::setFoldReading(way);
    const Result<schema::Schema> s = schema::Infer(input, "Root", options);
    // Put back before either return below, so that later calls to Infer do not inherit this way of
    // reading.
    schema::index::setDefaultFoldReading();
    if (!s.ok()) {
        const ParseError* parse = s.error().parse();
        return "error " + s.error().text() + (parse ? " @" + std::to_string(parse->Offset) : std::string());
    }
    std::string out = describe(s->Root, true, true);
    // describe prints no type names, so they are appended here to be compared as well.
    for (const schema::Node* type : schema::CollectTypes(s->Root)) out += " " + type->Name;
    return out;
}

}  // namespace

void expectSameReadingEveryWay(std::string_view input) {
    const std::vector<std::optional<Kernel>> ways = indexedWays();
    for (bool decode : {false, true}) {
        const std::string want = tokensOf(input, std::nullopt, decode);
        for (std::optional<Kernel> way : ways) {
            EXPECT_EQ(tokensOf(input, way, decode), want)
                << "tokens read by " << wayName(way) << (decode ? ", decoded" : "") << ", input " << schema::GoQuote(input);
        }
    }
    schema::InferOptions dates;
    dates.detectDates = true;
    dates.detectEnums = true;
    for (const schema::InferOptions& options : {schema::InferOptions{}, dates}) {
        const std::string want = inferredWith(input, std::nullopt, options);
        for (std::optional<Kernel> way : ways) {
            EXPECT_EQ(inferredWith(input, way, options), want)
                << "model read by " << wayName(way) << ", input " << schema::GoQuote(input);
        }
    }
}

}  // namespace tarnwick::testing
