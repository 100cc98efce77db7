// Strict, ordered JSON reading: a token reader over input held in memory, the
// decoded-value reader built on it, and the ParseError positions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

namespace tarnwick::schema {

enum class TokenKind : uint8_t {
    BeginArray,   // [
    EndArray,     // ]
    BeginObject,  // {
    EndObject,    // }
    Name,         // a member name (decoded text)
    Null,
    True,
    False,
    Number,  // text exactly as written
    String,  // decoded text, or the raw text between the quotes (see below)
    End,     // the input ended between tokens (the "EOF" condition)
    Error,   // see TokenReader::error()
};

struct Token {
    TokenKind kind = TokenKind::End;
    bool numberIsFloat = false;  // Number only: the text holds '.', 'e' or 'E'
    // Name and String: the decoded text; a view into the input when it needed
    // no decoding, else into the reader's scratch buffer, valid until the next
    // call. With decodeStrings off, String tokens carry the raw text between
    // the quotes instead (still fully validated). Number: the number's text.
    std::string_view text;
};

// A reader failure: the message, and the offset it carries, or -1 for none
// ("EOF", "unexpected EOF").
struct ReaderError {
    std::string message;
    int64_t offset = -1;
};

// The streaming tokenizer. Commas and colons are consumed inside next() and
// never returned. Nesting depth is limited only by memory.
class TokenReader {
public:
    explicit TokenReader(std::string_view input, bool decodeStrings = true);

    // Skips white space and returns the next token, End at the end of input,
    // or Error (see error()).
    Token next();
    // Looks at the next non-white-space byte without consuming it: true when
    // there is one and it is neither ']' nor '}'.
    bool more();
    // Bytes consumed so far.
    int64_t inputOffset() const;
    // The failure behind the last Error token; after End, "EOF". Once a call
    // has failed, further next() calls fail the same way.
    const ReaderError& error() const;

private:
    struct Impl;
    // Kept inline so the hot path stays free of indirection.
    std::string_view in_;
    size_t pos_ = 0;
    bool decodeStrings_;
    std::vector<uint8_t> places_;  // where the reader stands, one per open container
    uint8_t place_ = 0;
    std::string scratch_;
    ReaderError error_;
    friend struct Impl;
};

// Line and column (both from 1, columns in bytes) of an offset into input.
std::pair<int64_t, int64_t> lineAndColumn(std::string_view input, int64_t offset);

// Turns a reader failure into a ParseError, using inputOffset when the failure
// carries no offset of its own (or one below 1).
ParseError wrapDecodeError(const ReaderError& err, std::string_view input, int64_t inputOffset);

// A text written as a Go interpreted string literal, quotes included.
std::string GoQuote(std::string_view text);

// A decoded value kept in a flat document: values refer to their children by
// index, so no walk over it, and no destruction of it, recurses.
struct DecodedValue {
    enum Type : uint8_t { Null, Bool, Number, String, Array, Object } type = Null;
    bool boolean = false;
    std::string text;                 // Number: its text; String: decoded
    std::vector<uint32_t> items;      // Array: elements; Object: values in key order
    std::vector<std::string> keys;    // Object: member names in reading order
};

struct DecodedDocument {
    std::vector<DecodedValue> values;  // values[root] is the whole sample
    uint32_t root = 0;
};

// Reads exactly one JSON value followed by nothing but white space.
Result<DecodedDocument> decodeJSON(std::string_view input);

}  // namespace tarnwick::schema
