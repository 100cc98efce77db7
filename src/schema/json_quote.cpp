// Go-quoted text and the character form of an offending byte.
#include <string>
#include <string_view>

#include "schema/json_errors.h"
#include "schema/jsonvalue.h"
#include "unicode/unicode.h"

namespace tarnwick::schema {

namespace {

constexpr char kLowerHex[] = "0123456789abcdef";

// Writes exactly the given number of digits, highest first, padding with zeros and dropping higher
// bits: 0x1F with two digits starts at shift 4 and gives 1f.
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
        // Both are printable and would be copied bare further down, ending the quoted text early
        // or starting a false escape.
        if (byte == '"' || byte == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(byte));
            ++i;
            continue;
        }
        const unicode::Rune rune = unicode::decode(text, i);
        // Malformed UTF-8 shows the byte found in the text, not the decoder's code point, so a
        // stray 0xFF reads \xff.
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

std::string characterForm(unsigned char c) {
    if (c == '\'') return "'\\''";
    if (c == '"') return "'\"'";
    std::string character;
    // Encoding the byte as a code point gives GoQuote valid UTF-8: 0xFF arrives as the two bytes
    // of U+00FF and avoids the \x branch for malformed input.
    unicode::appendUtf8(character, c);
    const std::string quoted = GoQuote(character);
    std::string form = "'";
    // Keeps what lies between GoQuote's double quotes, so a 0x01 byte ends up as '\x01'.
    form.append(quoted, 1, quoted.size() - 2);
    form.push_back('\'');
    return form;
}

std::string invalidCharacter(unsigned char c, std::string_view phrase) {
    std::string message = "invalid character " + characterForm(c);
    message.append(phrase);
    return message;
}

}  // namespace tarnwick::schema
