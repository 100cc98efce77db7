// Models for the generator tests: inferred from a JSON sample (the real path)
// or put together node by node where a case needs a shape no sample gives.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "schema/model.h"

namespace tarnwick::generator::testing {

// The type list of a sample, kept alive together with its tree.
struct InferredModel {
    schema::Schema schema;
    schema::TypeList types;
};

inline InferredModel inferModel(std::string_view json, std::string_view rootName = "Root",
                                const schema::InferOptions& options = {}) {
    Result<schema::Schema> inferred = schema::Infer(json, rootName, options);
    if (!inferred.ok()) {
        ADD_FAILURE() << "inference failed: " << inferred.error().text();
        return {};
    }
    InferredModel model{std::move(inferred).value(), {}};
    model.types = schema::CollectTypes(model.schema.Root);
    return model;
}

// Builds nodes in an arena that outlives them.
class ModelBuilder {
public:
    schema::Node* scalar(schema::Kind kind, bool nullable = false) { return arena_.make(kind, nullable); }

    // The node held a null among its values, not only went missing.
    static schema::Node* sawNull(schema::Node* node) {
        node->Nullable = node->SawNull = true;
        return node;
    }

    schema::Node* array(schema::Node* element, bool nullable = false) {
        schema::Node* node = arena_.make(schema::KindArray, nullable);
        node->Element = element;
        return node;
    }

    // A value of nullptr makes an open map, of values nothing is known of.
    schema::Node* map(schema::Node* value, bool nullable = false) {
        schema::Node* node = arena_.make(schema::KindMap, nullable);
        node->Element = value;
        return node;
    }

    schema::Node* object(std::string name, std::initializer_list<std::pair<std::string, schema::Node*>> members,
                         bool nullable = false) {
        schema::Node* node = arena_.make(schema::KindObject, nullable);
        node->Name = std::move(name);
        for (const auto& [jsonName, member] : members) {
            node->Fields.push_back({jsonName, member});
        }
        return node;
    }

private:
    schema::NodeArena arena_;
};

}  // namespace tarnwick::generator::testing
