// The WebView2 control that fills the window: it serves the compiled-in page
// from memory on the program's own host name, runs the bridge over the web
// view's message channel, and refuses every other address and every new
// window. It starts asynchronously; failures reach the window through fail.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "shell/bridge_core.h"
#include "shell/page_assets.h"
#include "shell/shell.h"
#include "shell/win32/ui_queue.h"

struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;

namespace tarnwick::shell::win32 {

// The page's origin: a host name that never leaves the process, since every
// request to it is answered from memory.
inline constexpr std::string_view kPageOrigin = "https://tarnwick.localhost";

class WebView : public std::enable_shared_from_this<WebView> {
public:
    // started runs on the window's thread when the page's script first calls
    // the program, once per document: the page listens for files by then.
    // titled runs there with the page's title whenever it changes.
    WebView(const Settings& settings, std::shared_ptr<UiQueue> ui, std::function<void(Error)> fail,
            std::function<void()> started = {}, std::function<void(const std::string&)> titled = {});
    ~WebView();

    // Window thread: creates the environment and the control in parent, then
    // loads the page.
    void start(HWND parent, HMODULE loader);
    // Window thread: follows the window's client area.
    void resize(RECT bounds);
    // Window thread: hidden while the window is minimized, so that the page
    // neither draws nor runs its timers at full speed for no one.
    void setVisible(bool visible);
    // Window thread: gives the page the keyboard (the window was activated,
    // a dialog closed).
    void focus();
    // Window thread: the window moved; the web view places its pop-ups
    // (menus, the IME's window) by it.
    void parentMoved();
    // Window thread: runs the script in the page.
    void runScript(const std::string& script);
    // Window thread: stops answering the page, cancels the calls in flight
    // without waiting for them, and takes the control down.
    void close();
    // Window thread, once the window is gone: closes, then waits for the
    // calls still running, at most for the grace (see BridgeCore::finish).
    // False when one was still running after it.
    bool endCalls();

private:
    void created(ICoreWebView2Controller* controller);
    void attach();
    void limitToAWindow();
    void keepFocusInThePage();
    void onProcessFailed(int kind);
    void onMessage(const std::string& origin, const std::string& message);

    PageAssets assets_;
    std::string bridgeScript_;
    Colour background_;
    std::string crashedText_;
    // Render processes that ended under the page: the first reloads it,
    // the second ends the run.
    int renderExits_ = 0;
    std::shared_ptr<UiQueue> ui_;
    std::function<void(Error)> fail_;
    std::function<void()> started_;
    std::function<void(const std::string&)> titled_;
    bool pageCalled_ = false;
    HWND parent_ = nullptr;
    ICoreWebView2Environment* environment_ = nullptr;
    ICoreWebView2Controller* controller_ = nullptr;
    ICoreWebView2* view_ = nullptr;
    std::atomic<bool> closed_{false};
    // The page's calls; each answer goes back as a message of its own.
    BridgeCore bridge_;
};

// The user-data folder the web view keeps its cache and profile in:
// %LOCALAPPDATA%\Tarnwick\WebView2, on this machine only (never in the
// roaming profile); an Error naming it when the local application-data
// folder cannot be found. Fails with: io.
Result<std::wstring> userDataFolder();

}  // namespace tarnwick::shell::win32
