#include "common/diagnostics.h"

#include <cstdio>
#include <utility>

namespace tarnwick {
namespace {

std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> routed;
    return routed;
}

}  // namespace

void Diagnose(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "tarnwick: %.*s\n", int(line.size()), line.data());
}

void RouteDiagnostics(std::function<void(std::string_view line)> routed) { sink() = std::move(routed); }

}  // namespace tarnwick
