#include "generator/annotations.h"

#include <vector>

#include "generator/array_nesting.h"

namespace tarnwick::generator {

schema::StringFormat leafFormat(const schema::Node* member) {
    const schema::Node* leaf = unwrapArrays(member).leaf;
    return leaf != nullptr && leaf->Kind == schema::KindString ? leaf->Format : schema::StringFormat::None;
}

std::string_view formatComment(schema::StringFormat format) {
    switch (format) {
        case schema::StringFormat::DateTime: return "ISO 8601 date-time";
        case schema::StringFormat::Date: return "ISO 8601 date";
        case schema::StringFormat::None: break;
    }
    return {};
}

std::string anyCause(const schema::Node* member) {
    const ArrayNesting nesting = unwrapArrays(member);
    if (nesting.endsInOpenMap()) return {};
    const schema::Node* leaf = nesting.leaf;
    if (leaf != nullptr && leaf->Kind == schema::KindNull) return "only null in the sample";
    if (leaf != nullptr && leaf->Kind != schema::KindAny) return {};
    const schema::KindSet clash = leaf != nullptr ? leaf->Clash : 0;
    // Kind order, so the text is the same whatever order the sample had.
    static constexpr std::pair<schema::Kind, std::string_view> named[] = {
        {schema::KindBool, "boolean"}, {schema::KindFloat, "number"}, {schema::KindString, "string"},
        {schema::KindObject, "object"}, {schema::KindArray, "array"},
    };
    std::vector<std::string_view> kinds;
    for (const auto& [kind, name] : named) {
        if (clash & schema::kindBit(kind)) kinds.push_back(name);
    }
    // A map value clashes as the object it was in the sample.
    if ((clash & schema::kindBit(schema::KindMap)) && !(clash & schema::kindBit(schema::KindObject))) {
        kinds.push_back("object");
    }
    if (kinds.empty()) return "empty in the sample";
    if (clash & schema::kindBit(schema::KindAny)) kinds.push_back("empty");
    std::string text;
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0) text += i + 1 == kinds.size() ? " or " : ", ";
        text += kinds[i];
    }
    return text;
}

}  // namespace tarnwick::generator
