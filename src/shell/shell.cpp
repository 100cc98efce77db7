#include <set>

#include "shell/backend.h"
#include "shell/page_assets.h"

namespace tarnwick::shell {
namespace {

// Operation names become JavaScript property names and message channel
// names, so they are kept to plain identifiers.
bool isPlainIdentifier(std::string_view name) {
    // An identifier cannot start with a digit, though later characters may be digits.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

Result<void> checkSettings(const Settings& settings) {
    if (!PageAssets(settings.Assets).hasIndex()) return Error::internal("the compiled-in page has no index.html");
    if (settings.Width <= 0 || settings.Height <= 0) return Error::internal("the window size must be positive");
    std::set<std::string_view> seen;
    for (const Operation& op : settings.Bound) {
        if (!isPlainIdentifier(op.Name)) return Error::internal("operation name is not an identifier: " + op.Name);
        if (!seen.insert(op.Name).second) return Error::internal("operation bound twice: " + op.Name);
        // One that cancels another runs none: the bridge answers it.
        if (!op.Call && op.Cancels.empty()) return Error::internal("operation has no handler: " + op.Name);
    }
    return {};
}

}  // namespace

Result<void> Run(const Settings& settings) {
    Result<void> checked = checkSettings(settings);
    if (!checked.ok()) return checked;
    return backend::run(settings);
}

}  // namespace tarnwick::shell
