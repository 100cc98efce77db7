// What the fuzz targets hold the core to, beyond "no crash": each check
// aborts with a message naming the broken promise, which libFuzzer reports
// as a crash and saves the input that caused it.
#pragma once

#include <string_view>

#include "common/result.h"
#include "schema/model.h"

namespace tarnwick::fuzz {

// Stops the run: prints what failed and aborts.
[[noreturn]] void fail(std::string_view what, std::string_view detail = {});

inline void check(bool ok, std::string_view what, std::string_view detail = {}) {
    if (!ok) fail(what, detail);
}

// A failure of Infer on input: a reading error's message, line, column and
// offset agree with the input, and every other failure is one of the fixed
// messages and fits the input.
void checkInferError(std::string_view input, const Error& error);

// A model from Infer on input: the shape of every node, the names of the
// object types, and the type list's order and completeness.
void checkModel(std::string_view input, const schema::Schema& model);

}  // namespace tarnwick::fuzz
