#include "schema/names.h"

#include <utility>
#include <vector>

#include "schema/identifier.h"

namespace tarnwick::schema {

void typeNames::enter(std::string name, const Node* node) { owners_[std::move(name)] = node; }

typeNames reservedTypeNames() {
    typeNames table;
    for (const char* name : {"System", "List", "String", "Long", "Double", "Boolean", "Any", "Object", "Optional",
                             "ModelCount", "JsonPropertyName", "JsonPropertyNameAttribute", "Dataclass", "True",
                             "False", "None"}) {
        table.enter(name, nullptr);
    }
    return table;
}

void reserveMapTypeNames(typeNames& table) {
    for (const char* name : {"Map", "Record"}) table.enter(name, nullptr);
}

void reserveDateTypeNames(typeNames& table) {
    for (const char* name : {"DateTimeOffset", "DateOnly"}) table.enter(name, nullptr);
}

namespace {

// True when name is base followed by a suffix allocateName could have given
// it (decimal, no leading zero, at least 2).
bool isNumberedForm(std::string_view name, std::string_view base) {
    if (name.size() <= base.size() || name.substr(0, base.size()) != base) return false;
    std::string_view digits = name.substr(base.size());
    if (digits[0] == '0') return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    return digits.size() > 1 || digits[0] >= '2';
}

}  // namespace

namespace {

// Names the type n is declared by (itself, or the one it is the same shape
// as) by its role, and n after it. False when n's members need no walk: n is
// declared elsewhere, and that type was named, and walked, before.
bool nameByRole(Node*& n, const std::unordered_map<const Node*, std::string>& roles, typeNames& table) {
    Node* declared = n;
    while (declared->SameShapeAs != nullptr) declared = const_cast<Node*>(declared->SameShapeAs);
    const bool first = declared->Name.empty();
    auto role = roles.find(declared);
    const std::string base = PascalCase(role != roles.end() ? std::string_view(role->second) : std::string_view());
    declared->Name = allocateName(table, base, declared);
    n->Name = declared->Name;
    if (declared == n) return true;
    n = declared;
    return first;
}

}  // namespace

std::string allocateName(typeNames& table, std::string_view proposed, const Node* node) {
    std::string base = proposed.empty() ? std::string("Model") : std::string(proposed);
    // try_emplace both finds and enters, so a free name costs one hash probe.
    auto takes = [&](const std::string& name) {
        auto [it, entered] = table.owners_.try_emplace(name, node);
        return entered || (node != nullptr && it->second == node);
    };
    if (takes(base)) return base;
    // A node named before under this base keeps its name: every candidate
    // below it was taken when it was given, and names are never freed.
    if (node != nullptr && !node->Name.empty() && isNumberedForm(node->Name, base)) {
        auto it = table.owners_.find(node->Name);
        if (it != table.owners_.end() && it->second == node) return node->Name;
    }
    uint64_t& next = table.nextSuffix_.try_emplace(base, 2).first->second;
    for (;; ++next) {
        std::string candidate = base + itoa(next);
        if (takes(candidate)) {
            ++next;
            return candidate;
        }
    }
}

bool assignNames(Node* node, std::string_view proposed, typeNames& table,
                 const std::unordered_map<const Node*, std::string>* roles, const CancelFlag* cancel) {
    // Depth first, a parent before its children and members in order, with an
    // explicit stack so that nesting depth costs memory, not call stack.
    std::vector<std::pair<Node*, std::string>> todo;
    if (node != nullptr && node->Kind == KindMap) {
        // A root map is declared under the root's name; its values are the
        // entries of a catalogue or a message file.
        node->Name = allocateName(table, PascalCase(proposed), node);
        todo.emplace_back(node->Element, "Entry");
    } else {
        todo.emplace_back(node, std::string(proposed));
    }
    // Often enough that a cancelled walk of a million types stops at once.
    constexpr uint32_t kNodesPerPoll = 4096;
    for (uint32_t sincePoll = 0; !todo.empty(); ++sincePoll) {
        if (sincePoll == kNodesPerPoll) {
            if (isCancelled(cancel)) return false;
            sincePoll = 0;
        }
        auto [n, name] = std::move(todo.back());
        todo.pop_back();
        if (n == nullptr) continue;
        if (n->Kind == KindObject) {
            // A type met again (a union's object alternative is also the
            // element of its array alternative) keeps the name it got first,
            // and its members were walked then.
            if (n->SameShapeAs == nullptr && !n->Name.empty()) continue;
            if (roles != nullptr && !nameByRole(n, *roles, table)) continue;
            if (roles == nullptr) n->Name = allocateName(table, PascalCase(name), n);
            for (size_t i = n->Fields.size(); i-- > 0;) {
                Node* child = n->Fields[i].Node;
                if (child->Kind == KindObject || child->Kind == KindArray || child->Kind == KindMap ||
                    child->Kind == KindUnion || !child->EnumValues.empty()) {
                    todo.emplace_back(child, PascalCase(n->Fields[i].JSONName));
                }
            }
        } else if (!n->EnumValues.empty()) {
            // An enum is a declared type too, named like an object would be.
            n->Name = allocateName(table, PascalCase(name), n);
        } else if (n->Kind == KindArray || n->Kind == KindMap) {
            // A map's values are named like an array's elements: one of many.
            todo.emplace_back(n->Element, singularize(name));
        } else if (n->Kind == KindUnion) {
            // Every alternative stands for the member itself; the first is
            // named first.
            for (size_t i = n->Alternatives.size(); i-- > 0;) todo.emplace_back(n->Alternatives[i], name);
        }
    }
    return true;
}

}  // namespace tarnwick::schema
