#include <unordered_set>
#include <utility>
#include <vector>

#include "schema/model.h"

namespace tarnwick::schema {

namespace {
// Arrays and maps hold their object, if any, at the end of a chain of elements.
const Node* throughArrays(const Node* n) {
    while (n != nullptr && (n->Kind == KindArray || n->Kind == KindMap)) n = n->Element;
    return n;
}
}  // namespace

TypeList CollectTypes(const Node* node) {
    TypeList out;
    std::unordered_set<const Node*> listed;
    // Post-order without recursion: each frame is an object and the index of
    // the next member to walk.
    std::vector<std::pair<const Node*, size_t>> stack;
    auto enterObject = [&](const Node* n) {
        // An enum holds nothing, so it is listed as soon as it is met.
        if (n != nullptr && !n->EnumValues.empty()) {
            if (listed.insert(n).second) out.push_back(n);
            return;
        }
        // A type of the same shape as another is listed as that one.
        while (n != nullptr && n->SameShapeAs != nullptr) n = n->SameShapeAs;
        if (n != nullptr && n->Kind == KindObject && listed.insert(n).second) stack.emplace_back(n, 0);
    };
    // The object types a union holds, through its array alternative and the
    // unions nested in it, in alternative order.
    std::vector<const Node*> found;
    std::vector<const Node*> alternatives;
    auto enter = [&](const Node* n) {
        n = throughArrays(n);
        if (n == nullptr || n->Kind != KindUnion) {
            enterObject(n);
            return;
        }
        found.clear();
        alternatives.assign(n->Alternatives.rbegin(), n->Alternatives.rend());
        while (!alternatives.empty()) {
            const Node* alternative = throughArrays(alternatives.back());
            alternatives.pop_back();
            if (alternative != nullptr && alternative->Kind == KindUnion) {
                alternatives.insert(alternatives.end(), alternative->Alternatives.rbegin(), alternative->Alternatives.rend());
            } else {
                found.push_back(alternative);
            }
        }
        // The stack lists its top first.
        for (size_t i = found.size(); i-- > 0;) enterObject(found[i]);
    };
    // A root map is declared under the root's name, after its values' types.
    const Node* rootMap = node != nullptr && node->Kind == KindMap ? node : nullptr;
    enter(node);
    while (!stack.empty()) {
        auto& [obj, next] = stack.back();
        if (next < obj->Fields.size()) {
            const Node* child = obj->Fields[next++].Node;
            enter(child);
        } else {
            out.push_back(obj);
            stack.pop_back();
        }
    }
    if (rootMap != nullptr) out.push_back(rootMap);
    return out;
}

}  // namespace tarnwick::schema
