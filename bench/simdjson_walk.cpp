// The yardstick as a whole program: loads a file and walks it once with
// simdjson On Demand, for timing against `tarnwick-cli validate` on the same
// file (process start, reading the file and all).
#include <cstdio>

#include "simdjson_walk.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: simdjson_walk FILE\n");
        return 2;
    }
    simdjson::padded_string json;
    if (simdjson::padded_string::load(argv[1]).get(json) != simdjson::SUCCESS) {
        std::fprintf(stderr, "simdjson_walk: cannot read %s\n", argv[1]);
        return 1;
    }
    simdjson::ondemand::parser parser;
    auto doc = parser.iterate(json);
    size_t count = 0;
    simdjson::ondemand::value root;
    if (doc.get_value().get(root) != simdjson::SUCCESS) return 1;
    tarnwick::bench::simdjsonWalk(root, count);
    std::printf("%zu\n", count);
    return 0;
}
