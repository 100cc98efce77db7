/*
 * Turns JSON names into names that generated code can declare. There are two routes: PascalCase
 * rebuilds a name from its words and changes its case, while SanitizeIdentifier keeps the spelling
 * and replaces only what is not an ASCII letter or digit. Both flatten the text to ASCII first and
 * have a fallback for names with nothing usable left. IsValidBareIdentifier changes nothing and
 * accepts letters beyond ASCII. None of these functions keeps state, so two JSON names can give
 * the same result and telling them apart is left to the caller.
 */
#include "schema/identifier.h"

#include "unicode/unicode.h"

namespace tarnwick::schema {

namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Every character at or above U+0080 becomes one '_' (an invalid byte counts
// as one character), so what follows only ever sees ASCII.
std::string asciiOnly(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            out.push_back(text[pos++]);
        } else {
            out.push_back('_');
            pos += unicode::decode(text, pos).length;
        }
    }
    return out;
}

// Unicode simple case mapping; an invalid byte becomes U+FFFD.
std::string lowerCased(std::string_view text) {
    // Lowercasing can change how many bytes a character takes, so the result is for matching and
    // not for copying into names.
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const unicode::Rune rune = unicode::decode(text, pos);
        unicode::appendUtf8(out, unicode::toLower(rune.cp));
        pos += rune.length;
    }
    return out;
}

}  // namespace

// A word ends at any character that is neither letter nor digit, and before an upper-case letter
// that follows a lower-case one. "userID" gives "user" and "ID", but "HTTPServer" and "item2Name"
// stay whole, because neither 'P' nor '2' is lower-case.
std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string current;
    const auto closeWord = [&] {
        if (!current.empty()) words.push_back(std::move(current));
        // A moved-from string has unspecified content, so it is cleared before the next word
        // starts.
        current.clear();
    };
    char32_t previous = 0;  // not a lower-case letter, so the first character never breaks
    for (size_t pos = 0; pos < text.size();) {
        const unicode::Rune rune = unicode::decode(text, pos);
        if (unicode::isLetter(rune.cp) || unicode::isDecimalDigit(rune.cp)) {
            if (unicode::isUpper(rune.cp) && unicode::isLower(previous)) closeWord();
            current.append(text.substr(pos, rune.length));
        } else {
            closeWord();
        }
        previous = rune.cp;
        pos += rune.length;
    }
    closeWord();
    return words;
}

std::string PascalCase(std::string_view text) {
    std::string out;
    for (const std::string& word : splitWords(asciiOnly(text))) {
        // splitWords never returns an empty word, so word[0] exists. "user_ID" becomes "UserId".
        out.push_back(asciiUpper(word[0]));
        for (size_t i = 1; i < word.size(); ++i) out.push_back(asciiLower(word[i]));
    }
    // Reached for "" or "--", where no word was found. Below, a leading digit gets a prefix: "3d"
    // becomes "N3d".
    if (out.empty()) return "Model";
    if (isAsciiDigit(out[0])) return "N" + out;
    return out;
}

std::string singularize(std::string_view text) {
    // The endings are matched case-blind but cut from the text as given, so
    // the rest of the name keeps its case.
    const std::string lowered = lowerCased(text);
    const auto endsWith = [&](std::string_view ending) { return lowered.ends_with(ending); };
    const auto withoutLast = [&](size_t bytes) { return std::string(text.substr(0, text.size() - bytes)); };

    // This test must precede the plain "s" rule, which would turn "categories" into "categorie"
    // instead of "category". The bare text "ies" fails the length check and ends up as "ie".
    if (endsWith("ies") && text.size() > 3) return withoutLast(3) + "y";
    if (endsWith("ses") || endsWith("xes") || endsWith("ches") || endsWith("shes")) return withoutLast(2);
    // "address" keeps its double s, and a lone "s" is not cut down to nothing.
    if (endsWith("s") && !endsWith("ss") && text.size() > 1) return withoutLast(1);
    return std::string(text);
}

bool IsValidBareIdentifier(std::string_view text) {
    if (text.empty()) return false;
    for (size_t pos = 0; pos < text.size();) {
        const unicode::Rune rune = unicode::decode(text, pos);
        // A digit is accepted anywhere but first: "nd2" passes, "2nd" does not.
        const bool allowed = rune.cp == '_' || unicode::isLetter(rune.cp) ||
                             (pos > 0 && unicode::isDecimalDigit(rune.cp));
        if (!allowed) return false;
        pos += rune.length;
    }
    return true;
}

std::string SanitizeIdentifier(std::string_view text) {
    std::string out = asciiOnly(text);
    for (char& c : out) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c)) c = '_';
    }
    // Also true for empty text, so out[0] below always exists. "--" gives "field", "first-name"
    // gives "first_name" and "2nd" gives "_2nd".
    if (out.find_first_not_of('_') == std::string::npos) return "field";
    if (isAsciiDigit(out[0])) return "_" + out;
    return out;
}

std::string itoa(uint64_t n) { return std::to_string(n); }

}  // namespace tarnwick::schema
