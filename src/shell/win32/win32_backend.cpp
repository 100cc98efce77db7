#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "shell/backend.h"
#include "shell/win32/runtime_check.h"
#include "shell/win32/shell_window.h"
#include "shell/win32/single_instance.h"

namespace tarnwick::shell::backend {
namespace {

class ComApartment {
public:
    ComApartment() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (initialised_) CoUninitialize();
    }

private:
    bool initialised_;
};

}  // namespace

Result<void> run(const Settings& settings) {
    // The program's window runs already: it takes the files and comes to
    // the front.
    if (!settings.ApplicationId.empty() && win32::forwardToRunningWindow(settings.Files)) return {};
    // The web view and the file dialogs both need a single-threaded apartment.
    ComApartment apartment;
    Result<HMODULE> loader = win32::loadWebViewLoader();
    std::string version = win32::installedRuntimeVersion(loader.ok() ? loader.value() : nullptr);
    if (!RuntimeVersionAtLeast(version, WindowsMinimumRuntimeVersion)) {
        return win32::promptForRuntime(settings.Windows.Messages);
    }
    // From here on every failure is shown as well as answered: the user
    // started a program without a console, and would see it vanish.
    const RuntimeMessages& messages = settings.Windows.Messages;
    if (!loader.ok()) return win32::reportFailure(messages, loader.error());

    Result<std::unique_ptr<win32::ShellWindow>> window = win32::ShellWindow::open(settings, loader.value());
    if (!window.ok()) return win32::reportFailure(messages, window.error());
    window.value()->openFiles(win32::absolutePaths(settings.Files));
    while (!window.value()->closed()) {
        MSG message;
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    Result<void> finished = window.value()->finish();
    if (window.value()->leftCallsRunning()) {
        // The call still uses the App, which the entry point destroys on
        // return: the process ends here, as the user asked, without it.
        if (!finished.ok()) static_cast<void>(win32::reportFailure(messages, finished.error()));
        std::fflush(nullptr);
        std::_Exit(finished.ok() ? 0 : 1);
    }
    if (!finished.ok()) return win32::reportFailure(messages, finished.error());
    return finished;
}

}  // namespace tarnwick::shell::backend
