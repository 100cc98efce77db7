#include <windows.h>
// After windows.h: the list view's styles.
#include <commctrl.h>
// After windows.h.
#include <objbase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/bindings.h"
#include "shell/bridge_protocol.h"
#include "bare_window.h"
#include "common/wide_text.h"
#include "shell/win32/file_dialogs.h"
#include "shell/win32/runtime_check.h"
#include "shell/win32/shell_window.h"
#include "shell/win32/ui_queue.h"
#include "shell/win32/web_view.h"
#include "shell/win32/window_placement.h"
#include "window/window_settings.h"

namespace tarnwick::shell::win32 {
namespace {

struct PromptRecord {
    int asked = 0;
    RuntimePrompt prompt;
    std::vector<std::string> opened;
    std::vector<std::pair<std::string, std::string>> failures;  // caption, text
};

// Answers the prompt with the given button and keeps what was shown; the
// browser starts unless told otherwise.
void answerPrompts(PromptRecord& record, bool ok, bool browserStarts = true) {
    setRuntimePromptHooks({[&record, ok](const RuntimePrompt& prompt) {
                               ++record.asked;
                               record.prompt = prompt;
                               return ok;
                           },
                           [&record, browserStarts](std::string_view address) {
                               record.opened.emplace_back(address);
                               return browserStarts;
                           },
                           [&record](const std::string& caption, const std::string& text) {
                               record.failures.emplace_back(caption, text);
                           }});
}

// A runtime version in the current user's registry, as the runtime's
// installer writes it, for as long as the object lives: the program then
// goes past its runtime check and starts the loader.
class RegisteredRuntime {
public:
    RegisteredRuntime() {
        RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"pv", REG_SZ, L"120.0.2210.91", sizeof(L"120.0.2210.91"));
    }
    ~RegisteredRuntime() { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }

private:
    static constexpr wchar_t kKey[] =
        L"Software\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
};

// No web-view runtime exists here (Wine has none), so the program's own
// settings lead to the prompt, and the run fails whichever button is pressed.
// When the browser cannot be started, the user is told where to get the
// runtime instead.
TEST(RuntimeMissing, PromptsWithTheProgramsTextsAndOffersTheDownloadPage) {
    const std::string page = "https://developer.microsoft.com/en-us/microsoft-edge/webview2/";
    const struct {
        const char* name;
        bool ok;
        bool browserStarts;
        std::vector<std::string> opened;
        std::vector<std::pair<std::string, std::string>> failures;
    } cases[] = {
        {"OK", true, true, {page}, {}},  // the prompt was the message: no second box
        {"Cancel", false, true, {}, {}},
        {"OK without a browser", true, false, {page},
         {{"Error", "Tarnwick requires Microsoft Edge WebView2 Runtime. Install it from " + page +
                        " and restart the application."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PromptRecord record;
        answerPrompts(record, c.ok, c.browserStarts);
        app::App app = app::NewApp();
        Result<void> run = shell::Run(programSettings(app));
        ASSERT_FALSE(run.ok());
        EXPECT_EQ(run.error().text(), "The runtime failed to install correctly. Please try again.");
        EXPECT_EQ(record.asked, 1);
        EXPECT_EQ(record.prompt.Caption, "Missing Requirements");
        EXPECT_EQ(record.prompt.Text,
                  "Tarnwick requires Microsoft Edge WebView2 Runtime. Press OK to open Microsoft's official download "
                  "page, or Cancel to exit. Nothing will be installed automatically. Minimum version required: "
                  "94.0.992.31");
        EXPECT_EQ(record.opened, c.opened);
        EXPECT_EQ(record.failures, c.failures);
    }
}

// Past the runtime check, a web view that cannot start closes the window;
// the user sees why in a message box under the program's error caption.
TEST(RunFailure, IsShownUnderTheErrorCaption) {
    PromptRecord record;
    answerPrompts(record, false);
    RegisteredRuntime runtime;
    app::App app = app::NewApp();
    Result<void> run = shell::Run(programSettings(app));
    ASSERT_FALSE(run.ok());
    EXPECT_EQ(record.asked, 0);
    ASSERT_EQ(record.failures.size(), 1u);
    EXPECT_EQ(record.failures[0].first, "Error");
    EXPECT_EQ(record.failures[0].second, run.error().text());
    EXPECT_EQ(run.error().text().rfind("the web view could not start: ", 0), 0u) << run.error().text();
}

// What windres compiled into the built programs, read back as Windows reads
// it: the window program declares per-monitor DPI awareness and carries its
// icon; both carry long paths, the Windows 10 entry and the version.
TEST(ProgramResources, CarryTheManifestIconAndVersion) {
    struct Row {
        const wchar_t* variable;  // names the built program (a Unix path)
        bool window;
    };
    for (Row row : {Row{L"TARNWICK_PROGRAM", true}, Row{L"TARNWICK_CLI_PROGRAM", false}}) {
        wchar_t unixPath[1024];
        DWORD length = GetEnvironmentVariableW(row.variable, unixPath, 1024);
        ASSERT_GT(length, 0u) << Narrow(row.variable) << " is not set";
        std::wstring path = L"Z:" + std::wstring(unixPath, length);
        std::replace(path.begin(), path.end(), L'/', L'\\');
        SCOPED_TRACE(Narrow(path));

        HMODULE image = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(image, nullptr);
        HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
        ASSERT_NE(found, nullptr);
        std::string manifest(static_cast<const char*>(LockResource(LoadResource(image, found))),
                             SizeofResource(image, found));
        EXPECT_NE(manifest.find(">true</longPathAware>"), std::string::npos);
        EXPECT_NE(manifest.find("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"), std::string::npos);
        EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
        EXPECT_EQ(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>") != std::string::npos, row.window);
        EXPECT_EQ(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"") != std::string::npos,
                  row.window);
        // Every size of the icon, down to the title bar's.
        for (int side : {16, 32, 48, 256}) {
            HANDLE icon = LoadImageW(image, MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, 0);
            EXPECT_EQ(icon != nullptr, row.window) << side;
            if (icon != nullptr) DestroyIcon(static_cast<HICON>(icon));
        }
        FreeLibrary(image);

        DWORD ignored = 0;
        std::vector<char> version(GetFileVersionInfoSizeW(path.c_str(), &ignored));
        ASSERT_FALSE(version.empty());
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, DWORD(version.size()), version.data()));
        auto text = [&](const wchar_t* name) {
            wchar_t* value = nullptr;
            UINT size = 0;
            std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
            if (!VerQueryValueW(version.data(), key.c_str(), reinterpret_cast<void**>(&value), &size)) return std::string();
            return Narrow(value);
        };
        EXPECT_EQ(text(L"ProductVersion"), TARNWICK_VERSION);
        EXPECT_EQ(text(L"ProductName"), "Tarnwick");
        EXPECT_EQ(text(L"OriginalFilename"), row.window ? "tarnwick.exe" : "tarnwick-cli.exe");
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT size = 0;
        ASSERT_TRUE(VerQueryValueW(version.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
        EXPECT_EQ(std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) +
                      "." + std::to_string(HIWORD(fixed->dwFileVersionLS)),
                  TARNWICK_VERSION);
    }
}

TEST(RuntimeMissing, NoVersionIsFoundUnderWine) {
    EXPECT_EQ(installedRuntimeVersion(nullptr), "");
}

class BareWindow : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        Settings settings = programSettings(app);
        settings.OnStartup = [this](Context* ctx) { started = ctx; };
        auto opened = ShellWindow::open(settings, nullptr);
        ASSERT_TRUE(opened.ok()) << opened.error().text();
        window = std::move(opened.value());
    }
    void TearDown() override {
        if (window) {
            window->close();
            pump();
            EXPECT_TRUE(window->closed());
            EXPECT_TRUE(window->finish().ok());
        }
        CoUninitialize();
    }
    static void pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    app::App app = app::NewApp();
    Context* started = nullptr;
    std::unique_ptr<ShellWindow> window;
    const DWORD windowThread = GetCurrentThreadId();
};

TEST_F(BareWindow, HasTheTitleSizeAndMinimumSize) {
    HWND hwnd = window->handle();
    wchar_t title[64] = {};
    GetWindowTextW(hwnd, title, 64);
    EXPECT_EQ(Narrow(title), "Tarnwick");
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right - client.left, 1280);
    EXPECT_EQ(client.bottom - client.top, 820);
    EXPECT_TRUE(IsWindowVisible(hwnd));

    MINMAXINFO limits{};
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    SIZE minimum = outerSizeFor(860, 560, GetWindowLongW(hwnd, GWL_STYLE), GetDpiForWindow(hwnd));
    EXPECT_EQ(limits.ptMinTrackSize.x, minimum.cx);
    EXPECT_EQ(limits.ptMinTrackSize.y, minimum.cy);
    // The frame around an 860 x 560 client area, no smaller.
    RECT frame{0, 0, 860, 560};
    AdjustWindowRectEx(&frame, GetWindowLongW(hwnd, GWL_STYLE), FALSE, 0);
    EXPECT_EQ(minimum.cx, frame.right - frame.left);
    EXPECT_EQ(minimum.cy, frame.bottom - frame.top);
}

// Moved to a monitor of another scale, the window takes the rectangle the
// system suggests.
TEST_F(BareWindow, TakesTheSuggestedRectangleWhenTheDpiChanges) {
    HWND hwnd = window->handle();
    // Smaller than the screen, which bounds a window's size under Wine.
    RECT suggested{100, 80, 100 + 1300, 80 + 900};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    RECT now;
    GetWindowRect(hwnd, &now);
    EXPECT_TRUE(EqualRect(&now, &suggested)) << now.left << "," << now.top << "," << now.right << "," << now.bottom;
}

// The client area scales with the DPI; the frame is the system's for it.
TEST(WindowSizes, ScaleTheClientAreaWithTheDpi) {
    struct Row {
        UINT dpi;
        SIZE client;  // of 860 x 560 logical pixels
    };
    for (Row row : {Row{96, {860, 560}}, Row{120, {1075, 700}}, Row{144, {1290, 840}}, Row{192, {1720, 1120}}}) {
        SIZE outer = outerSizeFor(860, 560, WS_OVERLAPPEDWINDOW, row.dpi);
        SIZE frame = outerSizeFor(0, 0, WS_OVERLAPPEDWINDOW, row.dpi);
        EXPECT_EQ(outer.cx - frame.cx, row.client.cx) << row.dpi;
        EXPECT_EQ(outer.cy - frame.cy, row.client.cy) << row.dpi;
        EXPECT_GT(frame.cy, 0) << row.dpi;
    }
}

TEST(WindowSizes, FirstPlacementIsCentredInTheWorkAreaOrMaximized) {
    struct Row {
        const char* what;
        SIZE outer;
        RECT work;
        RECT bounds;
        bool maximized;
    };
    const Row rows[] = {
        {"fits: centred", {1296, 859}, {0, 0, 1920, 1040}, {312, 90, 1608, 949}, false},
        {"fits exactly", {1920, 1040}, {0, 0, 1920, 1040}, {0, 0, 1920, 1040}, false},
        {"a second monitor's work area", {1296, 859}, {1920, 40, 3840, 1120}, {2232, 150, 3528, 1009}, false},
        {"too wide", {1296, 859}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, true},
        {"too tall (150 % on a 1080p laptop)", {1938, 1269}, {0, 0, 2560, 1040}, {0, 0, 2560, 1040}, true},
    };
    for (const Row& row : rows) {
        Placement placement = initialPlacement(row.outer, row.work);
        EXPECT_TRUE(EqualRect(&placement.Bounds, &row.bounds)) << row.what;
        EXPECT_EQ(placement.Maximized, row.maximized) << row.what;
    }
}

// The first placement of the real window under Wine: inside its monitor's
// work area, or maximized (restoring to no more than the work area) when the
// default size does not fit. (Wine makes every process per-monitor DPI aware,
// manifest or not, so the awareness is checked in the manifest itself, by
// ProgramResources.)
TEST(WindowSizes, TheWindowOpensInsideTheWorkAreaOrMaximized) {
    struct Row {
        int width, height;
        bool maximized;
    };
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (Row row : {Row{1280, 820, false}, Row{5000, 3000, true}}) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        app::App app = app::NewApp();
        Settings settings = programSettings(app);
        settings.Width = row.width;
        settings.Height = row.height;
        auto opened = ShellWindow::open(settings, nullptr);
        ASSERT_TRUE(opened.ok()) << opened.error().text();
        HWND hwnd = opened.value()->handle();
        EXPECT_EQ(bool(IsZoomed(hwnd)), row.maximized);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(hwnd, &placement);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
        // Workspace coordinates: the work area starts at (0, 0).
        RECT work = monitor.rcWork;
        OffsetRect(&work, -work.left, -work.top);
        RECT inside;
        IntersectRect(&inside, &placement.rcNormalPosition, &work);
        EXPECT_TRUE(EqualRect(&inside, &placement.rcNormalPosition));
        opened.value()->close();
        MSG message;
        while (!opened.value()->closed() && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        EXPECT_TRUE(opened.value()->finish().ok());
    }
    CoUninitialize();
}

TEST_F(BareWindow, PaintsTheBackgroundColourAndStartsTheApp) {
    EXPECT_NE(started, nullptr);
    HWND hwnd = window->handle();
    RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    pump();
    HDC dc = GetDC(hwnd);
    COLORREF pixel = GetPixel(dc, 640, 410);
    ReleaseDC(hwnd, dc);
    EXPECT_EQ(pixel, RGB(27, 31, 39));
}

// A dialog asked for on the window's own thread would wait for itself.
TEST_F(BareWindow, DialogsRefuseTheWindowsOwnThreadAndAnswerCancelAfterClosing) {
    ASSERT_NE(started, nullptr);
    Result<std::string> own = started->OpenFileDialog({});
    ASSERT_FALSE(own.ok());
    EXPECT_EQ(own.error().text(), "a file dialog cannot wait on the window's own thread");

    window->close();
    pump();
    Result<std::string> afterClose = Error::internal("not asked");
    std::thread asker([&] { afterClose = started->SaveFileDialog({"Save", "", "Root.cs", {}, false}); });
    asker.join();
    ASSERT_TRUE(afterClose.ok());
    EXPECT_EQ(afterClose.value(), "");
}

TEST_F(BareWindow, WorkPostedFromATaskRunsOnTheWindowsThread) {
    UiQueue queue;
    DWORD ranOn = 0;
    std::thread task([&] { queue.post([&] { ranOn = GetCurrentThreadId(); }); });
    task.join();
    queue.drain();
    EXPECT_EQ(ranOn, GetCurrentThreadId());
}

// What another program put on the clipboard, read by a task as UTF-8.
TEST_F(BareWindow, ATaskReadsTheClipboardsTextAsUtf8) {
    ASSERT_NE(started, nullptr);
    auto place = [&](const std::wstring* text) {
        ASSERT_TRUE(OpenClipboard(window->handle()));
        EmptyClipboard();
        if (text != nullptr) {
            const size_t bytes = (text->size() + 1) * sizeof(wchar_t);
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
            std::memcpy(GlobalLock(block), text->c_str(), bytes);
            GlobalUnlock(block);
            EXPECT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
        }
        CloseClipboard();
    };
    auto readFromTask = [&] {
        Result<std::string> read = Error::internal("not answered");
        std::thread task([&] { read = started->ReadClipboardText(); });
        task.join();
        return read;
    };
    const std::wstring text = L"[{\"name\": \"\u20ac\"}]\r\n";
    place(&text);
    Result<std::string> read = readFromTask();
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(read.value(), "[{\"name\": \"\xE2\x82\xAC\"}]\r\n");
    // Megabytes of copied code come back whole: the clipboard hands over one
    // block, with no limit of its own.
    std::wstring code;
    while (code.size() < 7'600'000) code += L"    public long Gr\u00f6\u00dfe { get; set; } // \u4fa1\u683c\r\n";
    place(&code);
    read = readFromTask();
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(read->size(), Narrow(code).size());
    EXPECT_TRUE(read.value() == Narrow(code));
    place(nullptr);
    read = readFromTask();
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(read.value(), "");
}

TEST(FileDialogs, OfferTheFiltersInOrder) {
    auto types = dialogFileTypes({{"JSON Files (*.json)", "*.json"}, {"Data", "*.json; *.txt"}, {"Empty", ""},
                                  {"All Files (*.*)", "*.*"}});
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(Narrow(types[0].first), "JSON Files (*.json)");
    EXPECT_EQ(Narrow(types[0].second), "*.json");
    EXPECT_EQ(Narrow(types[1].second), "*.json;*.txt");
    EXPECT_EQ(Narrow(types[2].first), "All Files (*.*)");
    EXPECT_EQ(Narrow(types[2].second), "*.*");
}

// Closing the window while a task waits on an open dialog: the dialog
// closes first, the task gets "cancelled" (""), and the window goes.
TEST_F(BareWindow, ClosingWithADialogOpenClosesTheDialogFirst) {
    ASSERT_NE(started, nullptr);
    Result<std::string> chosen = Error::internal("not answered");
    std::thread asker([&] { chosen = started->OpenFileDialog({"Open a sample", "", "", {}, false}); });
    // The dialog runs its own loop inside pump(): the window is closed from
    // another thread, as a failure closes it, while that loop runs.
    std::atomic<HWND> dialog{nullptr};
    std::thread closer([&] {
        for (int i = 0; i < 300 && dialog == nullptr; ++i) {
            dialog = FindWindowW(nullptr, L"Open a sample");
            Sleep(50);
        }
        window->close();
    });
    for (int i = 0; i < 1000 && !window->closed(); ++i) {
        pump();
        Sleep(10);
    }
    closer.join();
    EXPECT_NE(dialog.load(), nullptr);
    EXPECT_TRUE(window->closed());
    asker.join();
    ASSERT_TRUE(chosen.ok()) << chosen.error().text();
    EXPECT_EQ(chosen.value(), "");
    EXPECT_FALSE(IsWindow(dialog));
}

// Wine has the system's save dialog: it opens with the title asked for,
// owned by the window, and cancelling it answers "".
TEST_F(BareWindow, TheSaveDialogShowsItsTitleAndCancelAnswersEmpty) {
    std::atomic<bool> seen{false};
    std::thread canceller([&] {
        for (int i = 0; i < 300 && !seen; ++i) {
            if (HWND dialog = FindWindowW(nullptr, L"Save generated code")) {
                seen = true;
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
            Sleep(100);
        }
    });
    Result<std::string> chosen = showFileDialog(window->handle(), true, {"Save generated code", "", "Root.cs", {}, false});
    canceller.join();
    EXPECT_TRUE(seen);
    ASSERT_TRUE(chosen.ok()) << chosen.error().text();
    EXPECT_EQ(chosen.value(), "");
}

// Whether the dialog's list of files lets the user select more than one.
bool listSelectsSeveral(HWND dialog) {
    HWND list = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM found) -> BOOL {
            wchar_t name[32];
            GetClassNameW(child, name, 32);
            if (std::wstring(name) != L"SysListView32") return TRUE;
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&list));
    return list != nullptr && (GetWindowLongW(list, GWL_STYLE) & LVS_SINGLESEL) == 0;
}

// Shows the dialog, types into its file name field as a person would, and
// presses its button (Save or Open). selectsSeveral, when given, tells
// whether its list of files let the user select more than one.
Result<std::vector<std::string>> typeIntoTheDialog(HWND owner, DialogKind kind, const std::wstring& typed,
                                                   const DialogOptions& options, bool* selectsSeveral = nullptr) {
    const std::wstring title = Widen(options.Title);
    std::atomic<bool> typedIn{false};
    std::thread user([&] {
        for (int i = 0; i < 300 && !typedIn; ++i) {
            HWND dialog = FindWindowW(nullptr, title.c_str());
            if (dialog != nullptr && selectsSeveral != nullptr) {
                Sleep(300);  // the list is filled after the dialog shows
                *selectsSeveral = listSelectsSeveral(dialog);
            }
            // The file name field: the dialog's first edit control.
            HWND name = dialog != nullptr ? FindWindowExW(dialog, nullptr, L"Edit", nullptr) : nullptr;
            for (HWND child = dialog != nullptr ? GetWindow(dialog, GW_CHILD) : nullptr; name == nullptr && child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                name = FindWindowExW(child, nullptr, L"Edit", nullptr);
            }
            if (name != nullptr) {
                SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
                typedIn = true;
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            }
            Sleep(100);
        }
    });
    Result<std::vector<std::string>> chosen = showFileDialog(owner, kind, options);
    user.join();
    EXPECT_TRUE(typedIn);
    return chosen;
}

Result<std::string> typeIntoTheSaveDialog(HWND owner, const std::wstring& typed, const DialogOptions& options) {
    Result<std::vector<std::string>> chosen = typeIntoTheDialog(owner, DialogKind::Save, typed, options);
    if (!chosen.ok()) return chosen.error();
    return chosen->empty() ? std::string() : chosen->front();
}

// Where several may be picked, the open dialog answers every file named in
// its field, quoted as the system's dialog writes a selection of several;
// one name answers that one file.
TEST_F(BareWindow, TheOpenDialogWhereSeveralMayBePickedAnswersEveryChosenFile) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"tarnwick-several-\u00fc";
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const wchar_t* name : {L"a.json", L"b.json"}) {
        HANDLE file = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
    }
    DialogOptions options{"Open JSON file", Narrow(folder), "", {{"JSON Files (*.json)", "*.json"}}, false};
    const std::string inFolder = Narrow(folder) + "\\";
    bool severalSelectable = false;
    Result<std::vector<std::string>> both = typeIntoTheDialog(window->handle(), DialogKind::OpenSeveral,
                                                              L"\"a.json\" \"b.json\"", options, &severalSelectable);
    ASSERT_TRUE(both.ok()) << both.error().text();
    EXPECT_TRUE(severalSelectable) << "the list of files lets the user select only one";
    EXPECT_EQ(both.value(), (std::vector<std::string>{inFolder + "a.json", inFolder + "b.json"}));
    Result<std::vector<std::string>> one = typeIntoTheDialog(window->handle(), DialogKind::OpenSeveral, L"b.json", options);
    ASSERT_TRUE(one.ok()) << one.error().text();
    EXPECT_EQ(one.value(), std::vector<std::string>{inFolder + "b.json"});
    for (const wchar_t* name : {L"a.json", L"b.json"}) DeleteFileW((folder + L"\\" + name).c_str());
    RemoveDirectoryW(folder.c_str());
}

// A name typed without an extension gets the language's, from the selected
// file type or, failing that, from the default extension the dialog is given.
TEST_F(BareWindow, TheSaveDialogCompletesATypedNameWithTheLanguagesExtension) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring typed = std::wstring(temp) + L"Order";
    const std::vector<std::vector<FileFilter>> offered = {
        {{"C# Files (*.cs)", "*.cs"}, {"All Files (*.*)", "*.*"}},
        {},
    };
    for (const std::vector<FileFilter>& filters : offered) {
        DialogOptions options{"Save generated code", "", "Root.cs", filters, false};
        options.DefaultExtension = "cs";
        Result<std::string> chosen = typeIntoTheSaveDialog(window->handle(), typed, options);
        ASSERT_TRUE(chosen.ok()) << chosen.error().text();
        EXPECT_EQ(Widen(chosen.value()), typed + L".cs") << filters.size() << " file types offered";
    }
}

// A task's dialog shows on the window's thread. Once the user has answered
// it and it is gone, the after-dialog hook runs there too: the window takes
// over again (the keyboard focus goes back to the page).
TEST_F(BareWindow, ATasksDialogHandsTheWindowBackThroughTheAfterDialogHook) {
    const wchar_t* const title = L"Pick a sample";
    auto dialogs = std::make_shared<DialogBroker>(window->handle(), std::make_shared<UiQueue>());
    std::vector<std::string> after;
    dialogs->setAfterDialog([&] {
        after.push_back(std::string(GetCurrentThreadId() == windowThread ? "window thread" : "other thread") +
                        (FindWindowW(nullptr, title) == nullptr ? ", dialog gone" : ", dialog still shown"));
    });
    std::atomic<bool> seen{false};
    std::thread canceller([&] {
        for (int i = 0; i < 300 && !seen; ++i) {
            if (HWND dialog = FindWindowW(nullptr, title)) {
                seen = true;
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
            Sleep(100);
        }
    });
    std::atomic<bool> answered{false};
    Result<std::string> chosen = Error::internal("not answered");
    std::thread task([&] {
        chosen = dialogs->ask(false, {"Pick a sample", "", "", {}, false});
        answered = true;
    });
    for (int i = 0; i < 300 && !answered; ++i) {
        pump();
        Sleep(20);
    }
    dialogs->close();  // lets the task go, should the dialog never have answered
    task.join();
    canceller.join();
    EXPECT_TRUE(seen);
    ASSERT_TRUE(chosen.ok()) << chosen.error().text();
    EXPECT_EQ(chosen.value(), "");
    EXPECT_EQ(after, std::vector<std::string>{"window thread, dialog gone"});
}

// The loader is there but the runtime is not: the web view reports that it
// could not start, and the window would close with that failure.
TEST_F(BareWindow, AWebViewWithoutItsRuntimeFailsToStart) {
    Result<HMODULE> loader = loadWebViewLoader();
    ASSERT_TRUE(loader.ok()) << loader.error().text();
    auto ui = std::make_shared<UiQueue>();
    std::optional<Error> failure;
    app::App webApp = app::NewApp();
    auto view = std::make_shared<WebView>(programSettings(webApp), ui, [&](Error e) { failure = std::move(e); });
    view->start(window->handle(), loader.value());
    for (int i = 0; i < 300 && !failure; ++i) {
        pump();
        Sleep(100);
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->text().rfind("the web view could not start: making its environment failed (0x", 0), 0u)
        << failure->text();
    view->close();
}

// The web view's data stays on this machine, under the local profile.
TEST(WebViewData, LivesUnderLocalAppData) {
    wchar_t local[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
    ASSERT_GT(length, 0u);
    Result<std::wstring> folder = userDataFolder();
    ASSERT_TRUE(folder.ok()) << folder.error().text();
    EXPECT_EQ(Narrow(folder.value()), Narrow(std::wstring(local, length)) + "\\Tarnwick\\WebView2");
}

}  // namespace

namespace testing {

int printBridgeAnswer(const std::string& file) {
    std::string message;
    if (FILE* in = _wfopen(Widen(file).c_str(), L"rb")) {
        char buffer[4096];
        size_t read;
        while ((read = std::fread(buffer, 1, sizeof buffer, in)) > 0) message.append(buffer, read);
        std::fclose(in);
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    Result<BridgeCall> call = ParseBridgeCall(message);
    if (!call.ok()) {
        std::fprintf(stderr, "%s\n", call.error().text().c_str());
        return 1;
    }
    app::App app = app::NewApp();
    std::vector<Operation> operations = app::BoundOperations(app);
    const Operation* operation = FindOperation(operations, call->Name);
    if (operation == nullptr) return 1;
    CancelFlag never;
    std::printf("%s\n", EncodeBridgeAnswer(call->Id, CallOperation(*operation, call->Arguments, never)).c_str());
    return 0;
}

int runBareWindow(const std::string& folder) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    app::App app = app::NewApp();
    auto opened = ShellWindow::open(programSettings(app), nullptr);
    if (!opened.ok()) {
        std::fprintf(stderr, "%s\n", opened.error().text().c_str());
        return 1;
    }
    ShellWindow& window = *opened.value();
    RECT client;
    GetClientRect(window.handle(), &client);
    MINMAXINFO limits{};
    SendMessageW(window.handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    std::printf("client %ldx%ld min-track %ldx%ld\n", client.right, client.bottom, limits.ptMinTrackSize.x,
                limits.ptMinTrackSize.y);
    std::fflush(stdout);
    const std::wstring closeFile = Widen(folder + "/close");
    SetTimer(window.handle(), 1, 100, nullptr);
    while (!window.closed()) {
        MSG message;
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
        if (message.message == WM_TIMER && GetFileAttributesW(closeFile.c_str()) != INVALID_FILE_ATTRIBUTES) {
            window.close();
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    Result<void> finished = window.finish();
    CoUninitialize();
    if (!finished.ok()) {
        std::fprintf(stderr, "%s\n", finished.error().text().c_str());
        return 1;
    }
    return 0;
}

}  // namespace testing
}  // namespace tarnwick::shell::win32
