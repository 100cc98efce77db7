// Times a paste in another program of code copied in the real window: how
// long xclip and a GTK program take to receive it, and the longest time the
// window's main loop went without a turn meanwhile. A measurement to read,
// not a test: run it under xvfb-run.
//
//   page_copy_elsewhere_timing PASTE_TARGET [MEMBERS...]
// PASTE_TARGET is the page_paste_target program; each MEMBERS is the size of
// a flat sample (its C# code is about 80 bytes a member; the default sizes
// give 255 KB, 268 KB and 8.6 MB of code), one fresh window each.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "paste_elsewhere.h"
#include "window_environment.h"
#include "window_probe.h"

namespace {

using namespace tarnwick::page::testing;

void timeCopy(const std::string& reader, int members) {
    auto page = PageSession::open();
    if (!page) {
        std::printf("%d members: the page did not start\n", members);
        return;
    }
    tarnwick::app::testing::TempFolder folder;
    const std::string code = copyCodeOf(*page, folder, flatSample(members, "field"));
    if (code.empty()) {
        std::printf("%d members: copying did not finish\n", members);
        return;
    }
    for (const auto& command : pasteElsewhereCommands(reader)) {
        MainLoopGaps gaps;
        const auto start = std::chrono::steady_clock::now();
        const auto pasted = outputOf(command, 60);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%9zu bytes of code, %-17s %s in %7.0f ms, longest main-loop gap %4.0f ms\n", code.size(),
                    command.front() == reader ? "GTK reader:" : (command.front() + ":").c_str(),
                    !pasted ? "got nothing" : *pasted == code ? "whole" : "other text", ms, gaps.longestMs());
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: page_copy_elsewhere_timing PASTE_TARGET [MEMBERS...]\n");
        return 2;
    }
    WindowEnvironment environment;
    if (!environment.start()) return 1;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {3150, 3400, 108'000};
    for (int members : sizes) timeCopy(argv[1], members);
    return 0;
}
