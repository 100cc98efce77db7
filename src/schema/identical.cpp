#include "schema/identical.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tarnwick::schema {
namespace {

// Everything a generator prints of one type: each container with its
// element's nullability, then the leaf's kind, nullability and the shape
// number of its object type. Returns the leaf when it is a union, whose
// alternatives the caller encodes next.
const Node* appendOneType(std::string& sig, const Node* n, const std::unordered_map<const Node*, size_t>& shapeOf) {
    sig += n->Nullable ? '?' : '!';
    while (n != nullptr && (n->Kind == KindArray || n->Kind == KindMap)) {
        sig += n->Kind == KindArray ? '[' : '{';
        n = n->Element;
        if (n != nullptr) sig += n->Nullable ? '?' : '!';
    }
    if (n == nullptr) {
        sig += 'a';
        return nullptr;
    }
    sig += static_cast<char>('0' + static_cast<int>(n->Kind));
    if (n->Kind == KindObject) {
        sig += std::to_string(shapeOf.at(n));
        sig += ';';
    }
    // Enums of different values are different types.
    for (const std::string& value : n->EnumValues) {
        sig += '=';
        sig += std::to_string(value.size());
        sig += ':';
        sig += value;
    }
    return n->Kind == KindUnion ? n : nullptr;
}

void appendMemberType(std::string& sig, const Node* n, const std::unordered_map<const Node*, size_t>& shapeOf) {
    const Node* u = appendOneType(sig, n, shapeOf);
    if (u == nullptr) return;
    // Unions may nest as deep as the sample: a stack of alternatives still to
    // encode, with nullptr closing a union.
    std::vector<const Node*> work;
    for (;;) {
        if (u != nullptr) {
            sig += '(';
            work.push_back(nullptr);
            work.insert(work.end(), u->Alternatives.rbegin(), u->Alternatives.rend());
        }
        if (work.empty()) return;
        const Node* next = work.back();
        work.pop_back();
        if (next == nullptr) {
            sig += ')';
            u = nullptr;
            continue;
        }
        u = appendOneType(sig, next, shapeOf);
    }
}

}  // namespace

void mergeIdenticalTypes(Node* root) {
    const TypeList types = CollectTypes(root);
    // Nested types come first in the list, so a type's members already have
    // their shape numbers when the type itself is reached.
    std::unordered_map<const Node*, size_t> shapeOf;
    std::unordered_map<std::string, size_t> shapes;
    std::vector<const Node*> kept;
    std::string sig;
    for (const Node* type : types) {
        // A root map is an alias under the root's name, never a repeat.
        if (type->Kind != KindObject) continue;
        sig.clear();
        for (const Field& f : type->Fields) {
            sig += std::to_string(f.JSONName.size());
            sig += ':';
            sig += f.JSONName;
            appendMemberType(sig, f.Node, shapeOf);
        }
        auto [it, fresh] = shapes.try_emplace(sig, kept.size());
        shapeOf.emplace(type, it->second);
        if (fresh) {
            kept.push_back(type);
            continue;
        }
        // The list holds nodes of the tree that Infer owns and still builds.
        // References keep their own node, and with it their own nullability;
        // they print the kept type's name, and the type list skips them.
        Node* repeat = const_cast<Node*>(type);
        repeat->Name = kept[it->second]->Name;
        repeat->SameShapeAs = kept[it->second];
    }
}

}  // namespace tarnwick::schema
