// Which string values are dates: the forms every target language's usual
// JSON reader takes without loss (System.Text.Json's DateTimeOffset and
// DateOnly, Go's time.Time, Python's fromisoformat).
#pragma once

#include <string_view>

#include "schema/model.h"

namespace tarnwick::schema {

// The form of a string's raw text (undecoded: a text with an escape is no
// date). DateTime: YYYY-MM-DDTHH:MM:SS, a fraction of 1 to 9 digits, then Z
// or an offset ±HH:MM of at most 14:00; upper-case T and Z only, no leap
// second, and the instant within years 1 to 9999. Date: YYYY-MM-DD. Years
// from 0001, days valid for their month (leap years included).
StringFormat FormatOf(std::string_view text);

}  // namespace tarnwick::schema
