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
[[gnu::always_inline]] inline bool TokenReader::acceptSeparator(ReadCursor& at, unsigned char c) {
    if (c == ',' && at.place == ArrayComma) {
        at.place = ArrayValue;
    } else if (c == ',' && at.place == ObjectComma) {
        at.place = ObjectKey;
    } else if (c == ':' && at.place == ObjectColon) {
        at.place = ObjectValue;
    } else {
        return false;
    }
    return true;
}

// A number or literal that runs into another byte (as in 12x) is followed by
// no token start the index knows of: the next token is read byte by byte.
[[gnu::always_inline]] inline void TokenReader::scalarEnded(size_t end) {
    if (indexed_ && end < in_.size() && !scan::endsToken(static_cast<unsigned char>(in_[end]))) exactNext_ = true;
}

// A failure that words itself after the place: the members take the cursor
// first. The cursor stays at the failing byte.
[[gnu::always_inline]] inline Token TokenReader::placeError(const ReadCursor& cursor, size_t at) {
    keep(cursor);
    return failed(tokenError(at));
}

[[gnu::always_inline]] inline Token TokenReader::open(ReadCursor& cursor, size_t at, bool array) {
    if (!valueAllowed(cursor.place)) return placeError(cursor, at);
    places_.push_back(Place(cursor.place));
    cursor.place = array ? ArrayStart : ObjectStart;
    cursor.pos = at + 1;
    return Token{array ? TokenKind::BeginArray : TokenKind::BeginObject, false, {}};
}

[[gnu::always_inline]] inline Token TokenReader::close(ReadCursor& cursor, size_t at, bool array) {
    const bool accepted = array ? (cursor.place == ArrayStart || cursor.place == ArrayComma)
                                : (cursor.place == ObjectStart || cursor.place == ObjectComma);
    if (!accepted) return placeError(cursor, at);
    cursor.place = afterValue(places_.back());
    places_.pop_back();
    cursor.pos = at + 1;
    return Token{array ? TokenKind::EndArray : TokenKind::EndObject, false, {}};
}

// A name or string, read, moves the cursor to `then`. The token goes
// straight back: one held in a variable to look at its kind is copied
// through memory.
template <bool decode>
[[gnu::always_inline]] inline Token TokenReader::string(ReadCursor& cursor, size_t at, TokenKind kind, uint8_t then) {
    const char* data = in_.data();
    const size_t size = in_.size();
    const size_t stop = scan::findStringStop<decode>(data, size, at + 1);
    if (stop < size && data[stop] == '"') {
        cursor.pos = stop + 1;
        cursor.place = then;
        return Token{kind, false, std::string_view(data + at + 1, stop - at - 1)};
    }
    keep(cursor);
    const PackedToken token = finishString(at, stop, kind, decode);
    cursor.pos = at_.pos;
    if (unpack(token).kind == kind) cursor.place = then;
    return unpack(token);
}

[[gnu::always_inline]] inline Token TokenReader::number(ReadCursor& cursor, size_t at) {
    const char* data = in_.data();
    const size_t size = in_.size();
#ifdef __SSE2__
    if (size - at >= 16) {
        bool isFloat = false;
        if (const size_t length = scan::numberInWindow(data + at, isFloat)) [[likely]] {
            cursor.pos = at + length;
            cursor.place = afterValue(cursor.place);
            scalarEnded(cursor.pos);
            return Token{TokenKind::Number, isFloat, std::string_view(data + at, length)};
        }
    }
#endif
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
    cursor.pos = i;
    cursor.place = afterValue(cursor.place);
    scalarEnded(i);
    return Token{TokenKind::Number, isFloat, std::string_view(data + at, i - at)};
}

[[gnu::always_inline]] inline Token TokenReader::literal(ReadCursor& cursor, size_t at, const char* word, size_t length,
                                                         TokenKind kind) {
    if (in_.size() - at < length || std::memcmp(in_.data() + at, word, length) != 0) return failed(literalFailure(at));
    cursor.pos = at + length;
    cursor.place = afterValue(cursor.place);
    scalarEnded(cursor.pos);
    return Token{kind, false, {}};
}

[[gnu::always_inline]] inline Token TokenReader::scalar(ReadCursor& cursor, size_t at, unsigned char c) {
    if (c == '-' || scan::isDigit(c)) return number(cursor, at);
    if (c == 't') return literal(cursor, at, "true", 4, TokenKind::True);
    if (c == 'f') return literal(cursor, at, "false", 5, TokenKind::False);
    if (c == 'n') return literal(cursor, at, "null", 4, TokenKind::Null);
    return failed(valueError(at, "looking for beginning of value"));
}

[[gnu::always_inline]] inline Token TokenReader::next() { return indexed_ ? nextIndexed() : nextExact(); }

[[gnu::always_inline]] inline Token TokenReader::nextExact() { return nextExact(at_); }
[[gnu::always_inline]] inline Token TokenReader::nextIndexed() { return nextIndexed(at_); }

[[gnu::always_inline]] inline Token TokenReader::nextExact(ReadCursor& cursor) {
    const char* data = in_.data();
    const size_t size = in_.size();
    for (;;) {
        const size_t at = scan::skipSpace(data, size, cursor.pos);
        // White space at the very end stays unconsumed.
        if (at >= size) return ended(endOfInput());
        cursor.pos = at;
        const auto c = static_cast<unsigned char>(data[at]);
        if (c == '"') {
            if (cursor.place == ObjectStart || cursor.place == ObjectKey) {
                return string<true>(cursor, at, TokenKind::Name, ObjectColon);
            }
            if (!valueAllowed(cursor.place)) return placeError(cursor, at);
            const uint8_t then = afterValue(cursor.place);
            return decodeStrings_ ? string<true>(cursor, at, TokenKind::String, then)
                                  : string<false>(cursor, at, TokenKind::String, then);
        }
        if (c == ',' || c == ':') {
            // Separators are consumed here and never returned.
            if (!acceptSeparator(cursor, c)) return placeError(cursor, at);
            cursor.pos = at + 1;
            continue;
        }
        if (c == '{' || c == '[') return open(cursor, at, c == '[');
        if (c == '}' || c == ']') return close(cursor, at, c == ']');
        if (!valueAllowed(cursor.place)) return placeError(cursor, at);
        return scalar(cursor, at, c);
    }
}

// A string through the index, which knows where it ends and whether it
// holds anything the exact reading has to look at.
template <bool decode>
[[gnu::always_inline]] inline Token TokenReader::indexedString(ReadCursor& cursor, size_t at, TokenKind kind,
                                                               uint8_t then) {
    const size_t close = index_.plainStringEnd(cursor.index, decode);
    if (close != index::StructuralIndex::npos) [[likely]] {
        cursor.pos = close + 1;
        cursor.place = then;
        return Token{kind, false, std::string_view(in_.data() + at + 1, close - at - 1)};
    }
    keep(cursor);
    const PackedToken token = stringByteByByte(at, kind, decode);
    cursor.pos = at_.pos;
    cursor.index = at_.index;
    if (unpack(token).kind == kind) cursor.place = then;
    return unpack(token);
}

// next() over the index: the same places and the same tokens, with each
// token's start taken from the index instead of scanning for it. Between
// two starts lie only white space and separators, which are checked here.
[[gnu::always_inline]] inline Token TokenReader::nextIndexed(ReadCursor& cursor) {
    if (exactNext_) [[unlikely]] {
        keep(cursor);
        const PackedToken token = nextByteByByte();
        cursor = this->cursor();
        return unpack(token);
    }
    const char* data = in_.data();
    const size_t next = index_.next(cursor.index);
    const size_t at = next == index::StructuralIndex::npos ? in_.size() : next;
    for (size_t i = cursor.pos; i < at; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == ',' || c == ':') {
            if (!acceptSeparator(cursor, c)) {
                cursor.pos = i;
                return placeError(cursor, i);
            }
            cursor.pos = i + 1;
        }
    }
    // White space at the very end stays unconsumed.
    if (next == index::StructuralIndex::npos) return ended(endOfInput());
    cursor.pos = at;
    const auto c = static_cast<unsigned char>(data[at]);
    if (c == '"') {
        if (cursor.place == ObjectStart || cursor.place == ObjectKey) {
            return indexedString<true>(cursor, at, TokenKind::Name, ObjectColon);
        }
        if (!valueAllowed(cursor.place)) return placeError(cursor, at);
        const uint8_t then = afterValue(cursor.place);
        return decodeStrings_ ? indexedString<true>(cursor, at, TokenKind::String, then)
                              : indexedString<false>(cursor, at, TokenKind::String, then);
    }
    if (c == '{' || c == '[') return open(cursor, at, c == '[');
    if (c == '}' || c == ']') return close(cursor, at, c == ']');
    if (!valueAllowed(cursor.place)) return placeError(cursor, at);
    return scalar(cursor, at, c);
}

inline bool TokenReader::more() {
    const size_t at = scan::skipSpace(in_.data(), in_.size(), at_.pos);
    if (at >= in_.size()) return false;
    at_.pos = at;
    return in_[at] != ']' && in_[at] != '}';
}

}  // namespace tarnwick::schema
