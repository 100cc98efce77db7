#include "schema/reference_model.h"

#include "schema/jsonvalue.h"
#include "unicode/unicode.h"

namespace tarnwick::testing {

using namespace schema;

namespace {

struct Literal {
    NodeArena& arena;
    const DecodedDocument& doc;

    Node* withNullable(Node* n) {
        Node* copy = arena.make(n->Kind, true);
        copy->Fields = n->Fields;
        copy->Element = n->Element;
        copy->Name = n->Name;
        return copy;
    }

    Node* mergeObjects(Node* a, Node* b) {
        Node* out = arena.make(KindObject);
        auto find = [](Node* obj, const std::string& name) -> Node* {
            for (const Field& f : obj->Fields) {
                if (f.JSONName == name) return f.Node;
            }
            return nullptr;
        };
        for (const Field& f : a->Fields) {
            Node* other = find(b, f.JSONName);
            out->Fields.push_back({f.JSONName, other ? merge(f.Node, other) : withNullable(f.Node)});
        }
        for (const Field& f : b->Fields) {
            if (!find(a, f.JSONName)) out->Fields.push_back({f.JSONName, withNullable(f.Node)});
        }
        return out;
    }

    Node* merge(Node* a, Node* b) {
        if (!a) return b;
        if (!b) return a;
        const bool either = a->Nullable || b->Nullable;
        if (a->Kind == KindNull && b->Kind == KindNull) return arena.make(KindNull, true);
        if (a->Kind == KindNull) return withNullable(b);
        if (b->Kind == KindNull) return withNullable(a);
        if (a->Kind == KindObject && b->Kind == KindObject) {
            Node* out = mergeObjects(a, b);
            out->Nullable = either;
            return out;
        }
        if (a->Kind == KindArray && b->Kind == KindArray) {
            Node* out = arena.make(KindArray, either);
            out->Element = merge(a->Element, b->Element);
            return out;
        }
        if (a->Kind == b->Kind) return arena.make(a->Kind, either);
        auto numeric = [](Kind k) { return k == KindInteger || k == KindFloat; };
        if (numeric(a->Kind) && numeric(b->Kind)) return arena.make(KindFloat, either);
        return arena.make(KindAny, either);
    }

    Node* inferValue(uint32_t index) {
        const DecodedValue& v = doc.values[index];
        switch (v.type) {
            case DecodedValue::Null:
                return arena.make(KindNull, true);
            case DecodedValue::Bool:
                return arena.make(KindBool);
            case DecodedValue::Number:
                return arena.make(v.text.find_first_of(".eE") == std::string::npos ? KindInteger : KindFloat);
            case DecodedValue::String:
                return arena.make(KindString);
            case DecodedValue::Array: {
                Node* acc = nullptr;
                for (uint32_t item : v.items) acc = merge(acc, inferValue(item));
                Node* out = arena.make(KindArray);
                out->Element = acc ? acc : arena.make(KindAny);
                return out;
            }
            case DecodedValue::Object: {
                Node* out = arena.make(KindObject);
                for (size_t i = 0; i < v.keys.size(); ++i) out->Fields.push_back({v.keys[i], inferValue(v.items[i])});
                return out;
            }
        }
        return arena.make(KindAny);
    }
};

bool blank(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        auto r = unicode::decode(s, i);
        if (!unicode::isWhiteSpace(r.cp)) return false;
        i += r.length;
    }
    return true;
}

}  // namespace

Result<Schema> referenceInfer(std::string_view sample) {
    if (blank(sample)) return Error("JSON input is empty");
    Result<DecodedDocument> doc = decodeJSON(sample);
    if (!doc) return doc.error();
    Schema schema;
    schema.arena = std::make_shared<NodeArena>();
    Literal literal{*schema.arena, doc.value()};
    Node* root = literal.inferValue(doc->root);
    if (root->Kind == KindArray) {
        if (!root->Element || root->Element->Kind != KindObject) {
            return Error("root JSON array must contain objects to generate models from");
        }
    } else if (root->Kind != KindObject) {
        return Error("root JSON value must be an object or an array of objects");
    }
    schema.Root = root;
    return schema;
}

std::string describe(const Node* n) {
    if (!n) return "<absent>";
    std::string out;
    switch (n->Kind) {
        case KindNull: out = "null"; break;
        case KindBool: out = "bool"; break;
        case KindInteger: out = "int"; break;
        case KindFloat: out = "float"; break;
        case KindString: out = "string"; break;
        case KindAny: out = "any"; break;
        case KindArray: out = "[" + describe(n->Element) + "]"; break;
        case KindObject:
            out = "{";
            for (size_t i = 0; i < n->Fields.size(); ++i) {
                out += (i ? "," : "") + n->Fields[i].JSONName + ":" + describe(n->Fields[i].Node);
            }
            out += "}";
            break;
    }
    return n->Nullable ? out + "?" : out;
}

}  // namespace tarnwick::testing
