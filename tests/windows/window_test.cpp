#include <windows.h>
// After windows.h.
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "bare_window.h"
#include "common/wide_text.h"
#include "shell/win32/file_dialogs.h"
#include "shell/win32/runtime_check.h"
#include "shell/win32/shell_window.h"
#include "shell/win32/ui_queue.h"
#include "shell/win32/web_view.h"
#include "window_settings.h"

namespace tarnwick::shell::win32 {
namespace {

struct PromptRecord {
    int asked = 0;
    RuntimePrompt prompt;
    std::vector<std::string> opened;
};

// Answers the prompt with the given button and keeps what was shown.
void answerPrompts(PromptRecord& record, bool ok) {
    setRuntimePromptHooks({[&record, ok](const RuntimePrompt& prompt) {
                               ++record.asked;
                               record.prompt = prompt;
                               return ok;
                           },
                           [&record](std::string_view address) { record.opened.emplace_back(address); }});
}

// No web-view runtime exists here (Wine has none), so the program's own
// settings lead to the prompt, and the run fails whichever button is pressed.
TEST(RuntimeMissing, PromptsWithTheProgramsTextsAndOffersTheDownloadPage) {
    for (bool ok : {true, false}) {
        PromptRecord record;
        answerPrompts(record, ok);
        app::App app = app::NewApp();
        Result<std::monostate> run = shell::Run(programSettings(app));
        ASSERT_FALSE(run.ok());
        EXPECT_EQ(run.error().text(), "The runtime failed to install correctly. Please try again.");
        EXPECT_EQ(record.asked, 1);
        EXPECT_EQ(record.prompt.Caption, "Missing Requirements");
        EXPECT_EQ(record.prompt.Text,
                  "Tarnwick requires Microsoft Edge WebView2 Runtime. Press OK to open Microsoft's official download "
                  "page, or Cancel to exit. Nothing will be installed automatically. Minimum version required: "
                  "94.0.992.31");
        if (ok) {
            EXPECT_EQ(record.opened, std::vector<std::string>{"https://developer.microsoft.com/en-us/microsoft-edge/webview2/"});
        } else {
            EXPECT_TRUE(record.opened.empty());
        }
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
    SIZE minimum = outerSizeFor(860, 560, GetWindowLongW(hwnd, GWL_STYLE));
    EXPECT_EQ(limits.ptMinTrackSize.x, minimum.cx);
    EXPECT_EQ(limits.ptMinTrackSize.y, minimum.cy);
    // The frame around an 860 x 560 client area, no smaller.
    RECT frame{0, 0, 860, 560};
    AdjustWindowRectEx(&frame, GetWindowLongW(hwnd, GWL_STYLE), FALSE, 0);
    EXPECT_EQ(minimum.cx, frame.right - frame.left);
    EXPECT_EQ(minimum.cy, frame.bottom - frame.top);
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
    Result<std::string> afterClose = Error("not asked");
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
        Result<std::string> read = Error("not answered");
        std::thread task([&] { read = started->ReadClipboardText(); });
        task.join();
        return read;
    };
    const std::wstring text = L"[{\"name\": \"\u20ac\"}]\r\n";
    place(&text);
    Result<std::string> read = readFromTask();
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(read.value(), "[{\"name\": \"\xE2\x82\xAC\"}]\r\n");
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
    Result<std::string> chosen = Error("not answered");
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
    EXPECT_NE(userDataFolder().find(L"\\win32_window_tests.exe"), std::wstring::npos);
}

}  // namespace

namespace testing {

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
    Result<std::monostate> finished = window.finish();
    CoUninitialize();
    if (!finished.ok()) {
        std::fprintf(stderr, "%s\n", finished.error().text().c_str());
        return 1;
    }
    return 0;
}

}  // namespace testing
}  // namespace tarnwick::shell::win32
