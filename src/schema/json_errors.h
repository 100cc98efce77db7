// The wording of the token reader's failures, kept apart from the reader so
// its hot loops stay small.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::schema {

// How an offending byte is shown: between single quotes, the character whose
// code point equals the byte, Go-quoted; a quote and a double quote get forms
// of their own.
std::string characterForm(unsigned char c);

// "invalid character " + characterForm(c) + phrase; the phrase brings its own
// leading blank, if any.
std::string invalidCharacter(unsigned char c, std::string_view phrase);

}  // namespace tarnwick::schema
