// Texts written as string literals. The generators quote member names with
// these and the reader quotes names in its errors; neither needs the other.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::schema {

// A text written as a Go interpreted string literal, quotes included.
std::string GoQuote(std::string_view text);

// The text as a JSON string literal with <, > and & escaped.
std::string QuoteString(std::string_view text);
// The same literal appended to out, for a record that holds megabytes of text.
void AppendQuoted(std::string& out, std::string_view text);

}  // namespace tarnwick::schema
