#include "schema/merge.h"

#include <utility>

namespace tarnwick::schema {

namespace {
// Below this many members a linear scan beats hashing.
constexpr size_t kIndexThreshold = 16;
}  // namespace

int64_t findField(FoldNode* obj, std::string_view name) {
    const auto& fields = obj->fields;
    if (obj->index) {
        auto it = obj->index->find(name);
        return it == obj->index->end() ? -1 : static_cast<int64_t>(it->second);
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name == name) return static_cast<int64_t>(i);
    }
    return -1;
}

uint32_t addField(FoldTree& tree, FoldNode* obj, std::string_view name, uint64_t stamp, bool required) {
    const auto idx = static_cast<uint32_t>(obj->fields.size());
    FoldField& f = obj->fields.emplace_back();
    f.name = tree.keepName(name);
    f.stamp = stamp;
    f.required = required;
    if (required) obj->required.push_back(idx);
    if (obj->index) {
        obj->index->emplace(f.name, idx);
    } else if (obj->fields.size() > kIndexThreshold) {
        obj->index = std::make_unique<std::unordered_map<std::string_view, uint32_t>>();
        obj->index->reserve(obj->fields.size() * 2);
        for (uint32_t i = 0; i < obj->fields.size(); ++i) obj->index->emplace(obj->fields[i].name, i);
    }
    return idx;
}

void markMissingNullable(FoldNode* obj, uint64_t stamp, uint32_t requiredSeen) {
    if (requiredSeen == obj->required.size()) return;
    size_t kept = 0;
    for (uint32_t idx : obj->required) {
        FoldField& f = obj->fields[idx];
        if (f.stamp == stamp) {
            obj->required[kept++] = idx;
        } else {
            f.required = false;
            f.node->nullable = true;
        }
    }
    obj->required.resize(kept);
}

Node* exportTree(const FoldNode* root, NodeArena& arena) {
    Node* out = arena.make(root->kind, root->nullable);
    std::vector<std::pair<const FoldNode*, Node*>> todo{{root, out}};
    while (!todo.empty()) {
        auto [from, to] = todo.back();
        todo.pop_back();
        if (from->kind == KindObject) {
            to->Fields.reserve(from->fields.size());
            for (const FoldField& f : from->fields) {
                Node* child = arena.make(f.node->kind, f.node->nullable);
                to->Fields.push_back(Field{std::string(f.name), child});
                todo.emplace_back(f.node, child);
            }
        } else if (from->kind == KindArray) {
            to->Element = arena.make(from->element->kind, from->element->nullable);
            todo.emplace_back(from->element, to->Element);
        }
    }
    return out;
}

}  // namespace tarnwick::schema
