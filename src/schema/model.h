// The model tree: one node per position of a JSON sample.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/cancel.h"
#include "common/result.h"

namespace tarnwick::schema {

enum Kind : int64_t {
    KindNull = 0,
    KindBool = 1,
    KindInteger = 2,
    KindFloat = 3,
    KindString = 4,
    KindObject = 5,
    KindArray = 6,
    KindAny = 7,
    // Only with InferOptions::detectMaps: string keys to Element. An open map
    // (an object that was {} wherever it was seen) has no Element: nothing is
    // known of its values.
    KindMap = 8,
    // Only with InferOptions::detectUnions: a position whose values clashed,
    // with one alternative per kind seen (Alternatives).
    KindUnion = 9,
};

// Only with InferOptions::detectDates: what every string value at a string
// position was. A position of strings of mixed forms, or of any other string,
// is None.
enum class StringFormat : uint8_t {
    None,
    DateTime,  // RFC 3339 date-time: 2024-01-15T10:00:00.5+01:00
    Date,      // full date: 2024-01-15
};

// The kinds a KindAny node stood for, one bit per Kind (integers and floats
// both as KindFloat); KindAny's own bit marks the element of an array that
// was empty. A KindAny node with none set was only ever an empty array's
// element.
using KindSet = uint16_t;
constexpr KindSet kindBit(Kind kind) { return static_cast<KindSet>(1u << (kind == KindInteger ? KindFloat : kind)); }

struct Node;

// One member of an object.
struct Field {
    std::string JSONName;  // exactly as decoded; may be empty
    schema::Node* Node = nullptr;
};

struct Node {
    schema::Kind Kind = KindAny;
    // Null was seen here, or the member was missing from some object.
    bool Nullable = false;
    // A null was among the values here (so Nullable is set too); a member
    // that was only ever missing has Nullable alone.
    bool SawNull = false;
    std::vector<Field> Fields;        // members of an object, first-seen order
    schema::Node* Element = nullptr;  // element of an array, value of a map
    std::string Name;                 // type name of a named object or a root map
    // With InferOptions::mergeIdentical: the earlier object type of the same
    // shape, whose name this one carries and which is declared instead. With
    // mergeSimilar: the type of the group this one was merged into.
    const schema::Node* SameShapeAs = nullptr;
    // A union's alternatives, one per kind and in this order: bool, number,
    // string, object, array. They carry no nullability of their own (the
    // union's Nullable holds it), except that the object alternative may be
    // the very node the array alternative ends in, whose Nullable is then
    // that element's.
    std::vector<schema::Node*> Alternatives;
    // With InferOptions::detectEnums, on a string node: the closed set of
    // values it held, in first-seen order, declared as an enum type under
    // Name. Empty on every other node.
    std::vector<std::string> EnumValues;
    // KindString with InferOptions::detectDates: the form every value had.
    StringFormat Format = StringFormat::None;
    // KindAny: what clashed here (see KindSet).
    KindSet Clash = 0;
};

// Owns every node of one inference. Nodes never move once made, so plain
// pointers between them stay valid for the arena's life; freeing is a flat
// walk over the deque, never a recursive one.
class NodeArena {
public:
    Node* make(schema::Kind kind, bool nullable = false) {
        Node& n = nodes_.emplace_back();
        n.Kind = kind;
        n.Nullable = nullable;
        n.SawNull = kind == KindNull;
        return &n;
    }
    size_t size() const { return nodes_.size(); }

private:
    std::deque<Node> nodes_;
};

// The result of inference. Root is an object node, or an array node whose
// element is an object node; with InferOptions::detectMaps it may also be a
// map node, which carries the root's name. The arena keeps the tree alive.
struct Schema {
    Node* Root = nullptr;
    std::shared_ptr<NodeArena> arena;
};

// The object types of a model: each once, nested types first, the root's own
// type (or an array root's element type) last. A root map is declared too: it
// is the last entry, a KindMap node carrying the root's name. With
// detectEnums, a string node with EnumValues is listed before the first type
// that holds it.
using TypeList = std::vector<const Node*>;

// Choices beyond the plain rules; all off gives the plain model.
struct InferOptions {
    // An object whose keys are data (ids, dates, package names, ...) becomes
    // a map from string to the merged type of its values.
    bool detectMaps = false;
    // An empty array says nothing about its element: it merges as the
    // identity, and only an array empty everywhere keeps the any element.
    bool emptyArraysUnknown = false;
    // Object types with the same member names, order and member types are
    // declared once, under the name the first of them got.
    bool mergeIdentical = false;
    // A clash of kinds keeps its alternatives (a union) instead of giving any.
    bool detectUnions = false;
    // Object types at one role that share most of their member names, and
    // types at any roles with the same members and member kinds, are declared
    // once, under the commonest role's name. Implies mergeIdentical.
    bool mergeSimilar = false;
    // A string member with a small closed set of values (a status, a kind)
    // carries them, and is declared as an enum type of its own.
    bool detectEnums = false;
    // A string position whose every value is an RFC 3339 date-time (or every
    // value a full date) says so in Node::Format.
    bool detectDates = false;
};

// Reads the sample, infers its model tree and names every object type.
// Fails with: parse (a ParseError for malformed JSON; without a position
// for a blank sample or a root that gives no models), cancelled (once cancel
// is set; polled every few megabytes of reading).
Result<Schema> Infer(std::string_view sample, std::string_view rootName, const InferOptions& options = {},
                     const CancelFlag* cancel = nullptr);

// Lists the object types reachable from node (nullptr gives an empty list),
// through arrays, maps and the alternatives of unions (in their order), and
// node itself last when it is a map; a type with SameShapeAs set is listed as
// the type it names (its own members are not walked).
TypeList CollectTypes(const Node* node);

}  // namespace tarnwick::schema
