// The token reader: strict JSON, one token per call, positions and messages
// exact to the byte. The common paths (plain names, numbers, literals, strings
// without escapes) return views into the input and allocate nothing; escapes
// and invalid UTF-8 go through a slower decoding path into the scratch buffer.
#include <cstring>

#include "schema/json_errors.h"
#include "schema/json_scan.h"
#include "schema/jsonvalue.h"
#include "unicode/unicode.h"

namespace tarnwick::schema {

namespace {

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

bool valueAllowed(uint8_t place) {
    return place == TopValue || place == ArrayStart || place == ArrayValue || place == ObjectValue;
}

std::string_view placePhrase(uint8_t place) {
    switch (place) {
    case ArrayComma: return " after array element";
    case ObjectStart: return "";
    case ObjectKey: return " looking for beginning of object key string";
    case ObjectColon: return " after object key";
    case ObjectComma: return " after object key:value pair";
    default: return " looking for beginning of value";
    }
}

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

struct TokenReader::Impl {
    [[gnu::cold]] static Token fail(TokenReader& r, std::string message, int64_t offset) {
        r.error_.message = std::move(message);
        r.error_.offset = offset;
        return Token{TokenKind::Error, false, {}};
    }

    // A byte the current place does not accept; the position is the byte's.
    [[gnu::cold]] static Token tokenError(TokenReader& r, size_t at) {
        const auto c = static_cast<unsigned char>(r.in_[at]);
        return fail(r, invalidCharacter(c, placePhrase(r.place_)), static_cast<int64_t>(at));
    }

    // A byte a scalar or a name cannot continue with; the position is one past
    // it.
    [[gnu::cold]] static Token valueError(TokenReader& r, size_t at, std::string_view phrase) {
        const auto c = static_cast<unsigned char>(r.in_[at]);
        std::string message = invalidCharacter(c, " ");
        message.append(phrase);
        return fail(r, std::move(message), static_cast<int64_t>(at) + 1);
    }

    [[gnu::cold]] static Token unexpectedEnd(TokenReader& r) { return fail(r, "unexpected EOF", -1); }

    [[gnu::cold]] static Token endOfInput(TokenReader& r) {
        r.error_.message = "EOF";
        r.error_.offset = -1;
        return Token{TokenKind::End, false, {}};
    }

    static void valueEnded(TokenReader& r) {
        if (r.place_ == ArrayStart || r.place_ == ArrayValue) {
            r.place_ = ArrayComma;
        } else if (r.place_ == ObjectValue) {
            r.place_ = ObjectComma;
        }
    }

    static Token number(TokenReader& r, size_t at);
    static Token literal(TokenReader& r, size_t at, std::string_view word, TokenKind kind);
    template <bool decode>
    static Token string(TokenReader& r, size_t at, TokenKind kind);
    static Token decodeString(TokenReader& r, size_t at, size_t from, TokenKind kind);
};

Token TokenReader::Impl::number(TokenReader& r, size_t at) {
    const char* data = r.in_.data();
    const size_t size = r.in_.size();
    size_t i = at;
    if (data[i] == '-') {
        if (++i >= size) return unexpectedEnd(r);
        if (!scan::isDigit(static_cast<unsigned char>(data[i]))) return valueError(r, i, "in numeric literal");
    }
    // A leading zero stands alone: a digit after it starts the next token.
    if (data[i++] != '0') {
        while (i < size && scan::isDigit(static_cast<unsigned char>(data[i]))) ++i;
    }
    bool isFloat = false;
    if (i < size && data[i] == '.') {
        isFloat = true;
        if (++i >= size) return unexpectedEnd(r);
        if (!scan::isDigit(static_cast<unsigned char>(data[i]))) {
            return valueError(r, i, "after decimal point in numeric literal");
        }
        while (i < size && scan::isDigit(static_cast<unsigned char>(data[i]))) ++i;
    }
    if (i < size && (static_cast<unsigned char>(data[i]) | 0x20) == 'e') {
        isFloat = true;
        if (++i >= size) return unexpectedEnd(r);
        if (data[i] == '+' || data[i] == '-') {
            if (++i >= size) return unexpectedEnd(r);
        }
        if (!scan::isDigit(static_cast<unsigned char>(data[i]))) {
            return valueError(r, i, "in exponent of numeric literal");
        }
        while (i < size && scan::isDigit(static_cast<unsigned char>(data[i]))) ++i;
    }
    r.pos_ = i;
    return Token{TokenKind::Number, isFloat, std::string_view(data + at, i - at)};
}

Token TokenReader::Impl::literal(TokenReader& r, size_t at, std::string_view word, TokenKind kind) {
    const char* data = r.in_.data();
    const size_t size = r.in_.size();
    if (size - at >= word.size() && std::memcmp(data + at, word.data(), word.size()) == 0) {
        r.pos_ = at + word.size();
        return Token{kind, false, {}};
    }
    for (size_t k = 1;; ++k) {
        const size_t i = at + k;
        if (i >= size) return unexpectedEnd(r);
        if (data[i] != word[k]) {
            std::string phrase = "in literal ";
            phrase.append(word);
            phrase += " (expecting '";
            phrase += word[k];
            phrase += "')";
            return valueError(r, i, phrase);
        }
    }
}

// The string whose opening quote is at `at`. Without decoding, the body is
// checked (escapes, control bytes) but handed out as written; with decoding,
// a body free of escapes and of invalid UTF-8 is still handed out as a view.
template <bool decode>
Token TokenReader::Impl::string(TokenReader& r, size_t at, TokenKind kind) {
    const char* data = r.in_.data();
    const size_t size = r.in_.size();
    size_t i = at + 1;
    for (;;) {
        i = scan::findStringStop<decode>(data, size, i);
        if (i >= size) return unexpectedEnd(r);
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '"') {
            r.pos_ = i + 1;
            return Token{kind, false, std::string_view(data + at + 1, i - at - 1)};
        }
        if constexpr (decode) {
            if (c >= 0x80) {
                const unicode::Rune rune = unicode::decode(r.in_, i);
                if (rune.valid) {
                    i += rune.length;
                    continue;
                }
            }
            return decodeString(r, at, i, kind);
        } else {
            if (c < 0x20) return valueError(r, i, "in string literal");
            const Escape e = readEscape(data, size, i);
            if (e.status == Escape::Truncated) return unexpectedEnd(r);
            if (e.status == Escape::Bad) return valueError(r, e.badAt, e.phrase);
            i += e.length;
        }
    }
}

// Decodes the string at `at` into the scratch buffer; the body before `from`
// is known to need no decoding.
Token TokenReader::Impl::decodeString(TokenReader& r, size_t at, size_t from, TokenKind kind) {
    const char* data = r.in_.data();
    const size_t size = r.in_.size();
    std::string& out = r.scratch_;
    out.assign(data + at + 1, from - at - 1);
    size_t i = from;
    for (;;) {
        const size_t plain = scan::findStringStop<true>(data, size, i);
        out.append(data + i, plain - i);
        i = plain;
        if (i >= size) return unexpectedEnd(r);
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '"') {
            r.pos_ = i + 1;
            return Token{kind, false, out};
        }
        if (c < 0x20) return valueError(r, i, "in string literal");
        if (c >= 0x80) {
            const unicode::Rune rune = unicode::decode(r.in_, i);
            if (rune.valid) {
                out.append(data + i, rune.length);
            } else {
                unicode::appendUtf8(out, unicode::kReplacement);
            }
            i += rune.length;
            continue;
        }
        const Escape e = readEscape(data, size, i);
        if (e.status == Escape::Truncated) return unexpectedEnd(r);
        if (e.status == Escape::Bad) return valueError(r, e.badAt, e.phrase);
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

TokenReader::TokenReader(std::string_view input, bool decodeStrings)
    : in_(input), decodeStrings_(decodeStrings), place_(TopValue) {}

Token TokenReader::next() {
    const char* data = in_.data();
    const size_t size = in_.size();
    for (;;) {
        const size_t at = scan::skipSpace(data, size, pos_);
        if (at >= size) return Impl::endOfInput(*this);
        pos_ = at;
        const auto c = static_cast<unsigned char>(data[at]);
        switch (c) {
        case ',':
            if (place_ == ArrayComma) {
                place_ = ArrayValue;
            } else if (place_ == ObjectComma) {
                place_ = ObjectKey;
            } else {
                return Impl::tokenError(*this, at);
            }
            pos_ = at + 1;
            continue;
        case ':':
            if (place_ != ObjectColon) return Impl::tokenError(*this, at);
            place_ = ObjectValue;
            pos_ = at + 1;
            continue;
        case '[':
        case '{':
            if (!valueAllowed(place_)) return Impl::tokenError(*this, at);
            places_.push_back(place_);
            place_ = c == '[' ? ArrayStart : ObjectStart;
            pos_ = at + 1;
            return Token{c == '[' ? TokenKind::BeginArray : TokenKind::BeginObject, false, {}};
        case ']':
        case '}': {
            const bool array = c == ']';
            const bool accepted = array ? (place_ == ArrayStart || place_ == ArrayComma)
                                        : (place_ == ObjectStart || place_ == ObjectComma);
            if (!accepted) return Impl::tokenError(*this, at);
            place_ = places_.back();
            places_.pop_back();
            Impl::valueEnded(*this);
            pos_ = at + 1;
            return Token{array ? TokenKind::EndArray : TokenKind::EndObject, false, {}};
        }
        case '"':
            if (place_ == ObjectStart || place_ == ObjectKey) {
                const Token name = Impl::string<true>(*this, at, TokenKind::Name);
                if (name.kind == TokenKind::Name) place_ = ObjectColon;
                return name;
            }
            if (!valueAllowed(place_)) return Impl::tokenError(*this, at);
            {
                const Token text = decodeStrings_ ? Impl::string<true>(*this, at, TokenKind::String)
                                                  : Impl::string<false>(*this, at, TokenKind::String);
                if (text.kind == TokenKind::String) Impl::valueEnded(*this);
                return text;
            }
        default: {
            if (!valueAllowed(place_)) return Impl::tokenError(*this, at);
            Token value;
            if (c == '-' || scan::isDigit(c)) {
                value = Impl::number(*this, at);
            } else if (c == 't') {
                value = Impl::literal(*this, at, "true", TokenKind::True);
            } else if (c == 'f') {
                value = Impl::literal(*this, at, "false", TokenKind::False);
            } else if (c == 'n') {
                value = Impl::literal(*this, at, "null", TokenKind::Null);
            } else {
                return Impl::valueError(*this, at, "looking for beginning of value");
            }
            if (value.kind != TokenKind::Error) Impl::valueEnded(*this);
            return value;
        }
        }
    }
}

bool TokenReader::more() {
    const size_t at = scan::skipSpace(in_.data(), in_.size(), pos_);
    if (at >= in_.size()) return false;
    pos_ = at;
    return in_[at] != ']' && in_[at] != '}';
}

int64_t TokenReader::inputOffset() const { return static_cast<int64_t>(pos_); }

const ReaderError& TokenReader::error() const { return error_; }

}  // namespace tarnwick::schema
