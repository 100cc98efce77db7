#include "schema/merge.h"

#include <unordered_set>
#include <utility>

#include "schema/map_detection.h"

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
        if (sameName(fields[i].name, name)) return static_cast<int64_t>(i);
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

void mergeFolded(FoldTree& tree, FoldNode** slot, FoldNode* b) {
    std::vector<std::pair<FoldNode**, FoldNode*>> todo{{slot, b}};
    std::vector<uint32_t> matched;
    while (!todo.empty()) {
        auto [at, from] = todo.back();
        todo.pop_back();
        FoldNode* a = *at;
        if (from == nullptr) continue;
        if (a == nullptr) {
            *at = from;
            continue;
        }
        if (from->kind == KindNull) {
            a->nullable = true;
            a->sawNull = true;
            continue;
        }
        if (a->kind == KindNull) {
            from->nullable = true;
            from->sawNull = true;
            *at = from;
            continue;
        }
        a->nullable = a->nullable || from->nullable;
        a->sawNull = a->sawNull || from->sawNull;
        if (a->kind == KindObject && from->kind == KindObject) {
            // One more visit of a: from's members are what it saw.
            const uint64_t stamp = tree.nextStamp();
            uint32_t requiredSeen = 0;
            matched.clear();
            for (FoldField& field : from->fields) {
                const int64_t idx = findField(a, field.name);
                if (idx < 0) {
                    const uint32_t added = addField(tree, a, field.name, stamp, /*required=*/false);
                    field.node->nullable = true;
                    a->fields[added].node = field.node;
                    continue;
                }
                FoldField& mine = a->fields[static_cast<size_t>(idx)];
                // A member from lacked in one of its own visits was missing here too.
                if (field.required) {
                    mine.stamp = stamp;
                    if (mine.required) ++requiredSeen;
                }
                matched.push_back(static_cast<uint32_t>(idx));
                matched.push_back(static_cast<uint32_t>(&field - from->fields.data()));
            }
            markMissingNullable(a, stamp, requiredSeen);
            // a's member list no longer grows, so pointers into it hold.
            for (size_t i = 0; i < matched.size(); i += 2) {
                todo.emplace_back(&a->fields[matched[i]].node, from->fields[matched[i + 1]].node);
            }
        } else if (a->kind == KindArray && from->kind == KindArray) {
            todo.emplace_back(&a->element, from->element);
        } else if (a->kind == from->kind) {
            if (a->kind == KindAny) a->clash = FoldTree::kindsOf(a) | FoldTree::kindsOf(from);
            if (a->format != from->format) a->format = StringFormat::None;
        } else if ((a->kind == KindInteger && from->kind == KindFloat) ||
                   (a->kind == KindFloat && from->kind == KindInteger)) {
            a->kind = KindFloat;
        } else {
            FoldTree::becomeAny(a, FoldTree::kindsOf(from));
        }
    }
}

namespace {

MapEvidence evidenceOf(const FoldNode* obj) {
    MapEvidence e;
    e.keys.reserve(obj->fields.size());
    e.kinds.reserve(obj->fields.size());
    std::unordered_set<std::string_view> members;
    for (const FoldField& f : obj->fields) {
        e.keys.push_back(f.name);
        e.kinds.push_back(f.node->kind);
        e.presentEverywhere += f.required ? 1 : 0;
        if (f.node->kind == KindObject) {
            ++e.objectValues;
            e.memberSlots += f.node->fields.size();
            for (const FoldField& m : f.node->fields) members.insert(m.name);
        }
    }
    e.distinctMembers = members.size();
    return e;
}

// The merge of a map's values. A key that some visit lacked says nothing
// about its value, so only a null value makes the value nullable.
FoldNode* mergeMapValues(FoldTree& tree, FoldNode* obj) {
    FoldNode* value = nullptr;
    for (FoldField& f : obj->fields) {
        f.node->nullable = f.node->sawNull;
        mergeFolded(tree, &value, f.node);
    }
    obj->fields.clear();
    return value;
}

// The public node of a folded one, without members or element yet.
Node* exportedNode(NodeArena& arena, const FoldNode* from) {
    Node* n = arena.make(from->kind, from->nullable);
    n->SawNull = from->sawNull;
    // A position that held dates and then clashed keeps a stale form.
    n->Format = from->kind == KindString ? from->format : StringFormat::None;
    n->Clash = from->clash;
    return n;
}

}  // namespace

Node* exportTree(FoldNode* root, NodeArena& arena, FoldTree& tree, bool detectMaps) {
    // A root array's element is the type a root array is declared by, so it
    // stays a declared type even when its keys are data or it has none.
    const FoldNode* rootElement = root->kind == KindArray ? root->element : nullptr;
    Node* out = exportedNode(arena, root);
    std::vector<std::pair<FoldNode*, Node*>> todo{{root, out}};
    while (!todo.empty()) {
        auto [from, to] = todo.back();
        todo.pop_back();
        if (from->kind == KindObject) {
            if (detectMaps && from != rootElement) {
                // {} wherever it was seen: an open map, of values nothing is
                // known of, rather than a type that could never hold any.
                if (from->fields.empty()) {
                    to->Kind = KindMap;
                    continue;
                }
                if (LooksLikeMap(evidenceOf(from))) {
                    FoldNode* value = mergeMapValues(tree, from);
                    to->Kind = KindMap;
                    to->Element = exportedNode(arena, value);
                    todo.emplace_back(value, to->Element);
                    continue;
                }
            }
            to->Fields.reserve(from->fields.size());
            for (const FoldField& f : from->fields) {
                Node* child = exportedNode(arena, f.node);
                to->Fields.push_back(Field{std::string(f.name), child});
                todo.emplace_back(f.node, child);
            }
        } else if (from->kind == KindArray) {
            // Without an element, the array was empty wherever it was seen.
            if (from->element == nullptr) {
                to->Element = arena.make(KindAny);
                continue;
            }
            to->Element = exportedNode(arena, from->element);
            todo.emplace_back(from->element, to->Element);
        }
    }
    return out;
}

}  // namespace tarnwick::schema
