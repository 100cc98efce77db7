/*
 * Runs the system's open and save dialogs and turns their answers into UTF-8 paths. A bridge call
 * enters through the context, which passes it to the broker; the broker posts a request to the
 * window's thread and blocks the calling thread until that request is settled. On the window's
 * thread one function builds, shows and reads the dialog for all three kinds. A cancelled dialog
 * travels back as a success with no paths, and the single-path forms turn that into an empty
 * string, so an error always means that something failed.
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

Error dialogError(HRESULT hr) {
    // Ten characters and the NUL fit easily: access denied, for example, reads 0x80070005.
    char code[16];
    snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(hr));
    return Error::io(std::string("the file dialog failed (") + code + ")");
}

}  // namespace

// The result can be shorter than the filter list, because a filter that yields no patterns is left
// out. Positions in it therefore need not match positions in filters.
std::vector<std::pair<std::wstring, std::wstring>> dialogFileTypes(const std::vector<FileFilter>& filters) {
    std::vector<std::pair<std::wstring, std::wstring>> types;
    for (const FileFilter& filter : filters) {
        std::string joined;
        // The separator goes before every pattern but the first: "*.cs" and "*.txt" become
        // "*.cs;*.txt".
        for (const std::string& pattern : FilterPatterns(filter)) joined += (joined.empty() ? "" : ";") + pattern;
        if (!joined.empty()) types.emplace_back(Widen(filter.DisplayName), Widen(joined));
    }
    return types;
}

namespace {

// Items such as those in virtual folders have no file system path; asking for one fails, and that
// failure becomes the error.
Result<std::string> pathOf(IShellItem* item) {
    CoString path;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, path.put()))) {
        return Error::io("the chosen file is not on a local disk");
    }
    return Narrow(path.get());
}

// The paths an open dialog that allowed several answered, in its order.
Result<std::vector<std::string>> pathsOf(IFileDialog* dialog) {
    // The list of results exists only on the open dialog's interface, so this must not be called
    // with a save dialog: the query would fail.
    ComPtr<IFileOpenDialog> open;
    HRESULT hr = dialog->QueryInterface(IID_IFileOpenDialog, reinterpret_cast<void**>(open.put()));
    if (FAILED(hr)) return dialogError(hr);
    ComPtr<IShellItemArray> items;
    if (FAILED(hr = open->GetResults(items.put()))) return dialogError(hr);
    DWORD count = 0;
    if (FAILED(hr = items->GetCount(&count))) return dialogError(hr);
    std::vector<std::string> paths;
    for (DWORD i = 0; i < count; ++i) {
        ComPtr<IShellItem> item;
        if (FAILED(hr = items->GetItemAt(i, item.put()))) return dialogError(hr);
        Result<std::string> path = pathOf(item.get());
        // One item without a path fails the whole answer; the paths gathered so far are dropped
        // rather than returned as a partial choice.
        if (!path.ok()) return path.error();
        paths.push_back(std::move(path.value()));
    }
    return paths;
}

}  // namespace

Result<std::string> showFileDialog(HWND owner, bool save, const DialogOptions& options) {
    Result<std::vector<std::string>> chosen = showFileDialog(owner, save ? DialogKind::Save : DialogKind::Open, options);
    if (!chosen.ok()) return chosen.error();
    return chosen->empty() ? std::string() : std::move(chosen->front());
}

// The calling thread must have COM initialised, and it stays in here until the user has answered.
Result<std::vector<std::string>> showFileDialog(HWND owner, DialogKind kind, const DialogOptions& options) {
    const bool save = kind == DialogKind::Save;
    ComPtr<IFileDialog> dialog;
    HRESULT hr = CoCreateInstance(save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                  save ? IID_IFileSaveDialog : IID_IFileOpenDialog,
                                  reinterpret_cast<void**>(dialog.put()));
    if (FAILED(hr)) return dialogError(hr);

    DWORD flags = 0;
    // The dialog starts with options of its own, so flags are added to those instead of replacing
    // them.
    dialog->GetOptions(&flags);
    flags |= FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST;
    // Saving may name a new file and asks before replacing one; opening accepts only a file that
    // exists.
    flags |= save ? FOS_OVERWRITEPROMPT : FOS_FILEMUSTEXIST;
    if (kind == DialogKind::OpenSeveral) flags |= FOS_ALLOWMULTISELECT;
    dialog->SetOptions(flags);
    dialog->SetTitle(Widen(options.Title).c_str());

    std::vector<std::pair<std::wstring, std::wstring>> types = dialogFileTypes(options.Filters);
    std::vector<COMDLG_FILTERSPEC> specs;
    // Each spec only points into the strings held by types, so types must stay alive and unchanged
    // while specs is used.
    for (const auto& [name, patterns] : types) specs.push_back({name.c_str(), patterns.c_str()});
    if (!specs.empty()) {
        dialog->SetFileTypes(UINT(specs.size()), specs.data());
        dialog->SetFileTypeIndex(1);  // one-based: the first filter
    }
    if (!options.DefaultDirectory.empty()) {
        // A folder that is missing or cannot be parsed is no error: the dialog then opens wherever
        // it would by default.
        ComPtr<IShellItem> folder;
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
    // Cancelling arrives as a failure code, so it has to be told apart before the general check
    // below.
    if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::vector<std::string>();
    if (FAILED(hr)) return dialogError(hr);
    // With several files chosen, the single-result call below would fail, so this kind reads the
    // list instead.
    if (kind == DialogKind::OpenSeveral) return pathsOf(dialog.get());
    ComPtr<IShellItem> chosen;
    if (FAILED(hr = dialog->GetResult(chosen.put()))) return dialogError(hr);
    Result<std::string> path = pathOf(chosen.get());
    if (!path.ok()) return path.error();
    return std::vector<std::string>{std::move(path.value())};
}

// The second argument makes the answer for requests that closing cancels: a success with no paths,
// the same as when the user presses Cancel.
DialogBroker::DialogBroker(HWND owner, std::shared_ptr<UiQueue> ui)
    : owner_(owner),
      requests_(std::make_shared<Requests>(postingTo(std::move(ui)),
                                           [] { return Result<std::vector<std::string>>(std::vector<std::string>()); })) {}

Result<std::vector<std::string>> DialogBroker::ask(DialogKind kind, const DialogOptions& options) {
    // The work that shows the dialog is posted to this very thread; blocking it here would keep
    // that work from ever running.
    if (onUiThread()) return Error::internal("a file dialog cannot wait on the window's own thread");
    // Modal: the dialog runs its own message loop, so the page and the other
    // calls' answers go on while it is open. When the window closes meanwhile,
    // the request is answered already and the dialog's answer is dropped.
    return requests_->ask([owner = owner_, requests = requests_, kind, options](Requests::Id id) {
        // The lambda holds its own copy of the options and a share in the requests, so it depends
        // on neither the broker nor the waiting caller's stack.
        requests->settle(id, showFileDialog(owner, kind, options));
    });
}

void DialogBroker::close() { requests_->close(); }

void DialogBroker::setAfterDialog(std::function<void()> hook) { requests_->setAfterSettle(std::move(hook)); }

// The bool and the scoped enum do not convert into each other, so true or false always selects
// this overload and a DialogKind the other.
Result<std::string> DialogBroker::ask(bool save, const DialogOptions& options) {
    Result<std::vector<std::string>> chosen = ask(save ? DialogKind::Save : DialogKind::Open, options);
    if (!chosen.ok()) return chosen.error();
    return chosen->empty() ? std::string() : std::move(chosen->front());
}

Result<std::string> Win32Context::OpenFileDialog(const DialogOptions& options) { return broker_->ask(false, options); }

Result<std::string> Win32Context::SaveFileDialog(const DialogOptions& options) { return broker_->ask(true, options); }

Result<std::vector<std::string>> Win32Context::OpenFilesDialog(const DialogOptions& options) {
    return broker_->ask(DialogKind::OpenSeveral, options);
}

// Needs no broker: the clipboard is read on the calling thread, which may wait briefly while
// another program holds it.
Result<std::string> Win32Context::ReadClipboardText() { return readClipboardText(); }

}  // namespace tarnwick::shell::win32
