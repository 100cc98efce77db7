/*
 * Shows the system's open and save dialogs and carries their answers back to the bridge task that
 * asked. Win32Context passes a task's call to the broker, whose ask posts showFileDialog to the
 * window's thread and waits until the request is settled, by the user's answer or by close. A
 * cancelled dialog is a successful empty string throughout, so callers can tell it from a failure.
 */
#include "shell/win32/file_dialogs.h"

#include <shobjidl.h>

#include <utility>

#include "common/wide_text.h"
#include "shell/file_filters.h"
#include "shell/win32/clipboard.h"
#include "shell/win32/com_handler.h"

namespace tarnwick::shell::win32 {
namespace {

// Keeps the code in hex, eight digits with leading zeros, the form in which HRESULTs are usually
// listed.
Error dialogError(HRESULT hr) {
    char code[16];
    snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(hr));
    return Error(std::string("the file dialog failed (") + code + ")");
}

}  // namespace

std::vector<std::pair<std::wstring, std::wstring>> dialogFileTypes(const std::vector<FileFilter>& filters) {
    std::vector<std::pair<std::wstring, std::wstring>> types;
    for (const FileFilter& filter : filters) {
        std::string joined;
        // Two patterns "*.cs" and "*.txt" become "*.cs;*.txt", the separator the dialog expects
        // within one file type.
        for (const std::string& pattern : FilterPatterns(filter)) joined += (joined.empty() ? "" : ";") + pattern;
        // A filter without patterns is dropped, so the result can be shorter than the filter list.
        if (!joined.empty()) types.emplace_back(Widen(filter.DisplayName), Widen(joined));
    }
    return types;
}

Result<std::string> showFileDialog(HWND owner, bool save, const DialogOptions& options) {
    ComPtr<IFileDialog> dialog;
    HRESULT hr = CoCreateInstance(save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                  save ? IID_IFileSaveDialog : IID_IFileOpenDialog,
                                  reinterpret_cast<void**>(dialog.put()));
    if (FAILED(hr)) return dialogError(hr);

    // The dialog's default options are read first and only added to, so those it starts with stay
    // in force.
    DWORD flags = 0;
    dialog->GetOptions(&flags);
    flags |= FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST;
    flags |= save ? FOS_OVERWRITEPROMPT : FOS_FILEMUSTEXIST;
    dialog->SetOptions(flags);
    dialog->SetTitle(Widen(options.Title).c_str());

    std::vector<std::pair<std::wstring, std::wstring>> types = dialogFileTypes(options.Filters);
    // The specs hold bare pointers into the strings of types, so types must be complete before
    // this loop and stay unchanged while specs is in use.
    std::vector<COMDLG_FILTERSPEC> specs;
    for (const auto& [name, patterns] : types) specs.push_back({name.c_str(), patterns.c_str()});
    if (!specs.empty()) {
        dialog->SetFileTypes(UINT(specs.size()), specs.data());
        dialog->SetFileTypeIndex(1);  // one-based: the first filter
    }
    if (!options.DefaultDirectory.empty()) {
        ComPtr<IShellItem> folder;
        // A folder that does not exist or cannot be parsed is no error: the dialog then opens
        // where it would by default.
        if (SUCCEEDED(SHCreateItemFromParsingName(Widen(options.DefaultDirectory).c_str(), nullptr, IID_IShellItem,
                                                  reinterpret_cast<void**>(folder.put())))) {
            dialog->SetFolder(folder.get());
        }
    }
    if (save && !options.DefaultFilename.empty()) dialog->SetFileName(Widen(options.DefaultFilename).c_str());
    // The dialog itself completes "Order" to "Order.cs" before it checks
    // whether the file exists, so replacing one is still confirmed.
    if (save && !options.DefaultExtension.empty()) dialog->SetDefaultExtension(Widen(options.DefaultExtension).c_str());

    hr = dialog->Show(owner);
    // Show reports the user's cancel as a failure code, so it has to be picked out before the
    // general check below.
    if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::string();
    if (FAILED(hr)) return dialogError(hr);
    ComPtr<IShellItem> chosen;
    if (FAILED(hr = dialog->GetResult(chosen.put()))) return dialogError(hr);
    CoString path;
    // Items without a file system path have no name of this kind. CoString frees the returned
    // string on every way out.
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, path.put()))) {
        return Error("the chosen file is not on a local disk");
    }
    return Narrow(path.get());
}

// The second argument makes the answer for requests ended by closing: the same empty string that
// showFileDialog gives for a cancel.
DialogBroker::DialogBroker(HWND owner, std::shared_ptr<UiQueue> ui)
    : owner_(owner),
      requests_(std::make_shared<Requests>(postingTo(std::move(ui)),
                                           [] { return Result<std::string>(std::string()); })) {}

Result<std::string> DialogBroker::ask(bool save, const DialogOptions& options) {
    // The window's thread would block here waiting for work that only it can run.
    if (onUiThread()) return Error("a file dialog cannot wait on the window's own thread");
    // Modal: the dialog runs its own message loop, so the page and the other
    // calls' answers go on while it is open. When the window closes meanwhile,
    // the request is answered already and the dialog's answer is dropped.
    return requests_->ask([owner = owner_, requests = requests_, save, options](Requests::Id id) {
        // Runs on the window's thread. The lambda holds its own reference to the requests, so
        // settling works even if the broker is gone by the time the dialog returns; id matches the
        // answer to the waiting task.
        requests->settle(id, showFileDialog(owner, save, options));
    });
}

void DialogBroker::close() { requests_->close(); }

void DialogBroker::setAfterDialog(std::function<void()> hook) { requests_->setAfterSettle(std::move(hook)); }

// The flag chooses the dialog: false opens, true saves.
Result<std::string> Win32Context::OpenFileDialog(const DialogOptions& options) { return broker_->ask(false, options); }

Result<std::string> Win32Context::SaveFileDialog(const DialogOptions& options) { return broker_->ask(true, options); }

Result<std::string> Win32Context::ReadClipboardText() { return readClipboardText(); }

}  // namespace tarnwick::shell::win32
