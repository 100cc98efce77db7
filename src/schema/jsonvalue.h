// Strict, ordered JSON reading: a token reader over input held in memory, the
// decoded-value reader built on it, and the ParseError positions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"
#include "schema/json_index.h"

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
// never returned. Nesting depth is limited only by memory. next() and more()
// are defined inline (json_next.h) because they run once per token of the
// sample; every failure and all string decoding stay out of line.
class TokenReader {
public:
    explicit TokenReader(std::string_view input, bool decodeStrings = true);

    // Starts over on another input, as a new reader would, but keeps the
    // memory of its buffers (one reader then serves many short inputs).
    void reset(std::string_view input);

    // From the next reset() on, reads through a structural index built by
    // the kernel, or byte by byte with none (the default). The tokens, the
    // offsets and every failure are the same either way; the index only
    // saves work in next() on inputs of some size.
    // With onlyWherePays, an input is read through the index only where
    // index::indexPays says it gains.
    void indexWith(std::optional<index::Kernel> kernel, bool onlyWherePays = false) {
        indexKernel_ = kernel;
        indexOnlyWherePays_ = onlyWherePays;
    }

    // Skips white space and returns the next token, End at the end of input,
    // or Error (see error()).
    Token next();
    // next() for a caller that keeps one loop per way of reading: with the
    // index (indexed() true), and byte by byte.
    Token nextIndexed();
    Token nextExact();
    bool indexed() const { return indexed_; }

    // Where reading stands. A reading loop that takes a token per turn may
    // hold it in locals of its own, through the next() calls that take it,
    // so that it stays in registers between tokens whatever the loop stores
    // elsewhere. The reader then sees it only once given back with keep():
    // before inputOffset(), and before any call that reads from this reader.
    struct ReadCursor {
        size_t pos;
        uint8_t place;
        index::StructuralIndex::Cursor index;  // while indexed()
    };
    ReadCursor cursor() const { return at_; }
    void keep(const ReadCursor& cursor) { at_ = cursor; }
    Token nextIndexed(ReadCursor& cursor);
    Token nextExact(ReadCursor& cursor);
    // Looks at the next non-white-space byte without consuming it: true when
    // there is one and it is neither ']' nor '}'.
    bool more();
    // Bytes consumed so far.
    int64_t inputOffset() const { return static_cast<int64_t>(at_.pos); }
    // The text of the token just returned, as a string of its own. Decoded
    // text is moved out of the scratch buffer rather than copied, so a long
    // string (a whole sample sent as an argument) exists once.
    std::string takeText(const Token& token);
    // The failure behind the last Error token; after End, "EOF". Once a call
    // has failed, further next() calls fail the same way.
    const ReaderError& error() const { return error_; }

    // Where the reader stands; each place accepts its own set of next bytes.
    enum Place : uint8_t {
        TopValue,     // at the start, or after the complete first value
        ArrayStart,   // right after '['
        ArrayValue,   // after ',' in an array
        ArrayComma,   // after an array element
        ObjectStart,  // right after '{'
        ObjectKey,    // after ',' in an object
        ObjectColon,  // after a member name
        ObjectValue,  // after ':'
        ObjectComma,  // after a member's value
    };

    // The pieces of nextIndexed() for a reading loop that follows the grammar
    // itself, and so knows each place from where it stands instead of
    // keeping it (the folding loop). The loop reads the plain tokens with
    // these and every other token with nextIndexed(), after setting the
    // cursor's place, entering the places open() would have kept for the
    // containers it opened itself (enter(); leave() when it closes one that
    // has its place kept), and giving the cursor back. While indexed() only.
    //
    // Whether a token start is left; where the next one is (when one is),
    // left for takeStart() to give.
    bool hasStart(ReadCursor& cursor) { return index_.hasNext(cursor.index); }
    static size_t startAhead(const ReadCursor& cursor) { return index::StructuralIndex::ahead(cursor.index); }
    static void takeStart(ReadCursor& cursor) { index::StructuralIndex::take(cursor.index); }
    static void untakeStart(ReadCursor& cursor) { index::StructuralIndex::untake(cursor.index); }
    // After takeStart() gave an opening quote: whether the string's closing
    // quote is the start ahead, and it needs no closer look (see
    // StructuralIndex::plainStringAhead).
    bool plainStringAhead(const ReadCursor& cursor, bool decoded) const {
        return index_.plainStringAhead(cursor.index, decoded);
    }
    // A value that is a container opens in the place it was read in, and closes.
    void enter(Place valuePlace) { places_.push_back(valuePlace); }
    void leave() { places_.pop_back(); }
    // Whether the next token has to be read with nextIndexed() (it is read
    // byte by byte, after a scalar run into another byte or a failure).
    bool readsNextExactly() const { return exactNext_; }
    bool decodesStrings() const { return decodeStrings_; }

private:
    static bool valueAllowed(uint8_t place);
    template <bool decode>
    Token indexedString(ReadCursor& cursor, size_t at, TokenKind kind, uint8_t then);
    // Out of line: the token read byte by byte while the index is in use,
    // after which the index goes on from where that token ended.
    // A token as the out-of-line members hand it to the inline ones: in
    // sixteen bytes, so that it comes back in registers and the reading loop
    // never reads a token through memory.
    struct PackedToken {
        const char* text;
        uint64_t lengthAndKind;  // length << 16 | numberIsFloat << 8 | kind
    };
    static PackedToken pack(const Token& token) {
        return PackedToken{token.text.data(), (uint64_t(token.text.size()) << 16) |
                                                  (uint64_t(token.numberIsFloat) << 8) | uint64_t(token.kind)};
    }
    static Token unpack(PackedToken token) {
        return Token{static_cast<TokenKind>(token.lengthAndKind & 0xFF), ((token.lengthAndKind >> 8) & 1) != 0,
                     std::string_view(token.text, token.lengthAndKind >> 16)};
    }
    // The failures' tokens are always the same; returning these instead of
    // the failure's own result keeps the token out of memory too.
    static Token failed(const Token&) { return Token{TokenKind::Error, false, {}}; }
    static Token ended(const Token&) { return Token{TokenKind::End, false, {}}; }
    PackedToken nextByteByByte();
    PackedToken stringByteByByte(size_t at, TokenKind kind, bool decode);
    static uint8_t afterValue(uint8_t place);

    Token open(ReadCursor& cursor, size_t at, bool array);
    Token close(ReadCursor& cursor, size_t at, bool array);
    template <bool decode>
    Token string(ReadCursor& cursor, size_t at, TokenKind kind, uint8_t then);
    Token number(ReadCursor& cursor, size_t at);
    Token literal(ReadCursor& cursor, size_t at, const char* word, size_t length, TokenKind kind);
    Token scalar(ReadCursor& cursor, size_t at, unsigned char c);
    void scalarEnded(size_t end);
    bool acceptSeparator(ReadCursor& cursor, unsigned char c);
    Token placeError(const ReadCursor& cursor, size_t at);

    // Out of line: strings that need more than a plain scan, and failures.
    PackedToken finishString(size_t at, size_t stop, TokenKind kind, bool decode);
    Token finishStringToken(size_t at, size_t stop, TokenKind kind, bool decode);
    Token decodeString(size_t at, size_t from, TokenKind kind);
    [[gnu::cold]] Token numberFailure(size_t at);
    [[gnu::cold]] Token literalFailure(size_t at);
    [[gnu::cold]] Token tokenError(size_t at);
    [[gnu::cold]] Token valueError(size_t at, std::string_view phrase);
    [[gnu::cold]] Token unexpectedEnd();
    [[gnu::cold]] Token endOfInput();
    Token fail(std::string message, int64_t offset);

    std::string_view in_;
    bool decodeStrings_;
    ReadCursor at_{0, TopValue, {}};
    // The place to return to, one per open container. Of the enum type, not
    // uint8_t: a store through a byte type may alias anything, and would
    // make a reading loop reload what it keeps in memory.
    std::vector<Place> places_;
    std::string scratch_;          // decoded text of the last string that needed it
    ReaderError error_;
    std::optional<index::Kernel> indexKernel_;
    bool indexOnlyWherePays_ = false;
    bool indexed_ = false;
    // While indexed: read the next token byte by byte, after a scalar that
    // did not end where a token may end, and for good after any failure.
    bool exactNext_ = false;
    index::StructuralIndex index_;
};

// Line and column (both from 1, columns in bytes) of an offset into input.
std::pair<int64_t, int64_t> lineAndColumn(std::string_view input, int64_t offset);

// Turns a reader failure into a ParseError, using inputOffset when the failure
// carries no offset of its own (or one below 1).
ParseError wrapDecodeError(const ReaderError& err, std::string_view input, int64_t inputOffset);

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
// Fails with: parse.
Result<DecodedDocument> decodeJSON(std::string_view input);

}  // namespace tarnwick::schema

#include "schema/json_next.h"
