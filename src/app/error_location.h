// Where a reading failure stands in the sample, in the units the page's text
// area counts: UTF-16 code units. Positions in a ParseError count bytes, and
// for some failures they point one past the offending byte, so the page
// cannot find the character from the line and column alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace tarnwick::app {

// A range of UTF-16 code units, End not included; empty for a place between
// two characters (the end of the input, where more was expected).
struct TextSpan {
    int64_t Start = 0;
    int64_t End = 0;
};

// The offending character of a reading failure (a whole member name for a
// duplicate one); nullopt for any failure that is not a reading failure.
std::optional<TextSpan> locateError(std::string_view sample, const Error& err);

// A few whole lines around a reading failure, for a sample too large to show:
// up to contextLines before and after the failure's line, each line clipped
// to about maxLineBytes (the failure's own line around the failure), clips
// marked with "…". Span is the failure's place within Text; FirstLine is the
// sample's line number of Text's first line.
struct ErrorExcerpt {
    std::string Text;
    int64_t FirstLine = 0;
    TextSpan Span;
    // The file the lines are from, when the sample is several files.
    std::string FileName{};
};

std::optional<ErrorExcerpt> excerptAroundError(std::string_view sample, const Error& err, int contextLines = 3,
                                               size_t maxLineBytes = 400);

}  // namespace tarnwick::app
