// Arrays of arrays (and, with map detection, maps of arrays and so on) are
// written by the generators as one flat walk instead of a recursive one: a
// sample may nest containers far deeper than the stack allows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "schema/model.h"

namespace tarnwick::generator {

struct ArrayNesting {
    // The array and map nodes from the outermost in; containers[i + 1] is
    // the element of containers[i]. Empty when the node is neither.
    std::vector<const schema::Node*> containers;
    // The innermost element that is not a container; nullptr for an open
    // map, whose values nothing is known of, and for an array built without
    // an element, which the generators print like KindAny.
    const schema::Node* leaf = nullptr;

    // The element of containers[i]: the next container, or the leaf.
    const schema::Node* elementOf(size_t i) const {
        return i + 1 < containers.size() ? containers[i + 1] : leaf;
    }
    bool isMap(size_t i) const { return containers[i]->Kind == schema::KindMap; }
    // The innermost container is an open map: each language prints its own
    // type of unknown values.
    bool endsInOpenMap() const { return leaf == nullptr && !containers.empty() && isMap(containers.size() - 1); }
};

inline ArrayNesting unwrapArrays(const schema::Node* node) {
    ArrayNesting nesting;
    while (node != nullptr && (node->Kind == schema::KindArray || node->Kind == schema::KindMap)) {
        nesting.containers.push_back(node);
        node = node->Element;
    }
    nesting.leaf = node;
    return nesting;
}

// The kind a type text is chosen by; a missing element reads as KindAny.
inline schema::Kind kindOf(const schema::Node* node) {
    return node != nullptr ? node->Kind : schema::KindAny;
}

inline bool isNullable(const schema::Node* node) { return node != nullptr && node->Nullable; }

// True when the node prints as the language's "anything" type, which admits
// null by itself.
inline bool printsAsAny(const schema::Node* node) {
    const schema::Kind kind = kindOf(node);
    return kind == schema::KindAny || kind == schema::KindNull;
}

// "List<" per array level and mapOpen ("Dictionary<string, ") per map level
// around the leaf's text, each element's own "?" kept at every depth:
// List<List<long?>?>. C# and Kotlin spell their lists alike.
inline std::string genericListType(const ArrayNesting& nesting, std::string_view leafText,
                                   std::string_view mapOpen) {
    std::string text;
    text.reserve(leafText.size() + 6 * nesting.containers.size());
    for (size_t i = 0; i < nesting.containers.size(); ++i) {
        text += nesting.isMap(i) ? mapOpen : std::string_view("List<");
    }
    text += leafText;
    for (size_t i = nesting.containers.size(); i-- > 0;) {
        if (isNullable(nesting.elementOf(i))) {
            text += '?';
        }
        text += '>';
    }
    return text;
}

}  // namespace tarnwick::generator
