// The character form of an offending byte, as reading errors show it.
#include <string>
#include <string_view>

#include "schema/json_errors.h"
#include "schema/quote.h"
#include "unicode/unicode.h"

namespace tarnwick::schema {

std::string characterForm(unsigned char c) {
    // GoQuote leaves a single quote bare and puts a backslash before a double quote, the reverse
    // of what single-quoted text needs, so both are answered before it is called.
    if (c == '\'') return "'\\''";
    if (c == '"') return "'\"'";
    std::string character;
    unicode::appendUtf8(character, c);
    const std::string quoted = GoQuote(character);
    std::string form = "'";
    // Drops GoQuote's own outer double quotes; its result holds at least those two, so size() - 2
    // cannot wrap.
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
