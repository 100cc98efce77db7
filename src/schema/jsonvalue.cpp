// The token reader's out-of-line half: strings that need more than a plain
// scan (escapes, non-ASCII text, decoding into the scratch buffer) and every
// failure, worded and positioned to the byte. The plain cases are inline in
// json_next.h.
#include <utility>

#include "schema/json_errors.h"
#include "schema/json_scan.h"
#include "schema/jsonvalue.h"
#include "unicode/unicode.h"

namespace tarnwick::schema {

namespace {

constexpr bool isSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
constexpr bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

int hexValue(unsigned char c) {
    if (scan::isDigit(c)) return c - '0';
    const unsigned char lower = c | 0x20;
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

// One escape sequence, starting at its backslash.
struct Escape {
    enum Status : uint8_t { Ok, Truncated, Bad } status = Ok;
    size_t length = 0;      // Ok: bytes of the escape, backslash included
    char32_t unit = 0;      // Ok: the byte or UTF-16 code unit it stands for
    size_t badAt = 0;       // Bad: the offending byte
    std::string_view phrase;  // Bad: what was wrong with it
};

Escape readEscape(const char* data, size_t size, size_t at) {
    Escape e;
    if (at + 1 >= size) {
        e.status = Escape::Truncated;
        return e;
    }
    const auto c = static_cast<unsigned char>(data[at + 1]);
    e.length = 2;
    switch (c) {
    case '"': case '\\': case '/': e.unit = c; return e;
    case 'b': e.unit = '\b'; return e;
    case 'f': e.unit = '\f'; return e;
    case 'n': e.unit = '\n'; return e;
    case 'r': e.unit = '\r'; return e;
    case 't': e.unit = '\t'; return e;
    case 'u': break;
    default:
        e.status = Escape::Bad;
        e.badAt = at + 1;
        e.phrase = "in string escape code";
        return e;
    }
    for (size_t k = at + 2; k < at + 6; ++k) {
        if (k >= size) {
            e.status = Escape::Truncated;
            return e;
        }
        const int digit = hexValue(static_cast<unsigned char>(data[k]));
        if (digit < 0) {
            e.status = Escape::Bad;
            e.badAt = k;
            e.phrase = "in \\u hexadecimal character escape";
            return e;
        }
        e.unit = e.unit * 16 + static_cast<char32_t>(digit);
    }
    e.length = 6;
    return e;
}

}  // namespace

TokenReader::TokenReader(std::string_view input, bool decodeStrings)
    : in_(input), decodeStrings_(decodeStrings) {}

void TokenReader::reset(std::string_view input) {
    in_ = input;
    at_.pos = 0;
    at_.place = TopValue;
    places_.clear();
    scratch_.clear();
    error_ = ReaderError{};
    indexed_ = indexKernel_.has_value() && (!indexOnlyWherePays_ || index::indexPays(*indexKernel_));
    exactNext_ = false;
    if (indexed_) index_.reset(input, *indexKernel_, at_.index);
}

TokenReader::PackedToken TokenReader::nextByteByByte() {
    exactNext_ = false;
    const Token token = nextExact();
    // After a failure (which sets exactNext_) or the end, reading stays byte
    // by byte.
    if (token.kind == TokenKind::End) exactNext_ = true;
    if (token.kind == TokenKind::Error || token.kind == TokenKind::End) return pack(token);
    // A scalar read here has set exactNext_ again if it has to.
    index_.seek(at_.index, at_.pos);
    return pack(token);
}

TokenReader::PackedToken TokenReader::stringByteByByte(size_t at, TokenKind kind, bool decode) {
    const PackedToken token = finishString(at, at + 1, kind, decode);
    if (unpack(token).kind != TokenKind::Error) index_.seek(at_.index, at_.pos);
    return token;
}

std::string TokenReader::takeText(const Token& token) {
    if (!scratch_.empty() && token.text.data() == scratch_.data()) return std::exchange(scratch_, std::string());
    return std::string(token.text);
}

Token TokenReader::fail(std::string message, int64_t offset) {
    error_.message = std::move(message);
    error_.offset = offset;
    // A failed reader keeps failing the same way: the index, which has
    // moved past the failed token's start, is no longer followed.
    exactNext_ = true;
    return Token{TokenKind::Error, false, {}};
}

// A byte the current place does not accept; the position is the byte's own.
Token TokenReader::tokenError(size_t at) {
    std::string_view phrase;
    switch (at_.place) {
    case ArrayComma: phrase = " after array element"; break;
    case ObjectStart: phrase = ""; break;
    case ObjectKey: phrase = " looking for beginning of object key string"; break;
    case ObjectColon: phrase = " after object key"; break;
    case ObjectComma: phrase = " after object key:value pair"; break;
    default: phrase = " looking for beginning of value"; break;
    }
    return fail(invalidCharacter(static_cast<unsigned char>(in_[at]), phrase), static_cast<int64_t>(at));
}

// A byte a scalar or a name cannot go on with; the position is one past it.
Token TokenReader::valueError(size_t at, std::string_view phrase) {
    std::string message = invalidCharacter(static_cast<unsigned char>(in_[at]), " ");
    message.append(phrase);
    return fail(std::move(message), static_cast<int64_t>(at) + 1);
}

Token TokenReader::unexpectedEnd() { return fail("unexpected EOF", -1); }

Token TokenReader::endOfInput() {
    error_.message = "EOF";
    error_.offset = -1;
    return Token{TokenKind::End, false, {}};
}

// Reads the number at `at` again, step by step, to say where the fast scan
// gave up.
Token TokenReader::numberFailure(size_t at) {
    const char* data = in_.data();
    const size_t size = in_.size();
    const auto isDigit = [&](size_t i) { return scan::isDigit(static_cast<unsigned char>(data[i])); };
    size_t i = at;
    if (data[i] == '-') {
        if (++i >= size) return unexpectedEnd();
        if (!isDigit(i)) return valueError(i, "in numeric literal");
    }
    if (data[i++] != '0') {
        while (i < size && isDigit(i)) ++i;
    }
    if (i < size && data[i] == '.') {
        if (++i >= size) return unexpectedEnd();
        if (!isDigit(i)) return valueError(i, "after decimal point in numeric literal");
        while (i < size && isDigit(i)) ++i;
    }
    if (i < size && (static_cast<unsigned char>(data[i]) | 0x20) == 'e') {
        if (++i >= size) return unexpectedEnd();
        if (data[i] == '+' || data[i] == '-') {
            if (++i >= size) return unexpectedEnd();
        }
        if (!isDigit(i)) return valueError(i, "in exponent of numeric literal");
    }
    return unexpectedEnd();  // not reached: the fast scan fails only at one of the checks above
}

Token TokenReader::literalFailure(size_t at) {
    const char* data = in_.data();
    const std::string_view word = data[at] == 't' ? "true" : data[at] == 'f' ? "false" : "null";
    for (size_t k = 1; k < word.size(); ++k) {
        const size_t i = at + k;
        if (i >= in_.size()) break;
        if (data[i] != word[k]) {
            std::string phrase = "in literal ";
            phrase.append(word);
            phrase += " (expecting '";
            phrase += word[k];
            phrase += "')";
            return valueError(i, phrase);
        }
    }
    return unexpectedEnd();
}

// Goes on with the string at `at` from `stop`, the first byte the plain scan
// did not pass. Without decoding, escapes are checked and skipped; with it,
// valid non-ASCII text is passed over and anything needing a change of the
// text goes to decodeString.
TokenReader::PackedToken TokenReader::finishString(size_t at, size_t stop, TokenKind kind, bool decode) {
    return pack(finishStringToken(at, stop, kind, decode));
}

Token TokenReader::finishStringToken(size_t at, size_t stop, TokenKind kind, bool decode) {
    const char* data = in_.data();
    const size_t size = in_.size();
    size_t i = stop;
    for (;;) {
        i = decode ? scan::findStringStop<true>(data, size, i) : scan::findStringStop<false>(data, size, i);
        if (i >= size) return unexpectedEnd();
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '"') {
            at_.pos = i + 1;
            return Token{kind, false, std::string_view(data + at + 1, i - at - 1)};
        }
        if (c < 0x20) return valueError(i, "in string literal");
        if (decode) {
            if (c >= 0x80) {
                const unicode::Rune rune = unicode::decode(in_, i);
                if (rune.valid) {
                    i += rune.length;
                    continue;
                }
            }
            return decodeString(at, i, kind);
        }
        const Escape e = readEscape(data, size, i);
        if (e.status == Escape::Truncated) return unexpectedEnd();
        if (e.status == Escape::Bad) return valueError(e.badAt, e.phrase);
        i += e.length;
    }
}

// Decodes the string at `at` into the scratch buffer; the text before `from`
// is known to need no change.
Token TokenReader::decodeString(size_t at, size_t from, TokenKind kind) {
    const char* data = in_.data();
    const size_t size = in_.size();
    std::string& out = scratch_;
    out.assign(data + at + 1, from - at - 1);
    size_t i = from;
    for (;;) {
        const size_t plain = scan::findStringStop<true>(data, size, i);
        out.append(data + i, plain - i);
        i = plain;
        if (i >= size) return unexpectedEnd();
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '"') {
            at_.pos = i + 1;
            return Token{kind, false, out};
        }
        if (c < 0x20) return valueError(i, "in string literal");
        if (c >= 0x80) {
            const unicode::Rune rune = unicode::decode(in_, i);
            if (rune.valid) {
                out.append(data + i, rune.length);
            } else {
                unicode::appendUtf8(out, unicode::kReplacement);
            }
            i += rune.length;
            continue;
        }
        const Escape e = readEscape(data, size, i);
        if (e.status == Escape::Truncated) return unexpectedEnd();
        if (e.status == Escape::Bad) return valueError(e.badAt, e.phrase);
        i += e.length;
        char32_t cp = e.unit;
        if (isSurrogate(cp)) {
            // Only a high half followed at once by an escaped low half makes a
            // character; any other half stands for itself as U+FFFD, and the
            // escape after it is read on its own.
            cp = unicode::kReplacement;
            if (isHighSurrogate(e.unit) && i < size && data[i] == '\\') {
                const Escape low = readEscape(data, size, i);
                if (low.status == Escape::Ok && isLowSurrogate(low.unit)) {
                    cp = 0x10000 + ((e.unit - 0xD800) << 10) + (low.unit - 0xDC00);
                    i += low.length;
                }
            }
        }
        unicode::appendUtf8(out, cp);
    }
}

}  // namespace tarnwick::schema
