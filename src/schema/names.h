// The naming pass: gives every object type of a model a unique name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/cancel.h"
#include "schema/model.h"

namespace tarnwick::schema {

// Names taken in one model, each with the node that holds it (nullptr for a
// reserved name, which no node may take).
class typeNames {
public:
    void enter(std::string name, const Node* node);

private:
    friend std::string allocateName(typeNames& table, std::string_view proposed, const Node* node);
    std::unordered_map<std::string, const Node*> owners_;
    // Per base, the first numeric suffix not yet known to be taken. Names are
    // never freed, so a run of same-named types costs one probe each.
    std::unordered_map<std::string, uint64_t> nextSuffix_;
};

typeNames reservedTypeNames();
// Adds the names that would hide a generated map type: Map, Record.
void reserveMapTypeNames(typeNames& table);
// With dates detected: the C# date types, which a class of that name would
// hide.
void reserveDateTypeNames(typeNames& table);
std::string allocateName(typeNames& table, std::string_view proposed, const Node* node);
// With roles (from mergeSimilarTypes), a type declared for others (their
// SameShapeAs) is named once, by the name roles proposes for it, and every
// reference carries that name. False when cancel was set before every type
// was named (some are then left unnamed).
bool assignNames(Node* node, std::string_view proposed, typeNames& table,
                 const std::unordered_map<const Node*, std::string>* roles = nullptr,
                 const CancelFlag* cancel = nullptr);

}  // namespace tarnwick::schema
