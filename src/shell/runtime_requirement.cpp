/*
 * Decides whether an installed runtime is new enough and words the prompt for when it is not.
 * Versions are split into numbers first, because comparing them as text would put "120" before
 * "94".
 */
#include "shell/runtime_requirement.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace tarnwick::shell {
namespace {

// The numbers of a version, or an empty list when it is not one.
std::vector<unsigned long> numbersOf(std::string_view version) {
    std::vector<unsigned long> numbers;
    while (!version.empty()) {
        size_t dot = version.find('.');
        std::string_view part = version.substr(0, dot);
        unsigned long n = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        // from_chars stops at the first character that is no digit, so the end check rejects
        // "12b"; ec catches a number too large for the type.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return {};
        numbers.push_back(n);
        if (dot == std::string_view::npos) break;
        version.remove_prefix(dot + 1);
        if (version.empty()) return {};  // "1.2."
    }
    return numbers;
}

}  // namespace

bool RuntimeVersionAtLeast(std::string_view installed, std::string_view minimum) {
    std::vector<unsigned long> have = numbersOf(installed);
    std::vector<unsigned long> need = numbersOf(minimum);
    bool anyNonZero = false;
    for (unsigned long n : have) anyNonZero = anyNonZero || n != 0;
    // Also catches the empty list numbersOf gives for a malformed version.
    if (!anyNonZero) return false;
    for (size_t i = 0; i < std::max(have.size(), need.size()); ++i) {
        unsigned long a = i < have.size() ? have[i] : 0;
        unsigned long b = i < need.size() ? need[i] : 0;
        if (a != b) return a > b;
    }
    return true;
}

RuntimePrompt RuntimeDownloadPrompt(const RuntimeMessages& messages) {
    return {messages.MissingRequirements, messages.DownloadPrompt + std::string(WindowsMinimumRuntimeVersion)};
}

}  // namespace tarnwick::shell
