// Writes one benchmark sample to a file, for measuring whole programs on it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "samples.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: write_sample flat|nested MB FILE\n");
        return 2;
    }
    const std::string kind = argv[1];
    const size_t bytes = std::strtoul(argv[2], nullptr, 10) * 1000 * 1000;
    const std::string json =
        kind == "flat" ? tarnwick::bench::flatSample(bytes) : tarnwick::bench::nestedSample(bytes);
    std::ofstream(argv[3], std::ios::binary) << json;
    return 0;
}
