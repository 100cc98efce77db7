#include "schema/merge.h"

#include <algorithm>
#include <cstring>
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
    std::memcpy(f.head, name.data(), std::min(name.size(), sizeof f.head));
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

// Packs the surviving indices to the front of the required list. With required {0, 2, 5} and
// member 2 lacking this stamp, 5 moves to second place and the list shrinks to {0, 5}.
// requiredSeen must count each stamped required member once, because equality with the list size
// skips the walk.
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

namespace {

using MergeWork = std::vector<std::pair<FoldNode**, FoldNode*>>;

// from's members merged into a's, as one more visit of a's object.
void mergeMembers(FoldTree& tree, FoldNode* a, FoldNode* from, MergeWork& todo, std::vector<uint32_t>& matched) {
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
}

// The object members of from become a's, which had none.
void takeMembers(FoldNode* a, FoldNode* from) {
    a->fields = std::move(from->fields);
    a->required = std::move(from->required);
    a->index = std::move(from->index);
}

// a, of another kind than from, becomes the union of both: the members of
// their object alternatives merge, and the elements of their array ones.
void joinAsUnion(FoldTree& tree, FoldNode* a, FoldNode* from, MergeWork& todo, std::vector<uint32_t>& matched) {
    const uint8_t mine = FoldTree::unionKindsOf(a);
    const uint8_t theirs = FoldTree::unionKindsOf(from);
    a->kind = KindUnion;
    a->kinds = mine | theirs;
    if ((theirs & unionBit(KindObject)) != 0) {
        if ((mine & unionBit(KindObject)) != 0) {
            mergeMembers(tree, a, from, todo, matched);
        } else {
            takeMembers(a, from);
        }
    }
    if ((theirs & unionBit(KindArray)) != 0) {
        if ((mine & unionBit(KindArray)) != 0) {
            todo.emplace_back(&a->element, from->element);
        } else {
            a->element = from->element;
        }
    }
}

// Two visits of one string position: a position only one of them tallied
// has lost count of its values and is ruled out.
void mergeTallies(FoldNode* a, const FoldNode* from) {
    if (!a->tally && !from->tally) return;
    if (!a->tally) a->tally = std::make_unique<EnumTally>();
    if (from->tally) {
        a->tally->absorb(*from->tally);
    } else {
        a->tally->ruleOut();
    }
}

}  // namespace

void mergeFolded(FoldTree& tree, FoldNode** slot, FoldNode* b) {
    MergeWork todo{{slot, b}};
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
            mergeMembers(tree, a, from, todo, matched);
        } else if (a->kind == KindArray && from->kind == KindArray) {
            todo.emplace_back(&a->element, from->element);
        } else if (a->kind == from->kind && a->kind != KindUnion) {
            if (a->kind == KindString) mergeTallies(a, from);
            if (a->kind == KindAny) a->clash = FoldTree::kindsOf(a) | FoldTree::kindsOf(from);
            if (a->format != from->format) a->format = StringFormat::None;
        } else if ((a->kind == KindInteger && from->kind == KindFloat) ||
                   (a->kind == KindFloat && from->kind == KindInteger)) {
            a->kind = KindFloat;
        } else if (tree.keepsUnions() && a->kind != KindAny && from->kind != KindAny) {
            joinAsUnion(tree, a, from, todo, matched);
        } else {
            FoldTree::becomeAny(a, FoldTree::kindsOf(from));
        }
    }
}

namespace {

// Values {a, b} and {a, c} give objectValues 2, memberSlots 4 and distinctMembers 3; LooksLikeMap
// compares 2*4 with 2*3 and counts them as overlapping.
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
        // This has to come before the merge, which ORs nullable into the shared value: one key
        // absent from one visit would otherwise make the whole map's value nullable.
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

// The object part of a union as an object node of its own, merged with the
// objects (or nulls) its array alternative ends in, which then are that very
// node: `Funding | Funding[]` declares one Funding.
FoldNode* unionObject(FoldTree& tree, FoldNode* u) {
    FoldNode* object = tree.make(KindObject, false);
    takeMembers(object, u);
    if ((u->kinds & unionBit(KindArray)) == 0) return object;
    FoldNode** leaf = &u->element;
    while (*leaf != nullptr && (*leaf)->kind == KindArray) leaf = &(*leaf)->element;
    if (*leaf != nullptr && ((*leaf)->kind == KindObject || (*leaf)->kind == KindNull)) {
        mergeFolded(tree, &object, *leaf);
        *leaf = object;
    }
    return object;
}

}  // namespace

Node* exportTree(FoldNode* root, NodeArena& arena, FoldTree& tree, bool detectMaps, bool detectEnums) {
    // A root array's element is the type a root array is declared by, so it
    // stays a declared type even when its keys are data or it has none.
    const FoldNode* rootElement = root->kind == KindArray ? root->element : nullptr;
    Node* out = exportedNode(arena, root);
    // Each position with the key of the member it belongs to: an array's
    // elements and a map's values belong to the array's or the map's member.
    struct Step {
        FoldNode* from;
        Node* to;
        std::string_view key;
    };
    std::vector<Step> todo{{root, out, {}}};
    // The object alternatives of unions, each exported once: an array
    // alternative may end in the same node. They stay declared types.
    std::unordered_map<const FoldNode*, Node*> unionObjects;
    while (!todo.empty()) {
        auto [from, to, key] = todo.back();
        todo.pop_back();
        if (from->kind == KindString) {
            // A date is a date whatever values it repeats: the two kinds of
            // string type never stand on one position.
            if (detectEnums && from->tally && from->format == StringFormat::None &&
                LooksLikeEnum(key, from->tally->values, from->tally->occurrences)) {
                to->EnumValues.reserve(from->tally->values.size());
                for (const EnumValueCount& v : from->tally->values) to->EnumValues.push_back(v.value);
            }
        } else if (from->kind == KindObject) {
            if (detectMaps && from != rootElement && (unionObjects.empty() || unionObjects.count(from) == 0)) {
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
                    todo.push_back({value, to->Element, key});
                    continue;
                }
            }
            to->Fields.reserve(from->fields.size());
            for (const FoldField& f : from->fields) {
                Node* child = exportedNode(arena, f.node);
                to->Fields.push_back(Field{std::string(f.name), child});
                todo.push_back({f.node, child, f.name});
            }
        } else if (from->kind == KindArray) {
            // Without an element, the array was empty wherever it was seen.
            if (from->element == nullptr) {
                to->Element = arena.make(KindAny);
                continue;
            }
            if (!unionObjects.empty()) {
                if (auto it = unionObjects.find(from->element); it != unionObjects.end()) {
                    to->Element = it->second;
                    continue;
                }
            }
            to->Element = exportedNode(arena, from->element);
            todo.push_back({from->element, to->Element, key});
        } else if (from->kind == KindUnion) {
            const uint8_t kinds = from->kinds;
            if ((kinds & unionBit(KindBool)) != 0) to->Alternatives.push_back(arena.make(KindBool));
            if ((kinds & (unionBit(KindInteger) | unionBit(KindFloat))) != 0) {
                to->Alternatives.push_back(arena.make((kinds & unionBit(KindFloat)) != 0 ? KindFloat : KindInteger));
            }
            if ((kinds & unionBit(KindString)) != 0) to->Alternatives.push_back(arena.make(KindString));
            if ((kinds & unionBit(KindObject)) != 0) {
                FoldNode* object = unionObject(tree, from);
                Node* alternative = exportedNode(arena, object);
                unionObjects.emplace(object, alternative);
                to->Alternatives.push_back(alternative);
                todo.push_back({object, alternative, key});
            }
            if ((kinds & unionBit(KindArray)) != 0) {
                FoldNode* array = tree.make(KindArray, false);
                array->element = from->element;
                Node* alternative = arena.make(KindArray);
                to->Alternatives.push_back(alternative);
                todo.push_back({array, alternative, key});
            }
        }
    }
    return out;
}

}  // namespace tarnwick::schema
