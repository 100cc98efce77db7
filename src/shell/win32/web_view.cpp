/*
 * Runs the WebView2 control that fills the window: it serves the page from memory, carries the
 * page's calls to the bridge and brings the answers back. Starting is asynchronous: start asks for
 * an environment, its completion asks for a controller, and created sets that up, attaches the
 * handlers and only then navigates. Until created has run, and again after close, the COM pointers
 * are null and the methods called by the window do nothing. Handlers that need the object hold it
 * weakly and give up once it is gone or closed. Failures to start and ended processes are reported
 * through fail_.
 */
#include "shell/win32/web_view.h"

#include <WebView2.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>

#include "common/wide_text.h"
#include "shell/bridge_protocol.h"
#include "shell/context_menu.h"
#include "shell/win32/com_handler.h"

namespace tarnwick::shell::win32 {
namespace {

using CreateEnvironmentFunction = HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                                                           ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);

// Puts the HRESULT into the message as eight hexadecimal digits, so that E_FAIL reads
// "0x80004005".
Error startError(std::string_view step, HRESULT hr) {
    char code[16];
    snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(hr));
    return Error::io("the web view could not start: " + std::string(step) + " failed (" + code + ")");
}

// RequestPathOf answers an empty path for an address outside the page's origin, which makes "not
// empty" the test for our own. The blank page has no origin to compare and is let through by name.
bool isOwnAddress(std::string_view address) {
    return !RequestPathOf(address, kPageOrigin).empty() || address == "about:blank";
}

}  // namespace

// The folder is given to WebView2 explicitly, below the user's local application data. Its path is
// only put together here, not created.
Result<std::wstring> userDataFolder() {
    constexpr wchar_t kBelowLocalAppData[] = L"\\Tarnwick\\WebView2";
    CoString localAppData;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, localAppData.put())) ||
        *localAppData.get() == L'\0') {
        // An empty folder would put the data beside the program, which under
        // Program Files the user cannot write to.
        return Error::io("the web view has no folder for its data: %LOCALAPPDATA%" + Narrow(kBelowLocalAppData) +
                         " cannot be found");
    }
    return std::wstring(localAppData.get()) + kBelowLocalAppData;
}

// Members are initialised in the order the class declares them, so ui_ must be declared ahead of
// bridge_, which is built from it. The parameter ui is empty by then, having been moved from. The
// origin test given to the bridge accepts only addresses under kPageOrigin, so unlike isOwnAddress
// it refuses "about:blank".
WebView::WebView(const Settings& settings, std::shared_ptr<UiQueue> ui, std::function<void(Error)> fail,
                 std::function<void()> started, std::function<void(const std::string&)> titled)
    : assets_(settings.Assets),
      bridgeScript_(BridgeScript(settings.Bound, BridgeTransport::NumberedMessages)),
      background_(settings.Background),
      crashedText_(settings.Windows.Messages.WebviewProcessCrashed),
      ui_(std::move(ui)),
      fail_(std::move(fail)),
      started_(std::move(started)),
      titled_(std::move(titled)),
      bridge_(settings.Bound, postingTo(ui_),
              [](std::string_view origin) { return !RequestPathOf(origin, kPageOrigin).empty(); }) {}

WebView::~WebView() { close(); }

// Returns before the view exists; the rest happens in the two completion handlers, which need the
// thread's messages to be pumped. The object must already be owned by a shared_ptr, or
// weak_from_this gives an empty pointer and the handlers do nothing. A step can fail at once,
// through the HRESULT of the call, or later, through the one given to its handler, and both are
// reported.
void WebView::start(HWND parent, HMODULE loader) {
    parent_ = parent;
    auto create = reinterpret_cast<CreateEnvironmentFunction>(
        reinterpret_cast<void*>(GetProcAddress(loader, "CreateCoreWebView2EnvironmentWithOptions")));
    if (create == nullptr) {
        fail_(Error::io("WebView2Loader.dll does not offer CreateCoreWebView2EnvironmentWithOptions"));
        return;
    }
    Result<std::wstring> dataFolder = userDataFolder();
    if (!dataFolder.ok()) {
        fail_(dataFolder.error());
        return;
    }
    std::weak_ptr<WebView> weak = weak_from_this();
    auto* environmentCreated = MakeHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
        [weak](HRESULT result, ICoreWebView2Environment* environment) -> HRESULT {
            std::shared_ptr<WebView> self = weak.lock();
            // The window may have been closed while the environment was being made; nothing may be
            // created in it then.
            if (!self || self->closed_) return S_OK;
            if (FAILED(result) || environment == nullptr) {
                self->fail_(startError("making its environment", result));
                return S_OK;
            }
            // The argument is only lent for the length of the handler, so the object takes a
            // reference of its own, which close gives back.
            environment->AddRef();
            self->environment_ = environment;
            auto* controllerCreated = MakeHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                [weak](HRESULT made, ICoreWebView2Controller* controller) -> HRESULT {
                    std::shared_ptr<WebView> owner = weak.lock();
                    if (!owner || owner->closed_) return S_OK;
                    if (FAILED(made) || controller == nullptr) {
                        owner->fail_(startError("making its control", made));
                        return S_OK;
                    }
                    owner->created(controller);
                    return S_OK;
                });
            HRESULT hr = environment->CreateCoreWebView2Controller(self->parent_, controllerCreated);
            controllerCreated->Release();
            if (FAILED(hr)) self->fail_(startError("making its control", hr));
            return S_OK;
        });
    HRESULT hr = create(nullptr, dataFolder.value().c_str(), nullptr, environmentCreated);
    // WebView2 holds its own reference for as long as it needs the handler; this one came from
    // MakeHandler and would leak.
    environmentCreated->Release();
    if (FAILED(hr)) fail_(startError("making its environment", hr));
}

// The order matters: the handlers and the bridge script must be in place before Navigate, or the
// first page would load without its bridge and its files would not come from memory. Size and
// visibility are read from the window here because changes made to it before controller_ was set
// were dropped.
void WebView::created(ICoreWebView2Controller* controller) {
    controller->AddRef();
    controller_ = controller;
    if (FAILED(controller_->get_CoreWebView2(&view_)) || view_ == nullptr) {
        fail_(Error::io("the web view could not start: it has no view"));
        return;
    }
    // The window's colour shows until the page paints.
    ComPtr<ICoreWebView2Controller2> withColour;
    // A runtime without this interface leaves withColour empty, and the view then keeps its
    // default background.
    controller_->QueryInterface(IID_ICoreWebView2Controller2, reinterpret_cast<void**>(withColour.put()));
    if (withColour) {
        withColour->put_DefaultBackgroundColor(
            COREWEBVIEW2_COLOR{background_.Alpha, background_.Red, background_.Green, background_.Blue});
    }
    RECT bounds;
    GetClientRect(parent_, &bounds);
    controller_->put_Bounds(bounds);
    // A minimised window starts with a hidden view; setVisible shows it later.
    controller_->put_IsVisible(IsIconic(parent_) ? FALSE : TRUE);
    limitToAWindow();
    keepFocusInThePage();
    attach();
    view_->Navigate(Widen(std::string(kPageOrigin) + "/").c_str());
    // The window was shown before the web view existed: it takes the
    // keyboard now, so that typing works without a click.
    if (GetForegroundWindow() == parent_ || GetActiveWindow() == parent_) focus();
}

// Release builds switch the browser's own features off, while debug builds keep the inspector and
// the reload keys. The context menu is cut down in both. Each setting depends on what the
// installed runtime offers, and one that is not offered is passed over without failing the start.
void WebView::limitToAWindow() {
#ifdef NDEBUG
    // A reload (F5, Ctrl+R) would lose the user's sample and code; the
    // inspector, printing, zoom and the status bar belong to a browser.
    ComPtr<ICoreWebView2Settings> settings;
    if (SUCCEEDED(view_->get_Settings(settings.put())) && settings) {
        settings->put_AreDevToolsEnabled(FALSE);
        settings->put_IsStatusBarEnabled(FALSE);
        if (auto keys = settings.as<ICoreWebView2Settings3>(IID_ICoreWebView2Settings3)) {
            keys->put_AreBrowserAcceleratorKeysEnabled(FALSE);
        }
    }
#endif
    // Only the editing commands in the context menu (runtimes before the
    // menu could be changed keep their own).
    ComPtr<ICoreWebView2_11> withMenus;
    view_->QueryInterface(IID_ICoreWebView2_11, reinterpret_cast<void**>(withMenus.put()));
    if (!withMenus) return;
    auto* menuRequested = MakeHandler<ICoreWebView2ContextMenuRequestedEventHandler>(
        IID_ICoreWebView2ContextMenuRequestedEventHandler,
        [](ICoreWebView2*, ICoreWebView2ContextMenuRequestedEventArgs* args) -> HRESULT {
            ComPtr<ICoreWebView2ContextMenuItemCollection> collection;
            UINT32 count = 0;
            if (FAILED(args->get_MenuItems(collection.put())) || FAILED(collection->get_Count(&count))) return S_OK;
            // Filled in the collection's order, so that an index answered by EditingMenuItems is
            // also a position in the collection.
            std::vector<MenuItem> items;
            for (UINT32 i = 0; i < count; ++i) {
                ComPtr<ICoreWebView2ContextMenuItem> item;
                CoString name;
                COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND kind = COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_COMMAND;
                if (SUCCEEDED(collection->GetValueAtIndex(i, item.put())) && item) {
                    item->get_Name(name.put());
                    item->get_Kind(&kind);
                }
                items.push_back({Narrow(name.get()), kind == COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR});
            }
            std::vector<size_t> kept = EditingMenuItems(items);
            if (kept.empty()) return args->put_Handled(TRUE);  // nothing to edit here: no menu
            // Backwards, because a removal shifts the items behind it. With five items and 1 and 3
            // kept, it removes 4, 2 and 0, and each index still means the item it meant when the
            // list was read.
            for (size_t i = items.size(); i-- > 0;) {
                if (std::find(kept.begin(), kept.end(), i) == kept.end()) collection->RemoveValueAtIndex(UINT32(i));
            }
            return S_OK;
        });
    // The token is not kept, since the handler stays for the life of the view and is not removed
    // again.
    EventRegistrationToken token;
    withMenus->add_ContextMenuRequested(menuRequested, &token);
    menuRequested->Release();
}

// Tab past the page's last stop (or Shift+Tab before its first) asks the
// window to take the focus on, and the window has nothing else to focus: it
// goes round into the page again, at the first or the last stop.
void WebView::keepFocusInThePage() {
    auto* moveFocus = MakeHandler<ICoreWebView2MoveFocusRequestedEventHandler>(
        IID_ICoreWebView2MoveFocusRequestedEventHandler,
        [](ICoreWebView2Controller* sender, ICoreWebView2MoveFocusRequestedEventArgs* args) -> HRESULT {
            COREWEBVIEW2_MOVE_FOCUS_REASON reason = COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC;
            if (FAILED(args->get_Reason(&reason))) return S_OK;
            // Focus moved by the program itself is left to WebView2; only the two Tab directions
            // go round.
            if (reason != COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT && reason != COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS) {
                return S_OK;
            }
            // The same reason is passed back in, so NEXT enters at the first stop and PREVIOUS at
            // the last. Handled then tells WebView2 not to look for another control to focus.
            sender->MoveFocus(reason);
            return args->put_Handled(TRUE);
        });
    EventRegistrationToken token;
    controller_->add_MoveFocusRequested(moveFocus, &token);
    moveFocus->Release();
}

// Handlers capture a weak pointer because the view owns them and this object owns the view: a
// strong one would close the circle, and the destructor would never run.
void WebView::attach() {
    std::weak_ptr<WebView> weak = weak_from_this();
    EventRegistrationToken token;

    // Runs in each new document before the page's own scripts, so these find the bridge ready. It
    // stays registered, and a reload after a crash gets it too.
    view_->AddScriptToExecuteOnDocumentCreated(Widen(bridgeScript_).c_str(), nullptr);

    // The page's files, from memory; any other path of the origin is a 404.
    view_->AddWebResourceRequestedFilter(Widen(std::string(kPageOrigin) + "/*").c_str(),
                                         COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    auto* served = MakeHandler<ICoreWebView2WebResourceRequestedEventHandler>(
        IID_ICoreWebView2WebResourceRequestedEventHandler,
        [weak](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) -> HRESULT {
            std::shared_ptr<WebView> self = weak.lock();
            // The environment is needed to make the response. It is null after close, so this test
            // covers a closed view as well.
            if (!self || self->environment_ == nullptr) return S_OK;
            ComPtr<ICoreWebView2WebResourceRequest> request;
            CoString uri;
            if (FAILED(args->get_Request(request.put())) || FAILED(request->get_Uri(uri.put()))) return S_OK;
            std::string path = RequestPathOf(Narrow(uri.get()), kPageOrigin);
            PageResponse answer = RespondTo(self->assets_, path);
            // The stream takes a copy of the bytes, so the body may go when the handler returns.
            ComPtr<IStream> body(SHCreateMemStream(reinterpret_cast<const BYTE*>(answer.Body.data()),
                                                   UINT(answer.Body.size())));
            std::wstring headers = L"Content-Type: " + Widen(answer.MimeType);
            ComPtr<ICoreWebView2WebResourceResponse> response;
            if (SUCCEEDED(self->environment_->CreateWebResourceResponse(
                    body.get(), answer.Status, Widen(answer.Reason).c_str(), headers.c_str(), response.put()))) {
                args->put_Response(response.get());
            }
            return S_OK;
        });
    view_->add_WebResourceRequested(served, &token);
    served->Release();

    // The page's calls; the bridge takes them from its own documents only.
    auto* received = MakeHandler<ICoreWebView2WebMessageReceivedEventHandler>(
        IID_ICoreWebView2WebMessageReceivedEventHandler,
        [weak](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) -> HRESULT {
            std::shared_ptr<WebView> self = weak.lock();
            if (!self || self->closed_) return S_OK;
            CoString source, message;
            // A message the page posted as something other than a string fails here and is
            // ignored, as the bridge's script sends strings.
            if (FAILED(args->get_Source(source.put())) || FAILED(args->TryGetWebMessageAsString(message.put()))) {
                return S_OK;
            }
            self->onMessage(Narrow(source.get()), Narrow(message.get()));
            return S_OK;
        });
    view_->add_WebMessageReceived(received, &token);
    received->Release();

    // The bridge must never be reachable from someone else's page.
    auto* navigating = MakeHandler<ICoreWebView2NavigationStartingEventHandler>(
        IID_ICoreWebView2NavigationStartingEventHandler,
        [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) -> HRESULT {
            CoString uri;
            // An address that cannot be read is refused like a foreign one.
            if (FAILED(args->get_Uri(uri.put())) || !isOwnAddress(Narrow(uri.get()))) args->put_Cancel(TRUE);
            return S_OK;
        });
    view_->add_NavigationStarting(navigating, &token);
    navigating->Release();

    // Handled without a new view: the page's window.open gets nothing.
    auto* newWindow = MakeHandler<ICoreWebView2NewWindowRequestedEventHandler>(
        IID_ICoreWebView2NewWindowRequestedEventHandler,
        [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) -> HRESULT {
            args->put_Handled(TRUE);
            return S_OK;
        });
    view_->add_NewWindowRequested(newWindow, &token);
    newWindow->Release();

    auto* titleChanged = MakeHandler<ICoreWebView2DocumentTitleChangedEventHandler>(
        IID_ICoreWebView2DocumentTitleChangedEventHandler, [weak](ICoreWebView2* view, IUnknown*) -> HRESULT {
            std::shared_ptr<WebView> self = weak.lock();
            CoString title;
            if (!self || self->closed_ || !self->titled_ || FAILED(view->get_DocumentTitle(title.put()))) return S_OK;
            // A missing title is passed on as an empty one.
            self->titled_(Narrow(title.get() != nullptr ? title.get() : L""));
            return S_OK;
        });
    view_->add_DocumentTitleChanged(titleChanged, &token);
    titleChanged->Release();

    // The page asks to close (window.close(), for Ctrl+Q and Ctrl+W): the
    // window closes as its close button would close it.
    auto* closeRequested = MakeHandler<ICoreWebView2WindowCloseRequestedEventHandler>(
        IID_ICoreWebView2WindowCloseRequestedEventHandler, [weak](ICoreWebView2*, IUnknown*) -> HRESULT {
            std::shared_ptr<WebView> self = weak.lock();
            // Posted, not sent: the window closes from its message loop, after this handler has
            // returned, and so does not tear the view down while WebView2 is still calling into
            // it.
            if (self && !self->closed_) PostMessageW(self->parent_, WM_CLOSE, 0, 0);
            return S_OK;
        });
    view_->add_WindowCloseRequested(closeRequested, &token);
    closeRequested->Release();

    auto* processFailed = MakeHandler<ICoreWebView2ProcessFailedEventHandler>(
        IID_ICoreWebView2ProcessFailedEventHandler,
        [weak](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) -> HRESULT {
            std::shared_ptr<WebView> self = weak.lock();
            if (!self || self->closed_) return S_OK;
            COREWEBVIEW2_PROCESS_FAILED_KIND kind;
            if (SUCCEEDED(args->get_ProcessFailedKind(&kind))) self->onProcessFailed(kind);
            return S_OK;
        });
    view_->add_ProcessFailed(processFailed, &token);
    processFailed->Release();
}

// The first exit of the render process is answered with a reload, any later one by giving up, so a
// page that keeps crashing cannot reload for ever. The counter rises only for render exits: the
// first makes it 1 and returns, the second makes it 2 and falls through to the failure. The end of
// the browser process fails at once, since there is nothing left to reload in. Other kinds, such
// as a page that does not respond, are ignored.
void WebView::onProcessFailed(int kind) {
    if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED && ++renderExits_ == 1) {
        // The page comes back; what the user loaded stays held by the App.
        pageCalled_ = false;
        view_->Reload();
        return;
    }
    if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED ||
        kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED) {
        fail_(Error::io(crashedText_));
    }
}

// The first well-formed call from the page's own origin proves that its script is running, and
// started_ is told before that call is carried out. A message that does not parse, or one from
// elsewhere, does not count as the start. Calls of any origin still go to the bridge, which
// applies its own origin test.
void WebView::onMessage(const std::string& origin, const std::string& message) {
    Result<BridgeCall> call = ParseBridgeCall(message);
    if (!call.ok()) return;  // not a call of the bridge's script: nothing to answer
    if (!pageCalled_ && !RequestPathOf(origin, kPageOrigin).empty()) {
        pageCalled_ = true;
        if (started_) started_();
    }
    // The answer holds no strong reference to the web view, so the view is
    // never released by a call.
    std::weak_ptr<WebView> weak = weak_from_this();
    bridge_.call(origin, call->Name, CallArguments::copyOf(std::move(call->Arguments)),
                 [weak, id = call->Id](const Result<std::string>& answer) {
                     std::shared_ptr<WebView> self = weak.lock();
                     // An answer that comes after close finds view_ null and is dropped. The id,
                     // copied into the callback, lets the page match the answer to its call.
                     if (self && self->view_ != nullptr) {
                         self->view_->PostWebMessageAsString(Widen(EncodeBridgeAnswer(id, answer)).c_str());
                     }
                 });
}

void WebView::runScript(const std::string& script) {
    // No completion handler is given, so neither the script's result nor an error in it comes
    // back.
    if (view_ != nullptr) view_->ExecuteScript(Widen(script).c_str(), nullptr);
}

void WebView::resize(RECT bounds) {
    // Before the controller exists the size is dropped without loss: created reads the client area
    // itself.
    if (controller_ != nullptr) controller_->put_Bounds(bounds);
}

void WebView::setVisible(bool visible) {
    if (controller_ != nullptr) controller_->put_IsVisible(visible ? TRUE : FALSE);
}

void WebView::focus() {
    if (controller_ != nullptr) controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

void WebView::parentMoved() {
    // WebView2 does not see the parent move by itself, and would otherwise place its own popups by
    // the old position.
    if (controller_ != nullptr) controller_->NotifyParentWindowPositionChanged();
}

// Closing first stops the bridge from taking new calls, so the wait is only for those already
// running. Between looks it sleeps 10 ms and pumps no messages. The result is the bridge's own.
bool WebView::endCalls() {
    close();
    // The calls' answers go nowhere now, so nothing needs the window's
    // messages meanwhile.
    return bridge_.finish([] { Sleep(10); });
}

void WebView::close() {
    // The exchange lets only the first caller through, so the destructor may follow an earlier
    // close. The flag is set before anything is torn down, and a handler that checks it returns
    // early if it runs meanwhile.
    if (closed_.exchange(true)) return;
    // The bridge goes first, so that no call is taken while the control is shutting down.
    bridge_.close();
    // Close ends the control itself; releasing the references alone would leave that to whoever
    // still holds one. It must come while controller_ is still held.
    if (controller_ != nullptr) controller_->Close();
    if (view_ != nullptr) view_->Release();
    if (controller_ != nullptr) controller_->Release();
    if (environment_ != nullptr) environment_->Release();
    // The null pointers are what runScript, resize, setVisible, focus, parentMoved and late
    // answers test, so those stay harmless after closing.
    view_ = nullptr;
    controller_ = nullptr;
    environment_ = nullptr;
}

}  // namespace tarnwick::shell::win32
