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
    auto enter = [&](const Node* n) {
        n = throughArrays(n);
        // An enum holds nothing, so it is listed as soon as it is met.
        if (n != nullptr && !n->EnumValues.empty()) {
            if (listed.insert(n).second) out.push_back(n);
            return;
        }
        if (n != nullptr && n->Kind == KindObject && n->SameShapeAs == nullptr && listed.insert(n).second) stack.emplace_back(n, 0);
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
