// Arrays of arrays are written by the generators as one flat walk instead of a
// recursive one: a sample may nest arrays far deeper than the stack allows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "schema/model.h"

namespace tarnwick::generator {

struct ArrayNesting {
    // The array nodes from the outermost in; arrays[i + 1] is the element of
    // arrays[i]. Empty when the node is not an array.
    std::vector<const schema::Node*> arrays;
    // The innermost element that is not an array; nullptr only for an array
    // built without an element, which the generators print like KindAny.
    const schema::Node* leaf = nullptr;

    // The element of arrays[i]: the next array, or the leaf.
    const schema::Node* elementOf(size_t i) const {
        return i + 1 < arrays.size() ? arrays[i + 1] : leaf;
    }
};

inline ArrayNesting unwrapArrays(const schema::Node* node) {
    ArrayNesting nesting;
    while (node != nullptr && node->Kind == schema::KindArray) {
        nesting.arrays.push_back(node);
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

// "List<" per level around the leaf's text, each element's own "?" kept at
// every depth: List<List<long?>?>. C# and Kotlin spell their lists alike.
inline std::string genericListType(const ArrayNesting& nesting, std::string_view leafText) {
    std::string text;
    text.reserve(leafText.size() + 6 * nesting.arrays.size());
    for (size_t i = 0; i < nesting.arrays.size(); ++i) {
        text += "List<";
    }
    text += leafText;
    for (size_t i = nesting.arrays.size(); i-- > 0;) {
        if (isNullable(nesting.elementOf(i))) {
            text += '?';
        }
        text += '>';
    }
    return text;
}

}  // namespace tarnwick::generator
