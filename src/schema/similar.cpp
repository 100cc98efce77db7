#include "schema/similar.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "schema/identifier.h"

namespace tarnwick::schema {
namespace {

// At most this many groups of one role are compared with a type, so that a
// role with very many different shapes stays linear.
constexpr size_t kCandidatesPerRole = 8;
// Rounds of leaving out the types of a cycle before giving up.
constexpr int kRounds = 3;

// A member's type as merging sees it: one level per array (-1) or map (-2),
// then the leaf's kind, and for an object the number of its group.
using Shape = std::vector<int64_t>;
constexpr int64_t kArrayLevel = -1;
constexpr int64_t kMapLevel = -2;
// A leaf that carries more than its kind (a union's alternatives, an enum's
// values), followed by the leaf's own number: two such leaves join only when
// they are the same node, so merging never drops what one of them carried.
constexpr int64_t kOwnLeaf = -3;
// A string of a date's form, as kFormattedString plus the form: strings of
// one form join as strings do.
constexpr int64_t kFormattedString = 100;

bool carriesMore(const Node* n) { return n->Kind == KindUnion || !n->EnumValues.empty(); }

struct Group {
    std::vector<Node*> types;  // declaration order
    std::vector<std::string_view> names;  // members, first-seen order
    std::unordered_map<std::string_view, size_t> index;
    std::vector<Shape> shapes;
    bool closed = false;     // takes no other type
    bool exactOnly = false;  // takes only types of the same members and kinds
};

// The name naming proposes for each object node, walked as naming walks.
std::unordered_map<const Node*, std::string> proposals(Node* root, std::string_view rootName) {
    std::unordered_map<const Node*, std::string> out;
    std::vector<std::pair<Node*, std::string>> todo;
    if (root->Kind == KindMap) {
        todo.emplace_back(root->Element, "Entry");
    } else {
        todo.emplace_back(root, std::string(rootName));
    }
    while (!todo.empty()) {
        auto [n, name] = std::move(todo.back());
        todo.pop_back();
        if (n == nullptr) continue;
        if (n->Kind == KindObject) {
            // A union's object alternative is met again as its array
            // alternative's element; it keeps the role it had first.
            if (!out.emplace(n, name).second) continue;
            for (const Field& f : n->Fields) {
                const Kind k = f.Node->Kind;
                if (k == KindObject || k == KindArray || k == KindMap || k == KindUnion) {
                    todo.emplace_back(f.Node, PascalCase(f.JSONName));
                }
            }
        } else if (n->Kind == KindArray || n->Kind == KindMap) {
            todo.emplace_back(n->Element, singularize(name));
        } else if (n->Kind == KindUnion) {
            // Every alternative stands for the member itself.
            for (size_t i = n->Alternatives.size(); i-- > 0;) todo.emplace_back(n->Alternatives[i], name);
        }
    }
    return out;
}

Shape shapeOf(const Node* n, const std::unordered_map<const Node*, size_t>& groupOf) {
    Shape s;
    while (n != nullptr && (n->Kind == KindArray || (n->Kind == KindMap && n->Element != nullptr))) {
        s.push_back(n->Kind == KindArray ? kArrayLevel : kMapLevel);
        n = n->Element;
    }
    if (n == nullptr) {
        s.push_back(KindAny);
        return s;
    }
    if (carriesMore(n)) {
        s.push_back(kOwnLeaf);
        s.push_back(static_cast<int64_t>(reinterpret_cast<uintptr_t>(n) >> 1));
        return s;
    }
    if (n->Kind == KindString && n->Format != StringFormat::None) {
        s.push_back(kFormattedString + static_cast<int64_t>(n->Format));
        return s;
    }
    s.push_back(n->Kind);  // KindMap here is an open map
    if (n->Kind == KindObject) s.push_back(static_cast<int64_t>(groupOf.at(n)));
    return s;
}

// The shape that holds both, or nothing when only any could (a string and a
// number, two different object types, an array and an object): merging never
// makes any where neither side had it.
std::optional<Shape> joinShapes(const Shape& a, const Shape& b) {
    Shape out;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int64_t x = a[i];
        const int64_t y = b[i];
        if (x == KindNull || y == KindNull) {
            const Shape& rest = x == KindNull ? b : a;
            out.insert(out.end(), rest.begin() + static_cast<std::ptrdiff_t>(i), rest.end());
            return out;
        }
        if (x == KindAny || y == KindAny) {
            out.push_back(KindAny);
            return out;
        }
        if (x < 0 || y < 0) {
            if (x != y) return std::nullopt;
            out.push_back(x);
            continue;
        }
        if (x == y) {
            out.push_back(x);
            if (x == KindObject) {
                if (a[i + 1] != b[i + 1]) return std::nullopt;
                out.push_back(a[i + 1]);
            }
            return out;
        }
        if ((x == KindInteger && y == KindFloat) || (x == KindFloat && y == KindInteger)) {
            out.push_back(KindFloat);
            return out;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Member names with their shapes, in name order: equal for types with the
// same members and member kinds, whatever their order.
std::string exactKey(const Node* type, const std::vector<Shape>& shapes) {
    std::vector<size_t> order(type->Fields.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return type->Fields[a].JSONName < type->Fields[b].JSONName; });
    std::string key;
    for (size_t i : order) {
        key += std::to_string(type->Fields[i].JSONName.size());
        key += ':';
        key += type->Fields[i].JSONName;
        for (int64_t v : shapes[i]) {
            key += std::to_string(v);
            key += ',';
        }
        key += ';';
    }
    return key;
}

class Grouping {
public:
    Grouping(const std::vector<Node*>& types, const Node* top,
             const std::unordered_map<const Node*, std::string>& roleOf,
             const std::unordered_set<const Node*>& banned)
        : types_(types), top_(top), roleOf_(roleOf), banned_(banned) {}

    void run() {
        std::vector<Shape> shapes;
        for (Node* t : types_) {
            shapes.clear();
            for (const Field& f : t->Fields) shapes.push_back(shapeOf(f.Node, groupOf_));
            const bool alone = t == top_;
            // A type of a group that held itself still merges with its exact
            // twins, as identical shapes do.
            const bool exactOnly = banned_.contains(t);
            const std::string role = PascalCase(roleOf_.at(t));
            const std::string key = exactKey(t, shapes);
            std::optional<size_t> into;
            if (!alone) {
                if (auto it = exact_.find(key); it != exact_.end() && fits(groups_[it->second], t, shapes, true)) {
                    into = it->second;
                } else if (!exactOnly) {
                    into = similarAtRole(role, t, shapes);
                }
            }
            if (!into) {
                into = groups_.size();
                Group& fresh = groups_.emplace_back();
                fresh.closed = alone;
                fresh.exactOnly = exactOnly;
                if (!alone) byRole_[role].push_back(*into);
            }
            join(*into, t, shapes);
            if (!alone) exact_.try_emplace(key, *into);
        }
    }

    // True when some group reaches itself through its members' types.
    // Groups on a cycle survive both trimming of sources and of sinks; the
    // types of those groups that hold more than one type are added to banned.
    bool findCycles(std::unordered_set<const Node*>& banned) const {
        const size_t n = groups_.size();
        std::vector<std::vector<size_t>> out(n), in(n);
        for (size_t g = 0; g < n; ++g) {
            for (const Shape& s : groups_[g].shapes) {
                if (s.size() >= 2 && s[s.size() - 2] == KindObject) {
                    const auto to = static_cast<size_t>(s.back());
                    out[g].push_back(to);
                    in[to].push_back(g);
                }
            }
        }
        auto survivors = [n](const std::vector<std::vector<size_t>>& forward,
                             const std::vector<std::vector<size_t>>& backward) {
            std::vector<size_t> degree(n);
            std::vector<size_t> ready;
            for (size_t g = 0; g < n; ++g) {
                degree[g] = backward[g].size();
                if (degree[g] == 0) ready.push_back(g);
            }
            std::vector<bool> left(n, true);
            while (!ready.empty()) {
                const size_t g = ready.back();
                ready.pop_back();
                left[g] = false;
                for (size_t to : forward[g]) {
                    if (--degree[to] == 0) ready.push_back(to);
                }
            }
            return left;
        };
        const std::vector<bool> fromSources = survivors(out, in);
        const std::vector<bool> fromSinks = survivors(in, out);
        bool cycle = false;
        for (size_t g = 0; g < n; ++g) {
            if (!fromSources[g] || !fromSinks[g]) continue;
            cycle = true;
            if (groups_[g].types.size() > 1) banned.insert(groups_[g].types.begin(), groups_[g].types.end());
        }
        return cycle;
    }

    const std::vector<Group>& groups() const { return groups_; }

private:
    // Whether t's members can join the group's without any clash; with
    // exact, the names must be the same too (the caller checked that by key).
    static bool fits(const Group& g, const Node* t, const std::vector<Shape>& shapes, bool exact) {
        if (g.closed || (g.exactOnly && !exact)) return false;
        size_t common = 0;
        for (size_t i = 0; i < t->Fields.size(); ++i) {
            auto it = g.index.find(t->Fields[i].JSONName);
            if (it == g.index.end()) continue;
            ++common;
            if (!joinShapes(g.shapes[it->second], shapes[i])) return false;
        }
        if (exact) return true;
        const size_t all = t->Fields.size() + g.names.size() - common;
        return common > 0 && 10 * common >= kSimilarShareTenths * all;
    }

    std::optional<size_t> similarAtRole(const std::string& role, const Node* t, const std::vector<Shape>& shapes) {
        auto it = byRole_.find(role);
        if (it == byRole_.end()) return std::nullopt;
        const std::vector<size_t>& candidates = it->second;
        const size_t from = candidates.size() > kCandidatesPerRole ? candidates.size() - kCandidatesPerRole : 0;
        for (size_t i = from; i < candidates.size(); ++i) {
            if (fits(groups_[candidates[i]], t, shapes, false)) return candidates[i];
        }
        return std::nullopt;
    }

    void join(size_t into, Node* t, const std::vector<Shape>& shapes) {
        Group& g = groups_[into];
        g.types.push_back(t);
        groupOf_[t] = into;
        for (size_t i = 0; i < t->Fields.size(); ++i) {
            std::string_view name = t->Fields[i].JSONName;
            auto [it, fresh] = g.index.try_emplace(name, g.names.size());
            if (fresh) {
                g.names.push_back(name);
                g.shapes.push_back(shapes[i]);
            } else {
                g.shapes[it->second] = *joinShapes(g.shapes[it->second], shapes[i]);
            }
        }
    }

    const std::vector<Node*>& types_;
    const Node* top_;
    const std::unordered_map<const Node*, std::string>& roleOf_;
    const std::unordered_set<const Node*>& banned_;
    std::vector<Group> groups_;
    std::unordered_map<const Node*, size_t> groupOf_;
    std::unordered_map<std::string, size_t> exact_;
    std::unordered_map<std::string, std::vector<size_t>> byRole_;
};

// A fresh member node of the merged shape, nullable where any of the uses was
// (or, at the member itself, where some type lacked it).
Node* mergedUse(const std::vector<const Node*>& uses, bool missing, const Shape& shape,
                const std::vector<Node*>& declaredOf, NodeArena& arena) {
    Node* head = nullptr;
    Node** slot = &head;
    std::vector<const Node*> level = uses;
    std::vector<const Node*> next;
    for (size_t i = 0; i < shape.size(); ++i) {
        const int64_t s = shape[i];
        if (s == kOwnLeaf) {
            // One node stands at this place in every use: a copy of it, as
            // nullable as its uses.
            Node* n = arena.make(KindAny);
            *n = *level.front();
            n->Nullable = n->Nullable || (i == 0 && missing);
            *slot = n;
            break;
        }
        const Kind kind = s == kArrayLevel        ? KindArray
                          : s == kMapLevel        ? KindMap
                          : s >= kFormattedString ? KindString
                                                  : static_cast<Kind>(s);
        Node* n = arena.make(kind);
        if (s >= kFormattedString) n->Format = static_cast<StringFormat>(s - kFormattedString);
        n->Nullable = i == 0 && missing;
        n->SawNull = false;
        next.clear();
        for (const Node* u : level) {
            n->Nullable = n->Nullable || u->Nullable;
            n->SawNull = n->SawNull || u->SawNull;
            if ((u->Kind == KindArray || u->Kind == KindMap) && u->Element != nullptr) next.push_back(u->Element);
        }
        *slot = n;
        if (s < 0) {
            slot = &n->Element;
            level.swap(next);
            continue;
        }
        if (kind == KindObject) n->SameShapeAs = declaredOf[static_cast<size_t>(shape[i + 1])];
        break;
    }
    return head;
}

}  // namespace

bool mergeSimilarTypes(Node* root, std::string_view rootName, NodeArena& arena, RoleNames& roles) {
    if (root == nullptr) return false;
    std::vector<Node*> types;
    for (const Node* t : CollectTypes(root)) {
        if (t->Kind == KindObject) types.push_back(const_cast<Node*>(t));
    }
    // The root's own type keeps the root's name and stands alone.
    const Node* top = root->Kind == KindArray ? root->Element : root;
    const std::unordered_map<const Node*, std::string> roleOf = proposals(root, rootName);

    std::unordered_set<const Node*> banned;
    std::optional<Grouping> grouping;
    for (int round = 0;; ++round) {
        grouping.emplace(types, top, roleOf, banned);
        grouping->run();
        std::unordered_set<const Node*> more = banned;
        if (!grouping->findCycles(more)) break;
        if (round + 1 == kRounds || more.size() == banned.size()) return false;
        banned.swap(more);
    }

    const std::vector<Group>& groups = grouping->groups();
    std::vector<Node*> declaredOf;
    declaredOf.reserve(groups.size());
    for (const Group& g : groups) declaredOf.push_back(g.types.front());

    // All merged member lists are made before any is put in place: they read
    // the members the types had.
    std::vector<std::pair<Node*, std::vector<Field>>> merged;
    std::vector<std::vector<const Node*>> uses;
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        const Group& g = groups[gi];
        Node* declared = declaredOf[gi];
        // The commonest role names the group; a tie goes to the first.
        std::unordered_map<std::string, size_t> count;
        for (const Node* t : g.types) ++count[PascalCase(roleOf.at(t))];
        const Node* named = declared;
        size_t best = 0;
        for (const Node* t : g.types) {
            const size_t c = count[PascalCase(roleOf.at(t))];
            if (c > best) {
                best = c;
                named = t;
            }
        }
        roles.emplace(declared, roleOf.at(named));
        if (g.types.size() == 1) continue;
        uses.assign(g.names.size(), {});
        for (const Node* t : g.types) {
            for (const Field& f : t->Fields) uses[g.index.at(f.JSONName)].push_back(f.Node);
        }
        std::vector<Field> fields;
        fields.reserve(g.names.size());
        for (size_t i = 0; i < g.names.size(); ++i) {
            const bool missing = uses[i].size() < g.types.size();
            Node* member = mergedUse(uses[i], missing, g.shapes[i], declaredOf, arena);
            fields.push_back(Field{std::string(g.names[i]), member});
        }
        merged.emplace_back(declared, std::move(fields));
        for (size_t i = 1; i < g.types.size(); ++i) g.types[i]->SameShapeAs = declared;
    }
    for (auto& [declared, fields] : merged) declared->Fields = std::move(fields);
    return true;
}

}  // namespace tarnwick::schema
