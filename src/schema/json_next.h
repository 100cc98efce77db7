// The token reader's hot path, forced inline so that a reading loop gets its
// tokens in registers (left to itself, GCC keeps next() out of line for its
// size, and every token then travels through memory). The plain cases of
// every token (names and strings without escapes, numbers, literals, brackets,
// separators) are scanned here; everything else goes to the out-of-line
// members in jsonvalue.cpp, which read the token again carefully and give the
// exact failure. Included by jsonvalue.h only.
#pragma once

#include <cstring>

#include "schema/json_scan.h"

namespace tarnwick::schema {

inline bool TokenReader::valueAllowed(uint8_t place) {
    constexpr unsigned kValuePlaces = (1u << TopValue) | (1u << ArrayStart) | (1u << ArrayValue) | (1u << ObjectValue);
    return ((kValuePlaces >> place) & 1u) != 0;
}

inline uint8_t TokenReader::afterValue(uint8_t place) {
    static constexpr uint8_t kAfter[] = {
        TopValue,     // TopValue: a second value may follow; the caller judges it
        ArrayComma,   // ArrayStart
        ArrayComma,   // ArrayValue
        ArrayComma,   // ArrayComma
        ObjectStart,  // ObjectStart
        ObjectKey,    // ObjectKey
        ObjectColon,  // ObjectColon
        ObjectComma,  // ObjectValue
        ObjectComma,  // ObjectComma
    };
    return kAfter[place];
}

// Moves on past a separator (',' or ':') when the place accepts it.
[[gnu::always_inline]] inline bool TokenReader::acceptSeparator(unsigned char c) {
    if (c == ',' && place_ == ArrayComma) {
        place_ = ArrayValue;
    } else if (c == ',' && place_ == ObjectComma) {
        place_ = ObjectKey;
    } else if (c == ':' && place_ == ObjectColon) {
        place_ = ObjectValue;
    } else {
        return false;
    }
    return true;
}

// A number or literal that runs into another byte (as in 12x) is followed by
// no token start the index knows of: the next token is read byte by byte.
[[gnu::always_inline]] inline void TokenReader::scalarEnded() {
    if (indexed_ && pos_ < in_.size() && !scan::endsToken(static_cast<unsigned char>(in_[pos_]))) exactNext_ = true;
}

[[gnu::always_inline]] inline Token TokenReader::open(size_t at, bool array) {
    if (!valueAllowed(place_)) return failed(tokenError(at));
    places_.push_back(place_);
    place_ = array ? ArrayStart : ObjectStart;
    pos_ = at + 1;
    return Token{array ? TokenKind::BeginArray : TokenKind::BeginObject, false, {}};
}

[[gnu::always_inline]] inline Token TokenReader::close(size_t at, bool array) {
    const bool accepted = array ? (place_ == ArrayStart || place_ == ArrayComma)
                                : (place_ == ObjectStart || place_ == ObjectComma);
    if (!accepted) return failed(tokenError(at));
    place_ = afterValue(places_.back());
    places_.pop_back();
    pos_ = at + 1;
    return Token{array ? TokenKind::EndArray : TokenKind::EndObject, false, {}};
}

template <bool decode>
[[gnu::always_inline]] inline Token TokenReader::string(size_t at, TokenKind kind) {
    const char* data = in_.data();
    const size_t size = in_.size();
    const size_t stop = scan::findStringStop<decode>(data, size, at + 1);
    if (stop < size && data[stop] == '"') {
        pos_ = stop + 1;
        return Token{kind, false, std::string_view(data + at + 1, stop - at - 1)};
    }
    return unpack(finishString(at, stop, kind, decode));
}

[[gnu::always_inline]] inline Token TokenReader::number(size_t at) {
    const char* data = in_.data();
    const size_t size = in_.size();
    const auto digitAt = [&](size_t i) { return i < size && scan::isDigit(static_cast<unsigned char>(data[i])); };
    size_t i = at + (data[at] == '-');
    if (!digitAt(i)) return failed(numberFailure(at));
    // A leading zero stands alone: a digit after it starts the next token.
    i = data[i] == '0' ? i + 1 : scan::skipDigits(data, size, i + 1);
    bool isFloat = false;
    if (i < size && data[i] == '.') {
        if (!digitAt(++i)) return failed(numberFailure(at));
        i = scan::skipDigits(data, size, i + 1);
        isFloat = true;
    }
    if (i < size && (static_cast<unsigned char>(data[i]) | 0x20) == 'e') {
        ++i;
        if (i < size && (data[i] == '+' || data[i] == '-')) ++i;
        if (!digitAt(i)) return failed(numberFailure(at));
        i = scan::skipDigits(data, size, i + 1);
        isFloat = true;
    }
    pos_ = i;
    place_ = afterValue(place_);
    scalarEnded();
    return Token{TokenKind::Number, isFloat, std::string_view(data + at, i - at)};
}

[[gnu::always_inline]] inline Token TokenReader::literal(size_t at, const char* word, size_t length, TokenKind kind) {
    if (in_.size() - at < length || std::memcmp(in_.data() + at, word, length) != 0) return failed(literalFailure(at));
    pos_ = at + length;
    place_ = afterValue(place_);
    scalarEnded();
    return Token{kind, false, {}};
}

[[gnu::always_inline]] inline Token TokenReader::scalar(size_t at, unsigned char c) {
    if (c == '-' || scan::isDigit(c)) return number(at);
    if (c == 't') return literal(at, "true", 4, TokenKind::True);
    if (c == 'f') return literal(at, "false", 5, TokenKind::False);
    if (c == 'n') return literal(at, "null", 4, TokenKind::Null);
    return failed(valueError(at, "looking for beginning of value"));
}

[[gnu::always_inline]] inline Token TokenReader::next() { return indexed_ ? nextIndexed() : nextExact(); }

[[gnu::always_inline]] inline Token TokenReader::nextExact() {
    const char* data = in_.data();
    const size_t size = in_.size();
    for (;;) {
        const size_t at = scan::skipSpace(data, size, pos_);
        // White space at the very end stays unconsumed.
        if (at >= size) return ended(endOfInput());
        pos_ = at;
        const auto c = static_cast<unsigned char>(data[at]);
        if (c == '"') {
            if (place_ == ObjectStart || place_ == ObjectKey) {
                const Token name = string<true>(at, TokenKind::Name);
                if (name.kind == TokenKind::Name) place_ = ObjectColon;
                return name;
            }
            if (!valueAllowed(place_)) return failed(tokenError(at));
            const Token text = decodeStrings_ ? string<true>(at, TokenKind::String)
                                              : string<false>(at, TokenKind::String);
            if (text.kind == TokenKind::String) place_ = afterValue(place_);
            return text;
        }
        if (c == ',' || c == ':') {
            // Separators are consumed here and never returned.
            if (!acceptSeparator(c)) return failed(tokenError(at));
            pos_ = at + 1;
            continue;
        }
        if (c == '{' || c == '[') return open(at, c == '[');
        if (c == '}' || c == ']') return close(at, c == ']');
        if (!valueAllowed(place_)) return failed(tokenError(at));
        return scalar(at, c);
    }
}

// A string through the index, which knows where it ends and whether it
// holds anything the exact reading has to look at.
template <bool decode>
[[gnu::always_inline]] inline Token TokenReader::indexedString(size_t at, TokenKind kind) {
    const size_t close = index_.plainStringEnd(decode);
    if (close != index::StructuralIndex::npos) [[likely]] {
        pos_ = close + 1;
        return Token{kind, false, std::string_view(in_.data() + at + 1, close - at - 1)};
    }
    return unpack(stringByteByByte(at, kind, decode));
}

// next() over the index: the same places and the same tokens, with each
// token's start taken from the index instead of scanning for it. Between
// two starts lie only white space and separators, which are checked here.
[[gnu::always_inline]] inline Token TokenReader::nextIndexed() {
    if (exactNext_) [[unlikely]] return unpack(nextByteByByte());
    const char* data = in_.data();
    const size_t next = index_.next();
    const size_t at = next == index::StructuralIndex::npos ? in_.size() : next;
    for (size_t i = pos_; i < at; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == ',' || c == ':') {
            if (!acceptSeparator(c)) {
                pos_ = i;
                return failed(tokenError(i));
            }
            pos_ = i + 1;
        }
    }
    // White space at the very end stays unconsumed.
    if (next == index::StructuralIndex::npos) return ended(endOfInput());
    pos_ = at;
    const auto c = static_cast<unsigned char>(data[at]);
    if (c == '"') {
        if (place_ == ObjectStart || place_ == ObjectKey) {
            const Token name = indexedString<true>(at, TokenKind::Name);
            if (name.kind == TokenKind::Name) place_ = ObjectColon;
            return name;
        }
        if (!valueAllowed(place_)) return failed(tokenError(at));
        const Token text = decodeStrings_ ? indexedString<true>(at, TokenKind::String)
                                          : indexedString<false>(at, TokenKind::String);
        if (text.kind == TokenKind::String) place_ = afterValue(place_);
        return text;
    }
    if (c == '{' || c == '[') return open(at, c == '[');
    if (c == '}' || c == ']') return close(at, c == ']');
    if (!valueAllowed(place_)) return failed(tokenError(at));
    return scalar(at, c);
}

inline bool TokenReader::more() {
    const size_t at = scan::skipSpace(in_.data(), in_.size(), pos_);
    if (at >= in_.size()) return false;
    pos_ = at;
    return in_[at] != ']' && in_[at] != '}';
}

}  // namespace tarnwick::schema
