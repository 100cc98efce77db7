// The yardstick's walk: a full simdjson On Demand pass that touches every key
// and value, decoding strings and numbers. Shared by infer_bench and the
// simdjson_walk program, so both measure the same work.
#pragma once

#include <simdjson.h>

#include <cstddef>

namespace tarnwick::bench {

// Recursive, unlike the program it is measured against: the samples it walks
// are a few levels deep.
inline void simdjsonWalk(simdjson::ondemand::value value, size_t& count) {
    using simdjson::ondemand::json_type;
    switch (value.type().value()) {
        case json_type::object:
            for (auto field : value.get_object()) {
                count += field.unescaped_key().value().size();
                simdjsonWalk(field.value().value(), count);
            }
            break;
        case json_type::array:
            for (auto element : value.get_array()) simdjsonWalk(element.value(), count);
            break;
        case json_type::number:
            count += static_cast<size_t>(value.get_double().value() != 0);
            break;
        case json_type::string:
            count += value.get_string().value().size();
            break;
        case json_type::boolean:
            count += value.get_bool().value();
            break;
        case json_type::null:
            count += value.is_null().value();
            break;
        default:
            break;
    }
}

}  // namespace tarnwick::bench
