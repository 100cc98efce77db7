#include "schema/enum_detection.h"

#include <array>

#include "schema/identifier.h"
#include "schema/jsonvalue.h"
#include "schema/merge.h"

namespace tarnwick::schema {

namespace {

// Words that name data of their own when they stand as a whole word of a key:
// `id` in `userId` and `user_id`, but not in `valid` or `grid`.
constexpr std::array<std::string_view, 13> kDataWords = {
    "id", "uuid", "guid", "key", "slug", "sha", "hash", "checksum", "digest", "token", "email", "login", "version",
};

// Words that name text: they count at the end of a word too, since keys glue
// them on (`username`, `filepath`, `permalink`, `htmlurl`).
constexpr std::array<std::string_view, 19> kTextWords = {
    "name",    "title",       "label", "caption", "url",     "uri",     "href",    "link",   "path",    "message",
    "msg",     "description", "text",  "body",    "content", "comment", "note",    "summary", "subject",
};

std::string lowerAscii(std::string_view word) {
    std::string out(word);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool wordNamesFreeText(std::string_view word) {
    for (std::string_view w : kDataWords) {
        if (word == w) return true;
    }
    for (std::string_view w : kTextWords) {
        if (word.ends_with(w)) return true;
    }
    return false;
}

}  // namespace

bool KeyNamesFreeText(std::string_view key) {
    for (const std::string& word : splitWords(key)) {
        const std::string lowered = lowerAscii(word);
        std::string_view w = lowered;
        if (wordNamesFreeText(w)) return true;
        // A plural names the same thing: ids, urls, messages.
        if (w.size() > 1 && w.back() == 's' && wordNamesFreeText(w.substr(0, w.size() - 1))) return true;
    }
    return false;
}

bool LooksLikeEnum(std::string_view key, const std::vector<EnumValueCount>& values, uint64_t occurrences) {
    if (values.size() > kMaxEnumValues) return false;
    // Fewer distinct values than a quarter of the occurrences: each case
    // repeats often enough that the set looks closed.
    if (4 * values.size() >= occurrences) return false;
    size_t nonEmpty = 0;
    for (const EnumValueCount& v : values) {
        if (v.count < 2) return false;
        if (v.value.size() > kMaxEnumValueBytes) return false;
        if (!v.value.empty()) ++nonEmpty;
    }
    // An empty string beside one value is an optional text, not a choice.
    if (nonEmpty < 2) return false;
    return !KeyNamesFreeText(key);
}

void EnumTally::addDecoded(std::string_view value, uint64_t count) {
    occurrences += count;
    if (ruledOut) return;
    // Once per string value read: the short compare of member names.
    for (EnumValueCount& v : values) {
        if (sameName(v.value, value)) {
            v.count += count;
            return;
        }
    }
    if (values.size() == kMaxEnumValues || value.size() > kMaxEnumValueBytes) {
        ruleOut();
        return;
    }
    values.push_back(EnumValueCount{std::string(value), count});
}

void EnumTally::ruleOut() {
    ruledOut = true;
    values.clear();
    values.shrink_to_fit();
}

void EnumTally::add(std::string_view raw) {
    // An escape stands for at most six bytes of text, so a longer raw text
    // can only decode to a value past the limit.
    if (ruledOut || raw.size() > 6 * kMaxEnumValueBytes || raw.find('\\') == std::string_view::npos) {
        addDecoded(raw, 1);
        return;
    }
    // Escapes are rare in names of cases; the few short values that hold one
    // are decoded by reading them as a JSON string of their own.
    std::string quoted;
    quoted.reserve(raw.size() + 2);
    quoted += '"';
    quoted += raw;
    quoted += '"';
    TokenReader reader(quoted);
    const Token token = reader.next();
    addDecoded(token.kind == TokenKind::String ? token.text : raw, 1);
}

void EnumTally::absorb(const EnumTally& other) {
    if (other.ruledOut) {
        occurrences += other.occurrences;
        ruleOut();
        return;
    }
    // Only the values' counts add up below: what other saw beyond them is
    // none, since its occurrences are the sum of its counts.
    for (const EnumValueCount& v : other.values) addDecoded(v.value, v.count);
}

}  // namespace tarnwick::schema
