/*
 * Infers a schema from a JSON sample by the most literal route: decode the whole document, build a
 * node for each value, and merge nodes pairwise wherever values share a place. Map detection and
 * the finishing of unions run over the merged tree as a separate pass, followed by the filling of
 * unknown array elements and the marking of enums. Facts that the plain nodes do not hold, such as
 * string counts, live in side tables keyed by node address. describe turns a finished tree into
 * one line of text, so two trees can be compared as strings.
 */
#include "schema/reference_model.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "schema/enum_detection.h"
#include "schema/jsonvalue.h"
#include "schema/map_detection.h"
#include "schema/string_format.h"
#include "unicode/unicode.h"

namespace tarnwick::testing {

using namespace schema;

namespace {

// Borrows the arena, document and options, so all three must outlive it. A node that will be
// merged or judged needs its side table entry: looking up a missing one silently creates an empty
// list, and presence flags are then indexed past their end. The objects withMaps builds have no
// entry, so they must not go back into merge or evidenceOf.
struct Literal {
    NodeArena& arena;
    const DecodedDocument& doc;
    const InferOptions& options;
    // A fact the map rules need beside the plain tree: for each object which
    // members were present in every object merged into it.
    std::unordered_map<const Node*, std::vector<bool>> presentEverywhere;
    // Every string value of a string node with its count, first seen first,
    // without any bound: the enum rules judge the whole list.
    std::unordered_map<const Node*, std::vector<EnumValueCount>> strings;

    // null: a null was among the values (SawNull), not merely a missing member.
    Node* make(Kind kind, bool nullable, bool null) {
        Node* n = arena.make(kind, nullable);
        n->SawNull = null;
        return n;
    }
    static bool hadNull(const Node* n) { return n->SawNull; }

    // A shallow copy: members, element and alternatives are shared with n, while the side table
    // entries are duplicated under the new address. EnumValues is not carried over, because
    // markEnums fills it only after all merging is done.
    Node* copyOf(Node* n, bool nullable, bool null) {
        Node* copy = make(n->Kind, nullable, null);
        copy->Fields = n->Fields;
        copy->Element = n->Element;
        copy->Alternatives = n->Alternatives;
        copy->Name = n->Name;
        copy->Format = n->Format;
        copy->Clash = n->Clash;
        if (n->Kind == KindObject) presentEverywhere[copy] = presentEverywhere[n];
        if (n->Kind == KindString) strings[copy] = strings[n];
        return copy;
    }
    // Missing from an object: nullable, but no null was seen.
    Node* withNullable(Node* n) { return copyOf(n, true, hadNull(n)); }

    // Members keep the order of a, followed by those only b has. Merging {x,y} with {y,z} gives x,
    // y, z, where x and z become nullable and the presence flags are false, true, false. The
    // result itself is not nullable; merge sets that afterwards, and unionOf relies on it staying
    // false.
    Node* mergeObjects(Node* a, Node* b, bool null) {
        Node* out = make(KindObject, false, null);
        // This reference is held while the recursive merges below add entries to the same table.
        // That works because an unordered_map keeps references to its elements valid through a
        // rehash; a container that moves its elements would break it.
        std::vector<bool>& present = presentEverywhere[out];
        auto find = [](Node* obj, const std::string& name) -> int {
            for (size_t i = 0; i < obj->Fields.size(); ++i) {
                if (obj->Fields[i].JSONName == name) return static_cast<int>(i);
            }
            return -1;
        };
        const std::vector<bool> presentA = presentEverywhere[a];
        const std::vector<bool> presentB = presentEverywhere[b];
        for (size_t i = 0; i < a->Fields.size(); ++i) {
            const Field& f = a->Fields[i];
            int j = find(b, f.JSONName);
            out->Fields.push_back({f.JSONName, j >= 0 ? merge(f.Node, b->Fields[j].Node) : withNullable(f.Node)});
            // Once false, a flag stays false: a member missing from the first object is not
            // restored by appearing in all later ones.
            present.push_back(j >= 0 && presentA[i] && presentB[j]);
        }
        for (const Field& f : b->Fields) {
            if (find(a, f.JSONName) >= 0) continue;
            out->Fields.push_back({f.JSONName, withNullable(f.Node)});
            present.push_back(false);
        }
        return out;
    }

    // Combines what is known of two values in the same place; nullptr means nothing is known yet,
    // and the other node is then returned itself, not a copy. Otherwise a new node is made and the
    // inputs stay unchanged, which matters because copies share their children. The order of the
    // cases counts: nulls first, then equal kinds, then integer with float, and only then a union
    // or any.
    Node* merge(Node* a, Node* b) {
        if (!a) return b;
        if (!b) return a;
        const bool either = a->Nullable || b->Nullable;
        const bool null = hadNull(a) || hadNull(b);
        if (a->Kind == KindNull && b->Kind == KindNull) return make(KindNull, true, true);
        if (a->Kind == KindNull) return copyOf(b, true, true);
        if (b->Kind == KindNull) return copyOf(a, true, true);
        if (a->Kind == KindObject && b->Kind == KindObject) {
            Node* out = mergeObjects(a, b, null);
            out->Nullable = either;
            return out;
        }
        if (a->Kind == KindArray && b->Kind == KindArray) {
            Node* out = make(KindArray, either, null);
            out->Element = merge(a->Element, b->Element);
            return out;
        }
        if (a->Kind == KindString && b->Kind == KindString) {
            Node* out = make(KindString, either, null);
            // A format survives only if both sides agree, so a date merged with a datetime or with
            // plain text becomes a plain string.
            out->Format = a->Format == b->Format ? a->Format : StringFormat::None;
            // Starts from the values of a and appends those new in b, which keeps the first seen
            // order. With a×2 on one side and b×1, a×1 on the other, the result is a×3, b×1.
            std::vector<EnumValueCount> values = strings[a];
            for (const EnumValueCount& v : strings[b]) {
                auto same = std::find_if(values.begin(), values.end(),
                                         [&](const EnumValueCount& w) { return w.value == v.value; });
                if (same != values.end()) {
                    same->count += v.count;
                } else {
                    values.push_back(v);
                }
            }
            strings[out] = std::move(values);
            return out;
        }
        auto numeric = [](Kind k) { return k == KindInteger || k == KindFloat; };
        // Bool, integer and float are the equal kinds left here, and they carry nothing beyond the
        // kind and the null marks. Two anys must go on to join their clashes, and two unions to
        // join their alternatives.
        if (a->Kind != KindAny && a->Kind != KindUnion && a->Kind == b->Kind) return make(a->Kind, either, null);
        if (numeric(a->Kind) && numeric(b->Kind)) return make(KindFloat, either, null);
        // Any is final: once one side is any, the result is any even with unions on, and only its
        // clash grows.
        if (options.detectUnions && a->Kind != KindAny && b->Kind != KindAny) return unionOf(a, b, either, null);
        Node* out = make(KindAny, either, null);
        // Collects kinds over successive merges. With unions off, 1, then "a", then 2.5 first
        // gives int and string, then int, float and string.
        out->Clash = kindsOf(a) | kindsOf(b);
        return out;
    }
    // What a node stands for in a clash: a union its alternatives' kinds; an
    // any without a clash was an empty array's element.
    static KindSet kindsOf(const Node* n) {
        if (n->Kind == KindUnion) {
            KindSet kinds = 0;
            for (const Node* alternative : n->Alternatives) kinds |= kindsOf(alternative);
            return kinds;
        }
        return n->Kind == KindAny ? (n->Clash != 0 ? n->Clash : kindBit(KindAny)) : kindBit(n->Kind);
    }

    // The alternative of kind slot (bool, number, string, object, array) a
    // node holds, or nullptr.
    static Node* alternative(Node* n, int slot) {
        // Integer and float share a slot, so a union never lists both. The default is meant for
        // arrays alone; null and any would land there too, which is why merge deals with them
        // before it calls unionOf.
        auto slotOf = [](Kind k) {
            switch (k) {
                case KindBool: return 0;
                case KindInteger:
                case KindFloat: return 1;
                case KindString: return 2;
                case KindObject: return 3;
                default: return 4;
            }
        };
        // A node that is not a union counts as a union of one, so unionOf treats plain nodes and
        // unions alike.
        if (n->Kind != KindUnion) return slotOf(n->Kind) == slot ? n : nullptr;
        for (Node* alt : n->Alternatives) {
            if (slotOf(alt->Kind) == slot) return alt;
        }
        return nullptr;
    }

    // Two nodes of different kinds (neither null nor any): one alternative
    // per kind, the alternatives of a kind merged, none of them nullable.
    Node* unionOf(Node* a, Node* b, bool either, bool null) {
        // Nullability moves from the alternatives to the union: a nullable int met by a string
        // gives (int|string)?. The alternatives follow slot order and not the order seen, so the
        // text is the same whichever value came first.
        Node* out = make(KindUnion, either, null);
        for (int slot = 0; slot < 5; ++slot) {
            Node* x = alternative(a, slot);
            Node* y = alternative(b, slot);
            if (!x && !y) continue;
            Node* alt = nullptr;
            if (x && y && slot == 3) {
                alt = mergeObjects(x, y, false);
            } else if (x && y && slot == 4) {
                alt = make(KindArray, false, false);
                alt->Element = merge(x->Element, y->Element);
            } else if (x && y) {
                // Integer and float are the only differing kinds that share a slot, so a mismatch
                // means float: (int|string) merged with 2.5 gives (float|string).
                alt = make(x->Kind == y->Kind ? x->Kind : KindFloat, false, false);
            } else {
                alt = copyOf(x ? x : y, false, false);
            }
            out->Alternatives.push_back(alt);
        }
        return out;
    }

    // Gathers the figures LooksLikeMap judges by. For {"a":{"x":1,"y":2},"b":{"x":3,"y":4}} there
    // are 2 object values, 4 member slots and 2 distinct members; the closer the slots are to the
    // distinct count, the less the values resemble each other.
    MapEvidence evidenceOf(Node* obj) {
        MapEvidence e;
        std::unordered_set<std::string> members;
        const std::vector<bool>& present = presentEverywhere[obj];
        for (size_t i = 0; i < obj->Fields.size(); ++i) {
            const Node* value = obj->Fields[i].Node;
            e.keys.push_back(obj->Fields[i].JSONName);
            e.kinds.push_back(value->Kind);
            e.presentEverywhere += present[i] ? 1 : 0;
            if (value->Kind == KindObject) {
                ++e.objectValues;
                e.memberSlots += value->Fields.size();
                for (const Field& m : value->Fields) members.insert(m.JSONName);
            }
        }
        e.distinctMembers = members.size();
        return e;
    }

    // Top down, so an object is judged before its values are merged, and the
    // merged value is judged in its turn. Builds new nodes: merged records
    // share their members. keepObject: a root array's element, which stays
    // an object.
    Node* withMaps(Node* n, bool keepObject) {
        if (!n) return n;
        if (n->Kind == KindUnion) return finishUnion(n);
        if (n->Kind == KindObject) {
            // An object without members gives no value to learn from, so it becomes a map with no
            // element, shown as map<>.
            if (options.detectMaps && !keepObject && n->Fields.empty()) return make(KindMap, n->Nullable, hadNull(n));
            if (options.detectMaps && !keepObject && LooksLikeMap(evidenceOf(n))) {
                Node* value = nullptr;
                // A map has no missing members, so nullability that came only from absence is
                // dropped and only real nulls count. Merging {"a":1} and {"b":2} made both members
                // nullable, yet the map's value is a plain int.
                for (const Field& f : n->Fields) value = merge(value, copyOf(f.Node, hadNull(f.Node), hadNull(f.Node)));
                Node* out = make(KindMap, n->Nullable, hadNull(n));
                out->Element = withMaps(value, false);
                return out;
            }
            Node* out = make(KindObject, n->Nullable, hadNull(n));
            for (const Field& f : n->Fields) out->Fields.push_back({f.JSONName, withMaps(f.Node, false)});
            return out;
        }
        if (n->Kind == KindArray) {
            Node* out = make(KindArray, n->Nullable, hadNull(n));
            // Passed on through nested arrays until it reaches the object they end in. Members of
            // a kept object do not inherit it and are judged as usual.
            out->Element = withMaps(n->Element, keepObject);
            return out;
        }
        // Other kinds come back as the same node, which keeps a string's entry in strings
        // reachable for markEnums.
        return n;
    }

    // A union's object alternative merged with the objects (or nulls) its
    // array alternative ends in, which then are the same node; an object
    // alternative stays a declared type, and so does what an array
    // alternative ends in when there is one.
    Node* finishUnion(Node* n) {
        Node* out = make(KindUnion, n->Nullable, hadNull(n));
        Node* object = nullptr;
        Node* array = nullptr;
        for (Node* alt : n->Alternatives) {
            if (alt->Kind == KindObject) object = alt;
            if (alt->Kind == KindArray) array = alt;
        }
        std::vector<Node*> chain;  // the array alternative and its array elements
        for (Node* a = array; a && a->Kind == KindArray; a = a->Element) chain.push_back(a);
        // Null when the innermost array was empty wherever it was seen and emptyArraysUnknown is
        // set; nothing is shared then.
        Node* leaf = chain.empty() ? nullptr : chain.back()->Element;
        const bool shares = object && leaf && (leaf->Kind == KindObject || leaf->Kind == KindNull);
        // For {"x":1} beside [{"y":2}] the shared object has x and y, both nullable. A leaf of
        // nulls adds no members but makes the shared object nullable.
        Node* objectOut = object ? withMaps(shares ? merge(object, leaf) : object, true) : nullptr;
        for (Node* alt : n->Alternatives) {
            if (alt == object) {
                out->Alternatives.push_back(objectOut);
            } else if (alt == array && shares) {
                Node* copy = nullptr;
                // Rebuilds the arrays from the innermost outwards: for [[{}]] the inner level gets
                // objectOut as its element, and the outer level then gets that inner level.
                for (size_t i = chain.size(); i-- > 0;) {
                    Node* level = make(KindArray, chain[i]->Nullable, hadNull(chain[i]));
                    level->Element = copy ? copy : objectOut;
                    copy = level;
                }
                out->Alternatives.push_back(copy);
            } else if (alt == array) {
                out->Alternatives.push_back(withMaps(alt, object != nullptr));
            } else {
                out->Alternatives.push_back(alt);
            }
        }
        return out;
    }

    // key: the member n belongs to; an array's element and a map's value
    // belong to the array's or the map's member.
    void markEnums(Node* n, const std::string& key) {
        // Appends to EnumValues, so it must run only once over a tree. It follows elements and
        // members but not alternatives, so strings inside a union are not marked.
        if (!n) return;
        if (n->Kind == KindString) {
            const std::vector<EnumValueCount>& values = strings[n];
            uint64_t occurrences = 0;
            for (const EnumValueCount& v : values) occurrences += v.count;
            // A date is never an enum.
            if (n->Format == StringFormat::None && LooksLikeEnum(key, values, occurrences)) {
                for (const EnumValueCount& v : values) n->EnumValues.push_back(v.value);
            }
        }
        markEnums(n->Element, key);
        for (const Field& f : n->Fields) markEnums(f.Node, f.JSONName);
    }

    // An array whose element is still unknown was empty wherever it was seen.
    // (A map without an element is an open one.)
    void fillUnknownElements(Node* n) {
        // Must wait until withMaps has done its merges: nullptr gives way to whatever it is merged
        // with, while an any put in too early would turn the merged element into any. Running over
        // a shared node twice does no harm, since its element is already set.
        if (!n) return;
        if (n->Kind == KindArray || n->Kind == KindMap) {
            if (!n->Element && n->Kind == KindArray) n->Element = arena.make(KindAny);
            fillUnknownElements(n->Element);
        }
        for (const Field& f : n->Fields) fillUnknownElements(f.Node);
        for (Node* alt : n->Alternatives) fillUnknownElements(alt);
    }

    Node* inferValue(uint32_t index) {
        const DecodedValue& v = doc.values[index];
        switch (v.type) {
            case DecodedValue::Null:
                return make(KindNull, true, true);
            case DecodedValue::Bool:
                return arena.make(KindBool);
            case DecodedValue::Number:
                // Judged by spelling and not by value: 10 is an integer, while 1.0 and 1e3 are
                // floats.
                return arena.make(v.text.find_first_of(".eE") == std::string::npos ? KindInteger : KindFloat);
            case DecodedValue::String: {
                Node* out = arena.make(KindString);
                strings[out] = {EnumValueCount{v.text, 1}};
                // Judged by the decoded text: the fold also refuses a date written with
                // an escape, which the samples compared here never hold.
                if (options.detectDates) out->Format = FormatOf(v.text);
                return out;
            }
            case DecodedValue::Array: {
                Node* acc = nullptr;
                for (uint32_t item : v.items) acc = merge(acc, inferValue(item));
                Node* out = arena.make(KindArray);
                // Only an empty array leaves acc null. With emptyArraysUnknown, [] merged with [1]
                // gives an array of int; without it the any element clashes with the int and the
                // result is an array of any.
                out->Element = acc || options.emptyArraysUnknown ? acc : arena.make(KindAny);
                return out;
            }
            case DecodedValue::Object: {
                Node* out = arena.make(KindObject);
                for (size_t i = 0; i < v.keys.size(); ++i) out->Fields.push_back({v.keys[i], inferValue(v.items[i])});
                // Within a single object each member is present by definition; mergeObjects clears
                // flags from there.
                presentEverywhere[out] = std::vector<bool>(v.keys.size(), true);
                return out;
            }
        }
        return arena.make(KindAny);
    }
};

// Works on whole code points, so white space outside ASCII counts as well. An empty sample is
// blank too.
bool blank(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        auto r = unicode::decode(s, i);
        if (!unicode::isWhiteSpace(r.cp)) return false;
        i += r.length;
    }
    return true;
}

}  // namespace

Result<Schema> referenceInfer(std::string_view sample, const InferOptions& options) {
    if (blank(sample)) return Error(ErrorKind::Parse, "JSON input is empty");
    Result<DecodedDocument> doc = decodeJSON(sample);
    if (!doc) return doc.error();
    Schema schema;
    // The schema owns the arena, so the nodes outlive this function, while Literal only borrows
    // it.
    schema.arena = std::make_shared<NodeArena>();
    Literal literal{*schema.arena, doc.value(), options, {}, {}};
    Node* root = literal.inferValue(doc->root);
    if (root->Kind == KindArray) {
        // An empty root array ends here whether its element is nullptr or any. Nulls among the
        // objects are accepted, since they only make the element nullable; a number among them
        // makes it any or a union and is refused.
        if (!root->Element || root->Element->Kind != KindObject) {
            return Error(ErrorKind::Parse, "root JSON array must contain objects to generate models from");
        }
    } else if (root->Kind != KindObject) {
        return Error(ErrorKind::Parse, "root JSON value must be an object or an array of objects");
    }
    // Needed for unions alone too, because finishUnion is reached through it; the map cases check
    // detectMaps themselves. A root object may itself become a map.
    if (options.detectMaps || options.detectUnions) root = literal.withMaps(root, root->Kind == KindArray);
    literal.fillUnknownElements(root);
    // Comes after withMaps, because merging map values makes new string nodes with joined counts,
    // and those are the ones to judge.
    if (options.detectEnums) literal.markEnums(root, "");
    schema.Root = root;
    return schema;
}

namespace {

// The kinds of a clash, in Kind order: any(number|string); "empty" for an
// empty array's element.
std::string clashText(const Node* n) {
    static const char* names[] = {"null", "bool", "int", "number", "string", "object", "array", "empty", "map"};
    const KindSet kinds = n->Clash != 0 ? n->Clash : kindBit(KindAny);
    std::string out;
    // The names are looked up by the numeric value of Kind up to KindMap, so a change to the order
    // of that enum must be repeated in the table.
    for (int k = 0; k <= KindMap; ++k) {
        if (!(kinds & (1u << k))) continue;
        if (!out.empty()) out += '|';
        out += names[k];
    }
    return "(" + out + ")";
}

}  // namespace

// The suffix tells how a node came to be nullable. With showNulls, {"a":null} and {"a":1} give
// a:int?, while {} and {"a":1} give a:int~; without it both read int?.
std::string describe(const Node* n, bool showNulls, bool showClash) {
    if (!n) return "<absent>";
    std::string out;
    switch (n->Kind) {
        case KindNull: out = "null"; break;
        case KindBool: out = "bool"; break;
        case KindInteger: out = "int"; break;
        case KindFloat: out = "float"; break;
        case KindString:
            out = n->Format == StringFormat::DateTime ? "datetime" : n->Format == StringFormat::Date ? "date" : "string";
            for (size_t i = 0; i < n->EnumValues.size(); ++i) out += (i ? "|" : "(") + n->EnumValues[i];
            if (!n->EnumValues.empty()) out += ")";
            break;
        case KindAny: out = showClash ? "any" + clashText(n) : "any"; break;
        case KindArray: out = "[" + describe(n->Element, showNulls, showClash) + "]"; break;
        case KindMap:
            out = n->Element ? "map<" + describe(n->Element, showNulls, showClash) + ">" : "map<>";
            break;
        case KindUnion:
            for (size_t i = 0; i < n->Alternatives.size(); ++i) {
                if (i > 0) out += '|';
                out += describe(n->Alternatives[i], showNulls, showClash);
            }
            out = "(" + out + ")";
            break;
        case KindObject:
            out = "{";
            for (size_t i = 0; i < n->Fields.size(); ++i) {
                out += (i ? "," : "") + n->Fields[i].JSONName + ":" + describe(n->Fields[i].Node, showNulls, showClash);
            }
            out += "}";
            break;
    }
    if (!showNulls) return n->Nullable ? out + "?" : out;
    // The mark !? shows a null that was seen on a node not marked nullable, so that such a
    // mismatch appears in a comparison.
    if (n->SawNull) return out + (n->Nullable ? "?" : "!?");
    return n->Nullable ? out + "~" : out;
}

}  // namespace tarnwick::testing
