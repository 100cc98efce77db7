#include "schema/identifier.h"
#include "unicode/unicode.h"

namespace tarnwick::schema {

std::string UniqueIdentifier(std::string_view text, NameSet& set) {
    if (!set.contains(text)) {
        set.insert(std::string(text));
        return std::string(text);
    }
    // Every suffix below the remembered one was found taken before, and names
    // never leave the set, so the search resumes there instead of at 2.
    uint64_t& next = set.nextSuffix_.try_emplace(std::string(text), 2).first->second;
    std::string candidate;
    for (;; ++next) {
        candidate.assign(text);
        candidate += itoa(next);
        if (set.insert(candidate)) break;
    }
    ++next;
    return candidate;
}

namespace {

void appendLowByteEscape(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u00";
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0xF]);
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
    out.push_back('"');
    for (size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            appendAsciiQuoted(out, text[pos++]);
            continue;
        }
        const unicode::Rune rune = unicode::decode(text, pos);
        if (!rune.valid) {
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
    return out;
}

}  // namespace tarnwick::schema
