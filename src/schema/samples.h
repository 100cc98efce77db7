// One model from many samples: several files, or JSON Lines, read and folded
// on several cores.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/cancel.h"
#include "common/result.h"
#include "schema/model.h"

namespace tarnwick::schema {

struct Sample {
    std::string_view bytes;  // one JSON value, or JSON Lines when jsonLines
    std::string name;        // names the sample in errors ("b.json"); "" names none
    bool jsonLines = false;  // each non-blank line is a sample of its own
};

// Infers one model from several samples, merged as if they were the elements
// of one array. A sample that is itself an array contributes its elements, so
// files that each hold an array of records merge as their concatenation. Each
// sample must be an object or an array of objects; a failure names the
// sample, and a reading error's line and column are those within it (for
// JSON Lines, the line of the file and the column within that line). When
// several samples fail, the first of them in order is reported. Exactly one
// sample that is not JSON Lines gives what Infer gives, its failures named.
// threads: how many workers fold the samples (0: one per core); the model is
// the same for every count.
// Fails with: parse, cancelled.
Result<Schema> InferSamples(std::span<const Sample> samples, std::string_view rootName,
                            const InferOptions& options = {}, const CancelFlag* cancel = nullptr,
                            unsigned threads = 0);

}  // namespace tarnwick::schema
