// Every way the reader can go over an input (byte by byte, and through the
// structural index built by each kernel this processor runs) must give the
// same tokens, offsets and failures, and Infer the same model or error.
#pragma once

#include <string_view>

namespace tarnwick::testing {

// Adds a GoogleTest failure for each way that disagrees with reading byte
// by byte on input, naming the way and the input.
void expectSameReadingEveryWay(std::string_view input);

}  // namespace tarnwick::testing
