/*
 * Holds the results of inference against the input they came from and aborts the process at a
 * broken rule. A failure goes through checkInferError, which compares the error's texts and, where
 * it carries a position, recounts line and column and looks at the bytes around the offset. A
 * success goes through checkModel, which checks the nodes one by one and then the order of the
 * type list. Nodes are walked with explicit stacks, so a deeply nested model cannot exhaust the
 * call stack.
 */
#include "checks.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "schema/jsonvalue.h"
#include "schema/quote.h"
#include "unicode/unicode.h"

namespace tarnwick::fuzz {

using schema::Kind;
using schema::Node;

// The views need not end in a zero byte, so their lengths are passed to the format. Aborting,
// rather than returning an error, lets callers go on as if the rule held.
void fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "\nbroken invariant: %.*s\n", static_cast<int>(what.size()), what.data());
    if (!detail.empty()) std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

namespace {

// Narrower than std::isspace, which also takes vertical tab and form feed; checkInferError deals
// with those two separately.
bool isJSONSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The first byte that is not JSON white space, or -1.
int firstByte(std::string_view input) {
    for (char c : input) {
        // Without the cast a byte 0xFF could read as -1 where char is signed, and pass for blank
        // input.
        if (!isJSONSpace(c)) return static_cast<unsigned char>(c);
    }
    return -1;
}

bool isValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        unicode::Rune r = unicode::decode(text, i);
        if (!r.valid) return false;
        i += r.length;
    }
    return true;
}

// How a reading error names the byte it stopped at: the byte read as the code
// point of the same value, Go-quoted between single quotes.
std::string characterForm(unsigned char byte) {
    // The two quotes come first because GoQuote writes for double quotes: between single quotes it
    // is the apostrophe that needs the backslash and the double quote that does not.
    if (byte == '\'') return "'\\''";
    if (byte == '"') return "'\"'";
    std::string utf8;
    // Byte 0xE9 becomes U+00E9, written C3 A9, even where it is part of a longer character in the
    // input.
    unicode::appendUtf8(utf8, byte);
    const std::string quoted = schema::GoQuote(utf8);
    // Swaps the double quotes around the result for single ones.
    return "'" + quoted.substr(1, quoted.size() - 2) + "'";
}

// Phrases of errors at the byte that cannot come next between tokens: the
// offset counts the bytes before it.
constexpr std::array<std::string_view, 5> tokenPhrases = {
    "", " after array element", " looking for beginning of object key string", " after object key",
    " after object key:value pair",
};

// Phrases of errors inside a scalar or a member name: the offset counts the
// offending byte too.
constexpr std::array<std::string_view, 15> valuePhrases = {
    " in string literal",
    " in string escape code",
    " in \\u hexadecimal character escape",
    " in numeric literal",
    " after decimal point in numeric literal",
    " in exponent of numeric literal",
    " in literal true (expecting 'r')",
    " in literal true (expecting 'u')",
    " in literal true (expecting 'e')",
    " in literal false (expecting 'a')",
    " in literal false (expecting 'l')",
    " in literal false (expecting 's')",
    " in literal false (expecting 'e')",
    " in literal null (expecting 'u')",
    " in literal null (expecting 'l')",
};

// Separates the two meanings of an offset where a value must begin. In "[," it is 1 and points at
// the comma; in "[x" it is 2, just past the x.
bool isStructural(unsigned char c) { return c == ']' || c == '}' || c == ',' || c == ':'; }

// "invalid character C<phrase>": C must be the byte the offset points at.
void checkInvalidCharacter(std::string_view input, const ParseError& e) {
    constexpr std::string_view prefix = "invalid character ";
    // The cast relies on checkParseError having refused negative offsets before it calls this.
    const auto offset = static_cast<size_t>(e.Offset);
    // Rebuilds the whole message for the byte at a position and compares it in full, so the empty
    // phrase matches only a message that ends after the character. A position at the end of the
    // input matches nothing instead of being read.
    auto names = [&](size_t at, std::string_view phrase) {
        return at < input.size() &&
               e.Message == std::string(prefix) + characterForm(static_cast<unsigned char>(input[at])) + std::string(phrase);
    };
    // In {"a" 1} the byte 1 has five bytes before it, so offset 5 goes with " after object key".
    for (std::string_view phrase : tokenPhrases) {
        if (names(offset, phrase)) return;
    }
    // Between tokens, a closer, comma or colon where a value must begin.
    if (offset < input.size() && isStructural(static_cast<unsigned char>(input[offset])) &&
        names(offset, " looking for beginning of value")) {
        return;
    }
    // Offset 0 has no byte before it, and offset - 1 would wrap around. In "[trx]" the x is at
    // index 3, so the error must carry offset 4.
    if (offset >= 1) {
        for (std::string_view phrase : valuePhrases) {
            if (names(offset - 1, phrase)) return;
        }
        // A byte no value can begin with, where a value must begin.
        if (!isStructural(static_cast<unsigned char>(input[offset - 1])) &&
            names(offset - 1, " looking for beginning of value")) {
            return;
        }
    }
    fail("an invalid-character error names a byte its offset does not point at", e.Message);
}

void checkParseError(std::string_view input, const ParseError& e) {
    const std::string where = e.Message + " at offset " + std::to_string(e.Offset);
    // Comes first because the code below indexes the input by this offset. An offset equal to the
    // size is allowed: it stands for the end of the input.
    check(e.Offset >= 0 && static_cast<size_t>(e.Offset) <= input.size(), "parse error offset outside the input",
          where);
    const auto offset = static_cast<size_t>(e.Offset);
    int64_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (input[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    check(e.Line == line && e.Column == static_cast<int64_t>(offset - lineStart) + 1,
          "parse error line and column do not match its offset",
          where + ": got " + std::to_string(e.Line) + ":" + std::to_string(e.Column) + ", counted " +
              std::to_string(line) + ":" + std::to_string(offset - lineStart + 1));
    check(e.Error() == "line " + std::to_string(e.Line) + ", column " + std::to_string(e.Column) + ": " + e.Message,
          "parse error text form", e.Error());

    const std::string_view m = e.Message;
    if (m.starts_with("invalid character ")) {
        checkInvalidCharacter(input, e);
    } else if (m == "EOF") {
        // Inside an open container, just past the last complete token.
        check(offset >= 1 && !isJSONSpace(input[offset - 1]), "EOF not just past a token", where);
        // Together with the check above this leaves one possible offset: in "[1," followed by
        // spaces only 3 passes.
        for (size_t i = offset; i < input.size(); ++i) {
            check(isJSONSpace(input[i]), "EOF before the end of the input", where);
        }
    } else if (m == "unexpected EOF") {
        // At the first byte of the unfinished scalar or member name.
        check(offset < input.size() && std::string_view("\"-0123456789tfn").find(input[offset]) != std::string_view::npos,
              "unexpected EOF not at the start of a scalar", where);
    } else if (m.starts_with("duplicate JSON property \"")) {
        // The fixed beginning, with its opening quote, is 25 characters long. Asking for 26 keeps
        // that quote from also counting as the closing one; an empty name gives exactly 26.
        check(m.size() >= 26 && m.back() == '"', "duplicate name not quoted", where);
        // Two bytes are the least a quoted name can take.
        check(offset >= 2 && input[offset - 1] == '"', "duplicate property not just past the name's quote", where);
    } else if (m == "unexpected content after the JSON value") {
        // The offset belongs to the end of the value, not to the gap after it: in "{} x" offset 2
        // passes and 3 does not.
        check(offset >= 1 && !isJSONSpace(input[offset - 1]), "extra content not just past a token", where);
    } else {
        // The wordings are a closed list: a new or reworded message ends here until a branch is
        // added for it.
        fail("unknown parse error message", where);
    }
}

}  // namespace

// Errors with a position are handed to checkParseError. The rest must be one of three fixed
// messages, and these are judged by little more than the first byte that is not white space.
void checkInferError(std::string_view input, const Error& error) {
    // Nothing cancels these runs: every failure is the sample's.
    check(error.kind() == ErrorKind::Parse, "an inference failure is not of the parse kind", error.text());
    if (const ParseError* parse = error.parse()) {
        check(error.message() == parse->Message && error.text() == parse->Error(), "error text differs from its ParseError");
        checkParseError(input, *parse);
        return;
    }
    const std::string& m = error.message();
    check(error.text() == m, "a plain error's text is not its message", m);
    const int first = firstByte(input);
    if (m == "JSON input is empty") {
        // Only white space: JSON's own, or Unicode's (U+000B, U+000C, or
        // characters of two or more bytes).
        for (char c : input) {
            const auto b = static_cast<unsigned char>(c);
            // Bytes from 0x80 up are accepted without decoding, so only an ASCII character can
            // break this rule.
            check(isJSONSpace(c) || b == 0x0B || b == 0x0C || b >= 0x80, "input called empty holds a character", m);
        }
    } else if (m == "root JSON value must be an object or an array of objects") {
        // Blank input gives -1 and passes as well, since it opens no container.
        check(first != '{' && first != '[', "a container refused as a scalar root", m);
    } else if (m == "root JSON array must contain objects to generate models from") {
        // Tests only that the input opens an array; what the array holds is not looked at.
        check(first == '[', "a non-array refused as an array root", m);
    } else {
        fail("unknown error message from Infer", m);
    }
}

namespace {

// Null is accepted, and comes back if the chain of elements ends in it.
const Node* throughArrays(const Node* n) {
    while (n != nullptr && n->Kind == schema::KindArray) n = n->Element;
    return n;
}

// The declared types (objects and enums) a member's type names: through
// arrays and the alternatives of unions, without recursion.
std::vector<const Node*> objectsOf(const Node* member) {
    std::vector<const Node*> out;
    std::vector<const Node*> stack{member};
    while (!stack.empty()) {
        const Node* n = throughArrays(stack.back());
        stack.pop_back();
        if (n == nullptr) continue;
        // The walk stops at an object and does not enter its members, so a member yields only the
        // types it names itself. An array of a union of an object and a string yields that object,
        // plus the string node if it is an enum.
        if (n->Kind == schema::KindObject || !n->EnumValues.empty()) out.push_back(n);
        if (n->Kind == schema::KindUnion) stack.insert(stack.end(), n->Alternatives.begin(), n->Alternatives.end());
    }
    return out;
}

bool isReservedName(std::string_view name) {
    // Names are compared whole and by case, so "Strings" and "string" are not reserved.
    static const std::unordered_set<std::string_view> reserved = {
        "System",   "List",       "String",           "Long",
        "Double",   "Boolean",    "Any",              "Object",
        "Optional", "ModelCount", "JsonPropertyName", "JsonPropertyNameAttribute",
        "Dataclass", "True",      "False",            "None",
    };
    return reserved.contains(name);
}

bool isTypeName(std::string_view name) {
    if (name.empty()) return false;
    // The ranges are spelled out because std::isalpha depends on the locale and is undefined for
    // negative char values.
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(name[0])) return false;
    for (char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

// Every node reachable from the root, each once, without recursion.
std::vector<const Node*> reachableNodes(const Node* root) {
    // The root must not be null. Members leave the stack before alternatives, and those before an
    // array's element; the reversed pushes keep members and alternatives in their own order.
    std::vector<const Node*> out;
    std::unordered_set<const Node*> seen;
    std::vector<const Node*> stack{root};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        // A node reached by two paths may wait on the stack twice but is listed once. Without this
        // test shared nodes would be counted again in checkModel, and a cycle would never end.
        if (!seen.insert(n).second) continue;
        out.push_back(n);
        if (n->Element != nullptr) stack.push_back(n->Element);
        for (auto it = n->Alternatives.rbegin(); it != n->Alternatives.rend(); ++it) stack.push_back(*it);
        for (auto it = n->Fields.rbegin(); it != n->Fields.rend(); ++it) {
            // A missing member node is passed over here so that checkNode can report it by name.
            if (it->Node != nullptr) stack.push_back(it->Node);
        }
    }
    return out;
}

// An object type, or with detectEnums a string node declared as an enum.
bool isDeclared(const Node& n) { return n.Kind == schema::KindObject || !n.EnumValues.empty(); }

// Checks the rules that can be judged from one node and its direct links. Where two conditions are
// joined by ==, the rule holds both ways: a union must have alternatives, and nothing else may
// have them.
void checkNode(const Node& n) {
    const Kind k = n.Kind;
    // Compares kinds by range, so it depends on the order in which they are declared.
    check((k >= schema::KindNull && k <= schema::KindAny) || k == schema::KindUnion, "a node of no known kind");
    check((k == schema::KindUnion) == (n.Alternatives.size() >= 2), "a union of fewer than two alternatives, or "
          "alternatives on another kind");
    // One alternative per kind, in kind order; null, any and unions are none.
    int previous = -1;
    for (const Node* alternative : n.Alternatives) {
        const Kind a = alternative->Kind;
        // Integer and float share a rank, so a union holding both fails: the second does not rise
        // above the first.
        const int rank = a == schema::KindFloat ? schema::KindInteger : static_cast<int>(a);
        check(a >= schema::KindBool && a <= schema::KindArray && rank > previous,
              "union alternatives that are not one per kind in kind order");
        previous = rank;
    }
    check(k != schema::KindNull || n.SawNull, "a null node that saw no null");
    // One way only: a node may be nullable without having seen a null itself. With the check
    // above, a null node must be nullable.
    check(!n.SawNull || n.Nullable, "a node that saw a null but is not nullable");
    check((n.Element != nullptr) == (k == schema::KindArray), "an element on a non-array, or an array without one");
    // Also one way: an object without members is allowed.
    check(k == schema::KindObject || n.Fields.empty(), "members on a non-object");
    check(n.EnumValues.empty() || k == schema::KindString, "enum values on a node that is no string");
    check(isDeclared(n) == !n.Name.empty(), "a type name on a node not declared, or a declared one without", n.Name);
    // The set holds views into the node's strings, so nothing is copied; a smaller set than list
    // means a repeat.
    std::unordered_set<std::string_view> values(n.EnumValues.begin(), n.EnumValues.end());
    check(values.size() == n.EnumValues.size(), "an enum value twice");
    check(n.EnumValues.empty() || n.EnumValues.size() >= 2, "an enum of one value");
    std::unordered_set<std::string_view> names;
    for (const schema::Field& f : n.Fields) {
        check(f.Node != nullptr, "a member without a node", f.JSONName);
        // insert reports false for a name already present, which catches a repeat in the same
        // pass.
        check(names.insert(f.JSONName).second, "a member name twice in one object", f.JSONName);
        check(isValidUtf8(f.JSONName), "a decoded member name that is not valid UTF-8", f.JSONName);
    }
}

}  // namespace

// Works from the outside in: first the root against the input's first byte, then the reachable
// nodes, and last the type list against the count taken from those nodes.
void checkModel(std::string_view input, const schema::Schema& model) {
    const Node* root = model.Root;
    check(root != nullptr, "a model without a root");
    const int first = firstByte(input);
    if (root->Kind == schema::KindObject) {
        check(first == '{', "an object root from a sample that is no object");
    } else {
        check(root->Kind == schema::KindArray && first == '[', "a root that is neither object nor array");
        // The object must be the direct element, so an array of arrays is refused as a root.
        check(root->Element->Kind == schema::KindObject, "an array root whose element is no object");
    }

    const std::vector<const Node*> nodes = reachableNodes(root);
    std::unordered_set<std::string_view> typeNames;
    // Counts enums along with objects, as isDeclared does, to match what the type list holds.
    size_t objects = 0;
    for (const Node* n : nodes) {
        checkNode(*n);
        if (!isDeclared(*n)) continue;
        ++objects;
        check(isTypeName(n->Name), "a type name that is not an ASCII letter followed by letters and digits", n->Name);
        check(!isReservedName(n->Name), "a reserved type name given out", n->Name);
        // Objects and enums share one set of names, so an enum may not take the name of an object
        // either.
        check(typeNames.insert(n->Name).second, "two object types with one name", n->Name);
    }

    // The type list: each object once, children before parents, the root's
    // own type last.
    const schema::TypeList types = schema::CollectTypes(root);
    // Compares the counts only; repeats are caught by the map of positions below.
    check(types.size() == objects, "the type list misses or repeats object types",
          std::to_string(types.size()) + " listed, " + std::to_string(objects) + " reachable");
    // The list cannot be empty here: the root's object was counted above, and the sizes have just
    // been found equal.
    check(types.back() == throughArrays(root), "the root's type is not last in the type list");
    std::unordered_map<const Node*, size_t> position;
    for (size_t i = 0; i < types.size(); ++i) {
        check(isDeclared(*types[i]), "a type in the type list that is not declared");
        check(position.emplace(types[i], i).second, "an object twice in the type list", types[i]->Name);
    }
    for (size_t i = 0; i < types.size(); ++i) {
        for (const schema::Field& f : types[i]->Fields) {
            for (const Node* child : objectsOf(f.Node)) {
                auto it = position.find(child);
                // The strict comparison also refuses a type that holds itself. With Item at 0,
                // Order at 1 and the root at 2, an Order holding Item passes because 0 is less
                // than 1; the reverse order fails.
                check(it != position.end() && it->second < i, "a type listed after a type that holds it", child->Name);
            }
        }
    }
}

}  // namespace tarnwick::fuzz
