// Quoted texts: Go interpreted string literals and JSON string literals.
#include "schema/quote.h"

#include <cstdint>

#include "unicode/unicode.h"

namespace tarnwick::schema {

namespace {

constexpr char kLowerHex[] = "0123456789abcdef";

// Writes exactly the given number of digits, highest first and padded with zeros; bits above them
// are dropped. With value 7 and digits 2 the shifts are 4 and 0, giving "07".
void appendHex(std::string& out, uint32_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(kLowerHex[(value >> shift) & 0xF]);
}

void appendEscaped(std::string& out, char32_t cp) {
    switch (cp) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\v': out += "\\v"; return;
    default: break;
    }
    if (cp < 0x20 || cp == 0x7F) {
        out += "\\x";
        appendHex(out, cp, 2);
    } else if (cp <= 0xFFFF) {
        out += "\\u";
        appendHex(out, cp, 4);
    } else {
        out += "\\U";
        appendHex(out, cp, 8);
    }
}

}  // namespace

std::string GoQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Both are printable, so they have to be caught before the isPrint branch, which would
        // copy them bare and end or corrupt the literal.
        if (byte == '"' || byte == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(byte));
            ++i;
            continue;
        }
        const unicode::Rune rune = unicode::decode(text, i);
        // Keeps the byte's value, so 0xFF becomes \xff. Only the byte at i is written, while i
        // moves on by rune.length, so this relies on an invalid rune having length 1.
        if (!rune.valid) {
            out += "\\x";
            appendHex(out, byte, 2);
        } else if (unicode::isPrint(rune.cp)) {
            out.append(text.substr(i, rune.length));
        } else {
            appendEscaped(out, rune.cp);
        }
        i += rune.length;
    }
    out.push_back('"');
    return out;
}

namespace {

void appendLowByteEscape(std::string& out, unsigned char byte) {
    out += "\\u00";
    out.push_back(kLowerHex[byte >> 4]);
    out.push_back(kLowerHex[byte & 0xF]);
}

// Escapes one ASCII byte the way a JSON encoder with HTML escaping does.
void appendAsciiQuoted(std::string& out, char c) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        // Escaped so the literal can sit inside HTML or a script block.
        case '<':
        case '>':
        case '&': appendLowByteEscape(out, static_cast<unsigned char>(c)); return;
        default: break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
        appendLowByteEscape(out, static_cast<unsigned char>(c));
    } else {
        out.push_back(c);
    }
}

}  // namespace

std::string QuoteString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    AppendQuoted(out, text);
    return out;
}

namespace {

// An ASCII byte that stands for itself inside the literal.
bool isPlain(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Must exclude every byte that appendAsciiQuoted escapes, since AppendQuoted copies whatever
    // passes here without calling it. DEL (0x7F) passes, as JSON allows it raw.
    return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&';
}

}  // namespace

void AppendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (size_t pos = 0; pos < text.size();) {
        // Runs of plain bytes, most of any code, are copied whole.
        size_t plain = pos;
        while (plain < text.size() && isPlain(text[plain])) ++plain;
        out.append(text.data() + pos, plain - pos);
        pos = plain;
        // The run may have reached the end, where text[pos] would read past the view.
        if (pos == text.size()) break;
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            appendAsciiQuoted(out, text[pos++]);
            continue;
        }
        const unicode::Rune rune = unicode::decode(text, pos);
        if (!rune.valid) {
            // Unlike GoQuote, this loses the original byte: the literal carries U+FFFD in its
            // place.
            out += "\\ufffd";
        } else if (rune.cp == 0x2028 || rune.cp == 0x2029) {
            // Line terminators in JavaScript, though not in JSON.
            out += rune.cp == 0x2028 ? "\\u2028" : "\\u2029";
        } else {
            out.append(text.substr(pos, rune.length));
        }
        pos += rune.length;
    }
    out.push_back('"');
}

}  // namespace tarnwick::schema
