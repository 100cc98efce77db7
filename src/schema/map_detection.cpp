#include "schema/map_detection.h"

namespace tarnwick::schema {
namespace {

// Thresholds of the rules below.
constexpr size_t kManyKeys = 8;
constexpr size_t kVeryManyKeys = 16;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Hashes and UUIDs: at least 8 hexadecimal digits (dashes allowed between
// them), with a digit among them so that words such as "deadbeef" stay names.
bool isHexId(std::string_view key) {
    size_t hex = 0;
    bool digit = false;
    for (char c : key) {
        if (c == '-') continue;
        if (!isHexDigit(c)) return false;
        ++hex;
        digit = digit || isDigit(c);
    }
    return hex >= 8 && digit;
}

// A letter prefix and a number of two or more digits: user_1001, item-42,
// A1001. A single trailing digit (address2, line_1) is part of a name.
bool isNumberedId(std::string_view key) {
    size_t i = 0;
    while (i < key.size() && isLetter(key[i])) ++i;
    if (i == 0) return false;
    if (i < key.size() && (key[i] == '_' || key[i] == '-' || key[i] == ':' || key[i] == '.' || key[i] == '#' ||
                           key[i] == '/')) {
        ++i;
    }
    const size_t digitsFrom = i;
    while (i < key.size() && isDigit(key[i])) ++i;
    return i == key.size() && i - digitsFrom >= 2;
}

bool startsWithNumber(std::string_view key) {
    const size_t signAt = !key.empty() && (key[0] == '-' || key[0] == '+') ? 1 : 0;
    return signAt < key.size() && isDigit(key[signAt]);
}

bool isIdentifierCharacter(char c) { return isLetter(c) || isDigit(c) || c == '_'; }

bool isNumberKind(Kind k) { return k == KindInteger || k == KindFloat; }

// Every value that is not null has one kind (integers and floats count as
// one); a value that already clashed to any breaks it.
bool valuesShareOneKind(const MapEvidence& e, Kind& shared) {
    bool any = false;
    for (Kind k : e.kinds) {
        if (k == KindNull) continue;
        if (k == KindAny) return false;
        if (!any) {
            shared = k;
            any = true;
        } else if (k != shared && !(isNumberKind(k) && isNumberKind(shared))) {
            return false;
        }
    }
    return any;
}

// Object values mostly share their members: on average each holds at least
// half of all the member names seen among them.
bool objectValuesOverlap(const MapEvidence& e, Kind shared) {
    if (shared == KindObject && e.objectValues > 1 && e.distinctMembers > 0) {
        return 2 * e.memberSlots >= e.objectValues * e.distinctMembers;
    }
    return true;
}

}  // namespace

KeyClass ClassifyKey(std::string_view key) {
    if (key.empty()) return KeyClass::NonIdentifier;
    if (startsWithNumber(key) || isHexId(key) || isNumberedId(key)) return KeyClass::Data;
    // JSON-LD and schema documents lead names with "@" or "$": @type, $ref.
    const size_t from = key[0] == '@' || key[0] == '$' ? 1 : 0;
    if (from == key.size()) return KeyClass::NonIdentifier;
    for (size_t i = from; i < key.size(); ++i) {
        if (!isIdentifierCharacter(key[i])) return KeyClass::NonIdentifier;
    }
    return KeyClass::Name;
}

bool LooksLikeMap(const MapEvidence& e) {
    const size_t n = e.keys.size();
    if (n == 0) return false;
    size_t data = 0;
    size_t notNames = 0;
    for (std::string_view key : e.keys) {
        const KeyClass c = ClassifyKey(key);
        data += c == KeyClass::Data ? 1 : 0;
        notNames += c != KeyClass::Name ? 1 : 0;
    }
    // 1. Every key is data: numbers, dates, versions, hashes, numbered ids.
    //    A lone key must lead with a digit: {"sha256": ...} is a record.
    if (data == n && (n >= 2 || startsWithNumber(e.keys[0]))) return true;
    if (n < kManyKeys) return false;
    Kind shared = KindAny;
    if (!valuesShareOneKind(e, shared)) return false;
    // 2. Very many keys, at least three quarters of them data or no
    //    identifier, whatever members the values hold: lock-file packages
    //    keyed by path, whose entries carry many optional members.
    if (n >= kVeryManyKeys && 4 * notNames >= 3 * n) return true;
    if (!objectValuesOverlap(e, shared)) return false;
    // 3. Many keys of one value shape, at least half of them data or no
    //    identifier: package names, paths, dotted message keys, headers.
    if (2 * notNames >= n) return true;
    // 4. Very many keys whose values are objects (or arrays) of one shape,
    //    whatever the keys look like: catalogues keyed by name or slug.
    if (n >= kVeryManyKeys && (shared == KindObject || shared == KindArray)) return true;
    // 5. Many keys of one value shape, but each visit of the object held only
    //    a few of them: at most a quarter were present every time.
    return 4 * e.presentEverywhere <= n;
}

}  // namespace tarnwick::schema
