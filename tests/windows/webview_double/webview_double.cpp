// A test double of the WebView2 runtime, built as WebView2Loader.dll: the
// loader's two entry points and the objects of the runtime's documented
// contract that the program uses (environment, controller, web view,
// settings, resource requests and responses, web messages, process
// failures, navigation, the context menu, event registrations).
//
// With TARNWICK_WEBVIEW_DOUBLE naming a folder, it writes calls.log there,
// one line per call in order, and reads commands from the file "commands"
// there, a line at a time, on the window's thread (a timer polls it):
//   navigate URI              NavigationStarting; records whether cancelled
//   request URI               WebResourceRequested (only for a registered
//                             filter); the answer's body goes to body-N
//   message SOURCE TEXT       WebMessageReceived with TEXT from SOURCE
//   process-failed KIND       ProcessFailed (COREWEBVIEW2_PROCESS_FAILED_KIND)
//   context-menu A,B,-,C      ContextMenuRequested; records what is left
//   title [TEXT]              the document's title becomes TEXT, then
//                             DocumentTitleChanged; records the window's text
//   move-focus REASON         the controller's MoveFocusRequested, as for a
//                             Tab past the page's end (REASON 1) or Shift+Tab
//                             before its start (2); records whether handled
//   page-close                WindowCloseRequested, as for window.close()
//   resize W H | move X Y     the window's outer size or place
//   minimize | restore        the window shown minimized, then restored
//   activate                  another window takes activation, then the
//                             window is activated again
//   close                     WM_CLOSE to the window
// Each command's lines lie between "command COMMAND" and "done COMMAND".
// At exit the record ends with the objects still alive ("end: N alive").
#include <windows.h>
#include <objbase.h>
#include <WebView2.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>

#include "com_object.h"

namespace webview_double {
namespace {

// Guards recordFile, so that lines recorded from different threads do not mix.
std::mutex recordMutex;
// Set while the DLL loads. When empty, no command file is read and no bodies are saved either.
std::wstring folder;  // "" when nothing is recorded
// While this is null, record() drops its lines.
FILE* recordFile = nullptr;

// Left, top, right, bottom: a client area of 800 by 600 reads "0,0,800,600".
std::string rectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// ---- the objects ----------------------------------------------------------

// What an object owns it lets go when it goes, as the runtime's do.
template <typename T>
void releaseOwned(T*& owned) {
    // The pointer is cleared through the reference, so letting go a second time does nothing.
    if (owned != nullptr) release(owned);
    owned = nullptr;
}

// For interfaces the program supplies, such as handlers and streams. They are not this double's
// Objects, so the call must go through their own method table.
void releaseInterface(IUnknown* owned) {
    if (owned != nullptr) owned->lpVtbl->Release(owned);
}

// Holds no values: a setting that is put is recorded and then forgotten.
struct Settings : Object {};

// make() fills the members in the order declared here, after the Object part. newController passes
// only the settings, so that member has to stay first.
struct WebView : Object {
    Settings* settings = nullptr;
    std::wstring documentTitle{};
    // Address pattern and resource context. Matching looks at the address alone.
    std::vector<std::pair<std::wstring, int>> filters{};
    // Event name to its registrations, oldest first. One reference is held on each handler, and
    // the controller's MoveFocusRequested is kept here too.
    std::map<std::string, std::vector<std::pair<INT64, IUnknown*>>> handlers{};
    // Lets go of handlers that were neither removed nor dropped by the controller's Close.
    ~WebView() {
        for (auto& [event, list] : handlers) {
            for (auto& [token, handler] : list) releaseInterface(handler);
        }
        releaseOwned(settings);
    }
};

// Owns the reference on its view that make() created. parent is the program's window, which the
// commands act on.
struct Controller : Object {
    WebView* view = nullptr;
    HWND parent = nullptr;
    // Once set, get_CoreWebView2 fails and commands are recorded without being carried out.
    bool closed = false;
    ~Controller() { releaseOwned(view); }
};

struct Environment : Object {};

struct Request : Object {
    std::wstring uri;
};

// Members are filled by CreateWebResourceResponse in this order. content may be null for an answer
// without a body.
struct Response : Object {
    IStream* content = nullptr;
    int status = 0;
    std::wstring reason;
    std::wstring headers;
    // IStream's table begins with IUnknown's methods, so the cast reaches the right Release.
    ~Response() { releaseInterface(reinterpret_cast<IUnknown*>(content)); }
};

// response stays null until a handler puts one, which is how fireRequest tells an unanswered
// request.
struct ResourceArgs : Object {
    Request* request = nullptr;
    Response* response = nullptr;
    ~ResourceArgs() {
        releaseOwned(request);
        releaseOwned(response);
    }
};

struct MessageArgs : Object {
    std::wstring source;
    std::wstring text;
};

struct FailedArgs : Object {
    COREWEBVIEW2_PROCESS_FAILED_KIND kind;
};

// The handlers write cancel, and runCommand reads it back once they have returned.
struct NavigationArgs : Object {
    std::wstring uri;
    BOOL cancel = FALSE;
};

struct MenuItem : Object {
    // Apart from Object::name, which is the object's name in the record.
    std::wstring itemName;
    COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND kind;
};

// Holds one reference on each item. An item the program removes leaves the list, so the destructor
// does not release it again.
struct MenuItems : Object {
    std::vector<MenuItem*> items{};
    ~MenuItems() {
        for (MenuItem*& item : items) releaseOwned(item);
    }
};

struct MoveFocusArgs : Object {
    COREWEBVIEW2_MOVE_FOCUS_REASON reason;
    BOOL handled = FALSE;
};

struct MenuArgs : Object {
    MenuItems* items = nullptr;
    BOOL handled = FALSE;
    ~MenuArgs() { releaseOwned(items); }
};

// Null until the first controller is made; a later one takes its place.
Controller* theController = nullptr;  // the one the window made, for the commands

// The lists are emptied as well as released, so the view's destructor does not let go of the same
// handlers twice.
void dropHandlers(WebView* view) {
    for (auto& [event, list] : view->handlers) {
        for (auto& [token, handler] : list) releaseInterface(handler);
        list.clear();
    }
}

// add_X and remove_X of one event: the handler is kept (one reference)
// until it is removed or the controller closes.
template <typename Handler>
HRESULT addHandler(void* me, const char* event, Handler* handler, EventRegistrationToken* token) {
    // A static in a template: each handler type has its own count from 1. Tokens are therefore
    // unique within one event, which is enough because removal searches that event's list alone.
    static INT64 tokens = 0;
    WebView* view = self<WebView>(me);
    // Recorded before the arguments are checked, so a refused registration shows in the record
    // too.
    record(view->name + ".add_" + event);
    if (handler == nullptr || token == nullptr) return E_POINTER;
    handler->lpVtbl->AddRef(handler);
    token->value = ++tokens;
    // Kept as IUnknown so that one map can hold handlers of different types. raise() casts back,
    // so it must be given the handler type that belongs to the event's name.
    view->handlers[event].emplace_back(token->value, reinterpret_cast<IUnknown*>(handler));
    return S_OK;
}

// An unknown or already removed token changes nothing and still answers S_OK; the record shows the
// attempt.
HRESULT removeHandler(void* me, const char* event, EventRegistrationToken token) {
    WebView* view = self<WebView>(me);
    record(view->name + ".remove_" + event);
    auto& list = view->handlers[event];
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->first == token.value) {
            // Gives back the reference addHandler took, before the entry that holds the pointer is
            // erased.
            releaseInterface(it->second);
            list.erase(it);
            return S_OK;
        }
    }
    return S_OK;
}

// Calls every handler of an event, each kept alive for its call.
template <typename Handler, typename Args>
void raise(WebView* view, const char* event, Args* args) {
    // Works on a copy, because a handler may add or remove registrations while it runs and so
    // change the list being walked.
    std::vector<IUnknown*> list;
    for (auto& [token, handler] : view->handlers[event]) {
        // The extra reference keeps a handler alive until its Invoke has returned, even if it
        // removes itself meanwhile.
        handler->lpVtbl->AddRef(handler);
        list.push_back(handler);
    }
    for (IUnknown* handler : list) {
        auto* typed = reinterpret_cast<Handler*>(handler);
        // The web view is the sender, and the handler's result is ignored.
        typed->lpVtbl->Invoke(typed, as<ICoreWebView2>(view), args);
        handler->lpVtbl->Release(handler);
    }
}

// Like the other tables here, this one is built on the first call and shared by later objects.
// Methods not set below keep answering E_NOTIMPL and leave a line in the record.
const ICoreWebView2Settings3Vtbl* settingsMethods() {
    static ICoreWebView2Settings3Vtbl* methods = [] {
        auto* m = newMethods<ICoreWebView2Settings3Vtbl>();
        // A lambda without captures converts to the C function pointer of the slot, which also
        // fixes the type of me.
        m->put_AreDevToolsEnabled = [](auto* me, BOOL value) -> HRESULT {
            record(self<Settings>(me)->name + ".put_AreDevToolsEnabled " + std::to_string(value));
            return S_OK;
        };
        m->put_IsStatusBarEnabled = [](auto* me, BOOL value) -> HRESULT {
            record(self<Settings>(me)->name + ".put_IsStatusBarEnabled " + std::to_string(value));
            return S_OK;
        };
        m->put_AreDefaultContextMenusEnabled = [](auto* me, BOOL value) -> HRESULT {
            record(self<Settings>(me)->name + ".put_AreDefaultContextMenusEnabled " + std::to_string(value));
            return S_OK;
        };
        m->put_IsZoomControlEnabled = [](auto* me, BOOL value) -> HRESULT {
            record(self<Settings>(me)->name + ".put_IsZoomControlEnabled " + std::to_string(value));
            return S_OK;
        };
        m->put_AreBrowserAcceleratorKeysEnabled = [](auto* me, BOOL value) -> HRESULT {
            record(self<Settings>(me)->name + ".put_AreBrowserAcceleratorKeysEnabled " + std::to_string(value));
            return S_OK;
        };
        return m;
    }();
    return methods;
}

// The table of version 11 starts with the methods of the versions before it, so this one table
// serves the eleven interface ids that newController lists.
const ICoreWebView2_11Vtbl* webViewMethods() {
    static ICoreWebView2_11Vtbl* methods = [] {
        auto* m = newMethods<ICoreWebView2_11Vtbl>();
        m->get_Settings = [](auto* me, ICoreWebView2Settings** out) -> HRESULT {
            WebView* view = self<WebView>(me);
            record(view->name + ".get_Settings");
            // The caller gets a reference of its own to release; the view keeps the one it has.
            addRef(view->settings);
            *out = as<ICoreWebView2Settings>(view->settings);
            return S_OK;
        };
        // Only recorded: nothing is loaded and no event follows. A NavigationStarting comes from
        // the "navigate" command.
        m->Navigate = [](auto* me, LPCWSTR uri) -> HRESULT {
            record(self<WebView>(me)->name + ".Navigate " + narrow(uri));
            return S_OK;
        };
        m->Reload = [](auto* me) -> HRESULT {
            record(self<WebView>(me)->name + ".Reload");
            return S_OK;
        };
        m->AddScriptToExecuteOnDocumentCreated =
            [](auto* me, LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*) -> HRESULT {
            // The length stands in for the script's text, counted in UTF-16 units, with 0 for
            // null. The completion handler is not called.
            record(self<WebView>(me)->name + ".AddScriptToExecuteOnDocumentCreated " +
                   std::to_string(script != nullptr ? wcslen(script) : 0) + " characters");
            return S_OK;
        };
        m->AddWebResourceRequestedFilter = [](auto* me, LPCWSTR uri,
                                              COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) -> HRESULT {
            WebView* view = self<WebView>(me);
            record(view->name + ".AddWebResourceRequestedFilter " + narrow(uri) + " " + std::to_string(context));
            // Remembered for fireRequest, which raises nothing for an address no filter covers.
            view->filters.emplace_back(uri, int(context));
            return S_OK;
        };
        // The script is not run and the completion handler is not called; the text in the record
        // is what a test can check.
        m->ExecuteScript = [](auto* me, LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler*) -> HRESULT {
            record(self<WebView>(me)->name + ".ExecuteScript " + narrow(script));
            return S_OK;
        };
        m->PostWebMessageAsString = [](auto* me, LPCWSTR text) -> HRESULT {
            record(self<WebView>(me)->name + ".PostWebMessageAsString " + narrow(text));
            return S_OK;
        };
        m->PostWebMessageAsJson = [](auto* me, LPCWSTR text) -> HRESULT {
            record(self<WebView>(me)->name + ".PostWebMessageAsJson " + narrow(text));
            return S_OK;
        };
// Makes the add and remove methods of one event. #NAME is both the word in the record and the key
// in handlers, so EVENT(ProcessFailed, ...) pairs with raise(view, "ProcessFailed", ...).
#define EVENT(NAME, HANDLER)                                                                         \
    m->add_##NAME = [](auto* me, HANDLER* handler, EventRegistrationToken* token) -> HRESULT {      \
        return addHandler(me, #NAME, handler, token);                                               \
    };                                                                                               \
    m->remove_##NAME = [](auto* me, EventRegistrationToken token) -> HRESULT {                      \
        return removeHandler(me, #NAME, token);                                                     \
    };
        // NavigationCompleted and NewWindowRequested can be registered like the others, but no
        // command raises them.
        EVENT(WebResourceRequested, ICoreWebView2WebResourceRequestedEventHandler)
        EVENT(WebMessageReceived, ICoreWebView2WebMessageReceivedEventHandler)
        EVENT(NavigationStarting, ICoreWebView2NavigationStartingEventHandler)
        EVENT(NavigationCompleted, ICoreWebView2NavigationCompletedEventHandler)
        EVENT(NewWindowRequested, ICoreWebView2NewWindowRequestedEventHandler)
        EVENT(ProcessFailed, ICoreWebView2ProcessFailedEventHandler)
        EVENT(ContextMenuRequested, ICoreWebView2ContextMenuRequestedEventHandler)
        EVENT(DocumentTitleChanged, ICoreWebView2DocumentTitleChangedEventHandler)
        EVENT(WindowCloseRequested, ICoreWebView2WindowCloseRequestedEventHandler)
#undef EVENT
        m->get_DocumentTitle = [](auto* me, LPWSTR* title) -> HRESULT {
            // Reads of the title are not recorded. The caller owns the copy it gets.
            if (title == nullptr) return E_POINTER;
            *title = coString(self<WebView>(me)->documentTitle);
            return S_OK;
        };
        return m;
    }();
    return methods;
}

const ICoreWebView2Controller2Vtbl* controllerMethods() {
    static ICoreWebView2Controller2Vtbl* methods = [] {
        auto* m = newMethods<ICoreWebView2Controller2Vtbl>();
        m->get_CoreWebView2 = [](auto* me, ICoreWebView2** out) -> HRESULT {
            Controller* controller = self<Controller>(me);
            record(controller->name + ".get_CoreWebView2");
            // The call is recorded first, so a program that asks for the view after Close can be
            // seen doing it.
            if (controller->closed) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
            addRef(controller->view);
            *out = as<ICoreWebView2>(controller->view);
            return S_OK;
        };
        m->put_Bounds = [](auto* me, RECT bounds) -> HRESULT {
            // The rectangle is recorded and not kept; the double has no window of its own to
            // place.
            record(self<Controller>(me)->name + ".put_Bounds " + rectText(bounds));
            return S_OK;
        };
        m->put_IsVisible = [](auto* me, BOOL visible) -> HRESULT {
            record(self<Controller>(me)->name + ".put_IsVisible " + std::to_string(visible));
            return S_OK;
        };
        // The controller's own event is kept with its view's events.
        m->add_MoveFocusRequested = [](auto* me, ICoreWebView2MoveFocusRequestedEventHandler* handler,
                                       EventRegistrationToken* token) -> HRESULT {
            // addHandler takes its first argument for a WebView, so the view is passed instead of
            // me. The record line therefore names the view, not the controller.
            return addHandler(as<ICoreWebView2>(self<Controller>(me)->view), "MoveFocusRequested", handler, token);
        };
        m->remove_MoveFocusRequested = [](auto* me, EventRegistrationToken token) -> HRESULT {
            // Must use the same view and the same name as the add, or the token would be looked up
            // in another list.
            return removeHandler(as<ICoreWebView2>(self<Controller>(me)->view), "MoveFocusRequested", token);
        };
        m->MoveFocus = [](auto* me, COREWEBVIEW2_MOVE_FOCUS_REASON reason) -> HRESULT {
            record(self<Controller>(me)->name + ".MoveFocus " + std::to_string(reason));
            return S_OK;
        };
        m->NotifyParentWindowPositionChanged = [](auto* me) -> HRESULT {
            record(self<Controller>(me)->name + ".NotifyParentWindowPositionChanged");
            return S_OK;
        };
        m->Close = [](auto* me) -> HRESULT {
            // May be called again: the handlers are dropped the first time, while the record gets
            // a line for each call.
            Controller* controller = self<Controller>(me);
            record(controller->name + ".Close");
            // The runtime lets go of every handler when its control closes.
            if (!controller->closed) dropHandlers(controller->view);
            controller->closed = true;
            return S_OK;
        };
        m->put_DefaultBackgroundColor = [](auto* me, COREWEBVIEW2_COLOR colour) -> HRESULT {
            // Alpha comes first, then red, green and blue: opaque red reads "255,255,0,0".
            record(self<Controller>(me)->name + ".put_DefaultBackgroundColor " + std::to_string(colour.A) + "," +
                   std::to_string(colour.R) + "," + std::to_string(colour.G) + "," + std::to_string(colour.B));
            return S_OK;
        };
        return m;
    }();
    return methods;
}

// Builds from the inside out. Each object starts with one reference, which passes to the object
// that owns it: settings to view, view to controller. The controller's own reference goes to the
// caller, so releasing the last one takes down all three.
Controller* newController(HWND parent) {
    Settings* settings = make<Settings>(settingsMethods(), "settings",
                                        {&IID_ICoreWebView2Settings, &IID_ICoreWebView2Settings2,
                                         &IID_ICoreWebView2Settings3});
    WebView* view = make<WebView>(webViewMethods(), "webview",
                                  {&IID_ICoreWebView2, &IID_ICoreWebView2_2, &IID_ICoreWebView2_3,
                                   &IID_ICoreWebView2_4, &IID_ICoreWebView2_5, &IID_ICoreWebView2_6,
                                   &IID_ICoreWebView2_7, &IID_ICoreWebView2_8, &IID_ICoreWebView2_9,
                                   &IID_ICoreWebView2_10, &IID_ICoreWebView2_11},
                                  settings);
    Controller* controller = make<Controller>(controllerMethods(), "controller",
                                              {&IID_ICoreWebView2Controller, &IID_ICoreWebView2Controller2}, view,
                                              parent);
    return controller;
}

// Offers the program the status only. The commands read the body, reason and headers straight from
// the Response.
const ICoreWebView2WebResourceResponseVtbl* responseMethods() {
    static ICoreWebView2WebResourceResponseVtbl* methods = [] {
        auto* m = newMethods<ICoreWebView2WebResourceResponseVtbl>();
        m->get_StatusCode = [](auto* me, int* status) -> HRESULT {
            *status = self<Response>(me)->status;
            return S_OK;
        };
        return m;
    }();
    return methods;
}

const ICoreWebView2EnvironmentVtbl* environmentMethods();

// Work for the window's thread, run by the timer (the runtime answers its
// completion handlers later, never inside the call that asked).
std::vector<std::function<void()>>& later() {
    // Filled by the two creation calls and emptied by tick().
    static std::vector<std::function<void()>> queued;
    return queued;
}

const ICoreWebView2EnvironmentVtbl* environmentMethods() {
    static ICoreWebView2EnvironmentVtbl* methods = [] {
        auto* m = newMethods<ICoreWebView2EnvironmentVtbl>();
        m->CreateCoreWebView2Controller =
            [](auto* me, HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) -> HRESULT {
            record(self<Environment>(me)->name + ".CreateCoreWebView2Controller");
            if (handler == nullptr) return E_POINTER;
            // The program may let go of its handler as soon as this call returns, so a reference
            // is held until the queued step has run.
            handler->lpVtbl->AddRef(handler);
            later().push_back([parent, handler] {
                Controller* controller = newController(parent);
                // Set before the handler is invoked, so the controller is known to the commands as
                // soon as the program has it.
                theController = controller;
                handler->lpVtbl->Invoke(handler, S_OK, as<ICoreWebView2Controller>(controller));
                handler->lpVtbl->Release(handler);
                // Gives up the creator's reference. The controller lives on only if the program
                // took one of its own during Invoke.
                release(controller);
            });
            return S_OK;
        };
        m->CreateWebResourceResponse = [](auto* me, IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                          ICoreWebView2WebResourceResponse** out) -> HRESULT {
            record(self<Environment>(me)->name + ".CreateWebResourceResponse " + std::to_string(status));
            // Balanced by the release in ~Response.
            if (content != nullptr) content->lpVtbl->AddRef(content);
            // A null reason or header text becomes an empty string, since a wstring cannot be
            // built from null. The new object's one reference goes to the caller.
            Response* response = make<Response>(responseMethods(), "response", {&IID_ICoreWebView2WebResourceResponse},
                                                content, status, reason ? reason : L"", headers ? headers : L"");
            *out = as<ICoreWebView2WebResourceResponse>(response);
            return S_OK;
        };
        return m;
    }();
    return methods;
}

}  // namespace
}  // namespace webview_double

namespace webview_double {
namespace {

// ---- the events' arguments ------------------------------------------------

const ICoreWebView2WebResourceRequestVtbl* requestMethods() {
    // The strings handed out here are fresh copies, which the caller frees with CoTaskMemFree.
    static ICoreWebView2WebResourceRequestVtbl* methods = [] {
        auto* m = newMethods<ICoreWebView2WebResourceRequestVtbl>();
        m->get_Uri = [](auto* me, LPWSTR* uri) -> HRESULT {
            *uri = coString(self<Request>(me)->uri);
            return S_OK;
        };
        // Each request is a GET; the "request" command has no way to name another method.
        m->get_Method = [](auto*, LPWSTR* method) -> HRESULT {
            *method = coString(L"GET");
            return S_OK;
        };
        return m;
    }();
    return methods;
}

const ICoreWebView2WebResourceRequestedEventArgsVtbl* resourceArgsMethods() {
    static ICoreWebView2WebResourceRequestedEventArgsVtbl* methods = [] {
        auto* m = newMethods<ICoreWebView2WebResourceRequestedEventArgsVtbl>();
        m->get_Request = [](auto* me, ICoreWebView2WebResourceRequest** request) -> HRESULT {
            ResourceArgs* args = self<ResourceArgs>(me);
            // A reference for the caller; the arguments keep their own until they are destroyed.
            addRef(args->request);
            *request = as<ICoreWebView2WebResourceRequest>(args->request);
            return S_OK;
        };
        m->put_Response = [](auto* me, ICoreWebView2WebResourceResponse* response) -> HRESULT {
            ResourceArgs* args = self<ResourceArgs>(me);
            record(args->name + ".put_Response");
            if (response == nullptr) return E_POINTER;
            // The new response is referenced before the old one is released. In the other order,
            // putting the same response twice could destroy it in between.
            addRef(reinterpret_cast<Object*>(response));
            releaseOwned(args->response);
            args->response = self<Response>(response);
            return S_OK;
        };
        // The same answer whatever the address, so a handler cannot tell a script or image from a
        // page by it.
        m->get_ResourceContext = [](auto*, COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) -> HRESULT {
            *context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT;
            return S_OK;
        };
        return m;
    }();
    return methods;
}

const ICoreWebView2WebMessageReceivedEventArgsVtbl* messageArgsMethods() {
    static ICoreWebView2WebMessageReceivedEventArgsVtbl* methods = [] {
        auto* m = newMethods<ICoreWebView2WebMessageReceivedEventArgsVtbl>();
        // The source is whatever the command named, so a test can send a message as if from a
        // foreign page.
        m->get_Source = [](auto* me, LPWSTR* source) -> HRESULT {
            *source = coString(self<MessageArgs>(me)->source);
            return S_OK;
        };
        m->TryGetWebMessageAsString = [](auto* me, LPWSTR* text) -> HRESULT {
            *text = coString(self<MessageArgs>(me)->text);
            return S_OK;
        };
        return m;
    }();
    return methods;
}

const ICoreWebView2ProcessFailedEventArgsVtbl* failedArgsMethods() {
    static ICoreWebView2ProcessFailedEventArgsVtbl* methods = [] {
        auto* m = newMethods<ICoreWebView2ProcessFailedEventArgsVtbl>();
        // The number given to the "process-failed" command, passed on unchanged.
        m->get_ProcessFailedKind = [](auto* me, COREWEBVIEW2_PROCESS_FAILED_KIND* kind) -> HRESULT {
            *kind = self<FailedArgs>(me)->kind;
            return S_OK;
        };
        return m;
    }();
    return methods;
}

const ICoreWebView2NavigationStartingEventArgsVtbl* navigationArgsMethods() {
    static ICoreWebView2NavigationStartingEventArgsVtbl* methods = [] {
        auto* m = newMethods<ICoreWebView2NavigationStartingEventArgsVtbl>();
        m->get_Uri = [](auto* me, LPWSTR* uri) -> HRESULT {
            *uri = coString(self<NavigationArgs>(me)->uri);
            return S_OK;
        };
        // The last value put stands, whichever handler put it.
        m->put_Cancel = [](auto* me, BOOL cancel) -> HRESULT {
            self<NavigationArgs>(me)->cancel = cancel;
            return S_OK;
        };
        m->get_Cancel = [](auto* me, BOOL* cancel) -> HRESULT {
            *cancel = self<NavigationArgs>(me)->cancel;
            return S_OK;
        };
        return m;
    }();
    return methods;
}

const ICoreWebView2ContextMenuItemVtbl* menuItemMethods() {
    static ICoreWebView2ContextMenuItemVtbl* methods = [] {
        auto* m = newMethods<ICoreWebView2ContextMenuItemVtbl>();
        // Empty for a separator, which get_Kind tells from a command.
        m->get_Name = [](auto* me, LPWSTR* name) -> HRESULT {
            *name = coString(self<MenuItem>(me)->itemName);
            return S_OK;
        };
        m->get_Kind = [](auto* me, COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND* kind) -> HRESULT {
            *kind = self<MenuItem>(me)->kind;
            return S_OK;
        };
        return m;
    }();
    return methods;
}

const ICoreWebView2ContextMenuItemCollectionVtbl* menuItemsMethods() {
    static ICoreWebView2ContextMenuItemCollectionVtbl* methods = [] {
        auto* m = newMethods<ICoreWebView2ContextMenuItemCollectionVtbl>();
        m->get_Count = [](auto* me, UINT32* count) -> HRESULT {
            *count = UINT32(self<MenuItems>(me)->items.size());
            return S_OK;
        };
        m->GetValueAtIndex = [](auto* me, UINT32 index, ICoreWebView2ContextMenuItem** item) -> HRESULT {
            MenuItems* items = self<MenuItems>(me);
            // An index past the end is refused and *item is left untouched.
            if (index >= items->items.size()) return E_INVALIDARG;
            addRef(items->items[index]);
            *item = as<ICoreWebView2ContextMenuItem>(items->items[index]);
            return S_OK;
        };
        m->RemoveValueAtIndex = [](auto* me, UINT32 index) -> HRESULT {
            MenuItems* items = self<MenuItems>(me);
            if (index >= items->items.size()) return E_INVALIDARG;
            // Gives up the collection's reference; an item the program still holds stays alive.
            release(items->items[index]);
            // Later items move down by one. Removing index 0 of A,B,C leaves B at 0, so the
            // program has to look at the same index again.
            items->items.erase(items->items.begin() + index);
            return S_OK;
        };
        return m;
    }();
    return methods;
}

const ICoreWebView2MoveFocusRequestedEventArgsVtbl* moveFocusArgsMethods() {
    static ICoreWebView2MoveFocusRequestedEventArgsVtbl* methods = [] {
        auto* m = newMethods<ICoreWebView2MoveFocusRequestedEventArgsVtbl>();
        m->get_Reason = [](auto* me, COREWEBVIEW2_MOVE_FOCUS_REASON* reason) -> HRESULT {
            *reason = self<MoveFocusArgs>(me)->reason;
            return S_OK;
        };
        // Read by fireMoveFocus for the record after the last handler has returned.
        m->put_Handled = [](auto* me, BOOL handled) -> HRESULT {
            self<MoveFocusArgs>(me)->handled = handled;
            return S_OK;
        };
        m->get_Handled = [](auto* me, BOOL* handled) -> HRESULT {
            *handled = self<MoveFocusArgs>(me)->handled;
            return S_OK;
        };
        return m;
    }();
    return methods;
}

const ICoreWebView2ContextMenuRequestedEventArgsVtbl* menuArgsMethods() {
    static ICoreWebView2ContextMenuRequestedEventArgsVtbl* methods = [] {
        auto* m = newMethods<ICoreWebView2ContextMenuRequestedEventArgsVtbl>();
        m->get_MenuItems = [](auto* me, ICoreWebView2ContextMenuItemCollection** items) -> HRESULT {
            MenuArgs* args = self<MenuArgs>(me);
            // The collection itself is handed out, not a copy, so what the program removes is gone
            // when fireMenu lists the rest.
            addRef(args->items);
            *items = as<ICoreWebView2ContextMenuItemCollection>(args->items);
            return S_OK;
        };
        m->put_Handled = [](auto* me, BOOL handled) -> HRESULT {
            self<MenuArgs>(me)->handled = handled;
            return S_OK;
        };
        m->get_Handled = [](auto* me, BOOL* handled) -> HRESULT {
            *handled = self<MenuArgs>(me)->handled;
            return S_OK;
        };
        return m;
    }();
    return methods;
}

// ---- the commands -----------------------------------------------------------

bool matchesFilter(const WebView* view, const std::wstring& uri) {
    // Filters are tried in the order they were added, and with none registered no address matches.
    for (const auto& [filter, context] : view->filters) {
        // A filter is an address with '*' standing for any text.
        size_t star = filter.find(L'*');
        if (star == std::wstring::npos ? uri == filter
                                       : uri.compare(0, star, filter, 0, star) == 0 && star == filter.size() - 1) {
            return true;
        }
    }
    return false;
}

// Finds a header by name, ignoring case, and gives its value without leading spaces. From
// "Content-Type: text/html" followed by CR LF and more lines, it gives "text/html".
std::string headerValue(const std::wstring& headers, const std::wstring& name) {
    std::wistringstream lines(headers);
    std::wstring line;
    while (std::getline(lines, line)) {
        // getline splits at the line feed, so the carriage return of a CR LF ending is still
        // there.
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        // The length test makes line[name.size()] a valid index. The colon test keeps a longer
        // header that merely begins with the name from matching.
        if (line.size() > name.size() && _wcsnicmp(line.c_str(), name.c_str(), name.size()) == 0 &&
            line[name.size()] == L':') {
            // A header with nothing but spaces after its colon gives an empty value.
            size_t value = line.find_first_not_of(L' ', name.size() + 1);
            return narrow(line.substr(value == std::wstring::npos ? line.size() : value).c_str());
        }
    }
    return "";
}

void saveBody(IStream* content, const std::wstring& file) {
    // Opened before the null check, so an answer without content still leaves an empty file.
    std::ofstream out(file.c_str(), std::ios::binary);
    if (content == nullptr) return;
    LARGE_INTEGER start{};
    // Whoever filled the stream may have left its position at the end, and reading from there
    // would give nothing.
    content->lpVtbl->Seek(content, start, STREAM_SEEK_SET, nullptr);
    char buffer[65536];
    ULONG read = 0;
    // Reading at the end of a stream can still report success, so a count of 0 bytes has to end
    // the loop.
    while (SUCCEEDED(content->lpVtbl->Read(content, buffer, sizeof buffer, &read)) && read > 0) {
        out.write(buffer, read);
    }
}

void fireRequest(WebView* view, const std::wstring& uri) {
    // Counts answered requests for the life of the process. An unfiltered or unanswered one takes
    // no number, so the first answer is always body-1.
    static int bodies = 0;
    if (!matchesFilter(view, uri)) {
        record("event WebResourceRequested " + narrow(uri.c_str()) + " not filtered");
        return;
    }
    // The request's one reference passes to the arguments, which release it when they go.
    Request* request = make<Request>(requestMethods(), "request", {&IID_ICoreWebView2WebResourceRequest}, uri);
    ResourceArgs* args = make<ResourceArgs>(resourceArgsMethods(), "resource-args",
                                            {&IID_ICoreWebView2WebResourceRequestedEventArgs}, request);
    raise<ICoreWebView2WebResourceRequestedEventHandler>(view, "WebResourceRequested",
                                                         as<ICoreWebView2WebResourceRequestedEventArgs>(args));
    std::string answer = "no response";
    // Still null if no handler put a response, and then the record says "no response".
    if (Response* response = args->response) {
        std::string body = "body-" + std::to_string(++bodies);
        // Without a folder nothing is written, though the number has been taken.
        if (!folder.empty()) saveBody(response->content, folder + L"\\" + widen(body));
        answer = "status=" + std::to_string(response->status) + " reason=" + narrow(response->reason.c_str()) +
                 " type=" + headerValue(response->headers, L"Content-Type") + " body=" + body;
    }
    // Written after the handlers ran, so the lines of their own calls come before this one.
    record("event WebResourceRequested " + narrow(uri.c_str()) + " " + answer);
    // Lets go of the request and response too, so this has to follow the last use of response
    // above.
    release(args);
}

void fireMenu(WebView* view, const std::string& list) {
    MenuItems* items = make<MenuItems>(menuItemsMethods(), "menu-items", {&IID_ICoreWebView2ContextMenuItemCollection});
    std::istringstream names(list);
    std::string name;
    while (std::getline(names, name, ',')) {
        // "Copy,-,Paste" makes a command, a separator with an empty name, and another command.
        bool separator = name == "-";
        items->items.push_back(make<MenuItem>(menuItemMethods(), "menu-item", {&IID_ICoreWebView2ContextMenuItem},
                                              separator ? L"" : widen(name),
                                              separator ? COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR
                                                        : COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_COMMAND));
    }
    MenuArgs* args = make<MenuArgs>(menuArgsMethods(), "menu-args", {&IID_ICoreWebView2ContextMenuRequestedEventArgs},
                                    items);
    raise<ICoreWebView2ContextMenuRequestedEventHandler>(view, "ContextMenuRequested",
                                                         as<ICoreWebView2ContextMenuRequestedEventArgs>(args));
    std::string left;
    // Reads the list after the handlers changed it: if the separator of "Copy,-,Paste" was
    // removed, left is "Copy,Paste". items belongs to args, so this must happen before args is
    // released.
    for (MenuItem* item : items->items) {
        if (!left.empty()) left += ',';
        left += item->kind == COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR ? std::string("-")
                                                                            : narrow(item->itemName.c_str());
    }
    record("event ContextMenuRequested left=" + left + " handled=" + std::to_string(args->handled));
    release(args);
}

// The controller's event: its handlers get the controller as the sender.
void fireMoveFocus(Controller* controller, COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
    MoveFocusArgs* args = make<MoveFocusArgs>(moveFocusArgsMethods(), "move-focus-args",
                                              {&IID_ICoreWebView2MoveFocusRequestedEventArgs}, reason);
    // raise() always passes the web view as sender, so the loop is written out here, with the same
    // copy and extra references for handlers that unregister themselves.
    std::vector<IUnknown*> list;
    for (auto& [token, handler] : controller->view->handlers["MoveFocusRequested"]) {
        handler->lpVtbl->AddRef(handler);
        list.push_back(handler);
    }
    for (IUnknown* handler : list) {
        auto* typed = reinterpret_cast<ICoreWebView2MoveFocusRequestedEventHandler*>(handler);
        typed->lpVtbl->Invoke(typed, as<ICoreWebView2Controller>(controller),
                              as<ICoreWebView2MoveFocusRequestedEventArgs>(args));
        handler->lpVtbl->Release(handler);
    }
    record("event MoveFocusRequested reason=" + std::to_string(reason) + " handled=" + std::to_string(args->handled));
    release(args);
}

// Runs one line: the first word chooses the command, and the remainder, less its leading spaces,
// is its argument. "move 10 20" gives "move" and "10 20"; a lone word leaves rest empty.
void runCommand(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::string rest;
    std::getline(words >> std::ws, rest);
    record("command " + line);
    Controller* controller = theController;
    // Before the controller exists, or once it is closed, the command is used up and not kept for
    // later. A script has to wait for the control before it sends commands.
    if (controller == nullptr || controller->closed) {
        record("command without a control: " + line);
        record("done " + line);
        return;
    }
    WebView* view = controller->view;
    HWND window = controller->parent;
    if (command == "navigate") {
        NavigationArgs* args = make<NavigationArgs>(navigationArgsMethods(), "navigation-args",
                                                    {&IID_ICoreWebView2NavigationStartingEventArgs}, widen(rest));
        raise<ICoreWebView2NavigationStartingEventHandler>(view, "NavigationStarting",
                                                           as<ICoreWebView2NavigationStartingEventArgs>(args));
        // cancel is known only now that the handlers have returned.
        record("event NavigationStarting " + rest + " cancel=" + std::to_string(args->cancel));
        release(args);
    } else if (command == "request") {
        fireRequest(view, widen(rest));
    } else if (command == "message") {
        // Splits at the first space, so the text may hold spaces itself. With no space find()
        // gives npos: the whole of rest is the source and the text is empty.
        std::string source = rest.substr(0, rest.find(' '));
        std::string text = rest.size() > source.size() ? rest.substr(source.size() + 1) : "";
        MessageArgs* args = make<MessageArgs>(messageArgsMethods(), "message-args",
                                              {&IID_ICoreWebView2WebMessageReceivedEventArgs}, widen(source), widen(text));
        // Recorded before the event is raised, so whatever the program does in answer follows this
        // line.
        record("event WebMessageReceived from " + source);
        raise<ICoreWebView2WebMessageReceivedEventHandler>(view, "WebMessageReceived",
                                                           as<ICoreWebView2WebMessageReceivedEventArgs>(args));
        release(args);
    } else if (command == "process-failed") {
        // The argument must be a number, as std::stoi throws on anything else.
        FailedArgs* args = make<FailedArgs>(failedArgsMethods(), "failed-args",
                                            {&IID_ICoreWebView2ProcessFailedEventArgs},
                                            COREWEBVIEW2_PROCESS_FAILED_KIND(std::stoi(rest)));
        record("event ProcessFailed " + rest);
        raise<ICoreWebView2ProcessFailedEventHandler>(view, "ProcessFailed",
                                                      as<ICoreWebView2ProcessFailedEventArgs>(args));
        release(args);
    } else if (command == "context-menu") {
        fireMenu(view, rest);
    } else if (command == "title") {
        // The event's arguments are always null; the title is the view's.
        view->documentTitle = widen(rest);
        // The title was set just before, because a handler reads it through get_DocumentTitle
        // during this call.
        raise<ICoreWebView2DocumentTitleChangedEventHandler>(view, "DocumentTitleChanged",
                                                             static_cast<IUnknown*>(nullptr));
        wchar_t shown[512] = L"";
        // Shows what the program made of the new title; a window text over 511 characters is cut.
        GetWindowTextW(window, shown, 512);
        record("window title=" + narrow(shown));
    } else if (command == "move-focus") {
        fireMoveFocus(controller, COREWEBVIEW2_MOVE_FOCUS_REASON(std::stoi(rest)));
    } else if (command == "page-close") {
        record("event WindowCloseRequested");
        raise<ICoreWebView2WindowCloseRequestedEventHandler>(view, "WindowCloseRequested", static_cast<IUnknown*>(nullptr));
    } else if (command == "resize") {
        int width = 0, height = 0;
        std::istringstream(rest) >> width >> height;
        // SWP_NOMOVE makes the two zeros meaningless, and SWP_NOZORDER does the same for the null
        // window.
        SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    } else if (command == "move") {
        int x = 0, y = 0;
        std::istringstream(rest) >> x >> y;
        // The reverse of "resize": the place counts and the zero size is ignored.
        SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    } else if (command == "minimize") {
        ShowWindow(window, SW_MINIMIZE);
    } else if (command == "restore") {
        ShowWindow(window, SW_RESTORE);
    } else if (command == "activate") {
        // Made on this same thread, because SetActiveWindow works on windows of the calling
        // thread's message queue.
        HWND other = CreateWindowExW(0, L"STATIC", L"another window", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr,
                                     nullptr, nullptr, nullptr);
        SetActiveWindow(other);
        // Divides the record: lines caused by losing activation come before it, lines caused by
        // regaining it after.
        record("active: another window");
        SetActiveWindow(window);
        DestroyWindow(other);
    } else if (command == "close") {
        // Posted, not sent: the window handles it after this command has finished, so the client
        // size and the "done" line below are still recorded with the window in place.
        PostMessageW(window, WM_CLOSE, 0, 0);
    } else {
        record("unknown command: " + line);
    }
    RECT client{};
    // Read after each command that was carried out, so a resize or minimize shows its effect
    // without a command of its own.
    GetClientRect(window, &client);
    record("window client=" + rectText(client) + " iconic=" + std::to_string(IsIconic(window) ? 1 : 0));
    record("done " + line);
}

// Runs the queued creations first and then the new commands, so a controller made in this tick can
// already take commands in it.
void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    static bool running = false;  // a command may run a modal loop that ticks again
    if (running) return;
    running = true;
    std::vector<std::function<void()>> work;
    // Taken out before running, because a step may queue more: the program may ask for its
    // controller from inside the environment's handler. That work goes to the emptied list and
    // runs on the next tick.
    work.swap(later());
    for (auto& step : work) step();
    // The offset lasts from tick to tick, so a script must append to the file. Rewriting it would
    // leave the new start unread.
    static size_t done = 0;  // bytes of the command file already run
    if (!folder.empty()) {
        // Opened afresh each time to see what was added. Binary mode keeps the offset a true count
        // of bytes.
        std::ifstream commands((folder + L"\\commands").c_str(), std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(commands)), std::istreambuf_iterator<char>());
        size_t end;
        // Only a line ended by a line feed is run; one that is half written waits for a later
        // tick.
        while ((end = all.find('\n', done)) != std::string::npos) {
            std::string line = all.substr(done, end - done);
            // Moved on before the command runs, so no line is run twice.
            done = end + 1;
            // The file may have CR LF endings, and the return must not become part of the
            // argument.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) runCommand(line);
        }
    }
    running = false;
}

}  // namespace

void record(const std::string& line) {
    std::lock_guard lock(recordMutex);
    if (recordFile == nullptr) return;
    std::fputs((line + "\n").c_str(), recordFile);
    // Flushed line by line, so a script can follow the record while the program runs and a crash
    // loses no finished line.
    std::fflush(recordFile);
}

}  // namespace webview_double

using namespace webview_double;

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE GetAvailableCoreWebView2BrowserVersionString(
    PCWSTR browserExecutableFolder, LPWSTR* version) {
    // A null folder is passed on to narrow() like any other, so the record shows how the program
    // asked.
    record("loader.GetAvailableCoreWebView2BrowserVersionString " + narrow(browserExecutableFolder));
    if (version == nullptr) return E_POINTER;
    *version = coString(L"120.0.2210.91");
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browserExecutableFolder, PCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    record("loader.CreateCoreWebView2EnvironmentWithOptions browser=" + narrow(browserExecutableFolder) +
           " userData=" + narrow(userDataFolder) + " options=" + (options != nullptr ? "given" : "none"));
    if (handler == nullptr) return E_POINTER;
    // An environment needs a user data folder here: a program that leaves it out gets an error at
    // once, and its handler is never called.
    if (userDataFolder == nullptr || *userDataFolder == L'\0') return E_INVALIDARG;
    // The window's thread runs a message loop: the timer answers there.
    SetTimer(nullptr, 0, 20, tick);
    // Held for the queued step, which runs after this function has returned.
    handler->lpVtbl->AddRef(handler);
    later().push_back([handler] {
        Environment* environment = make<Environment>(environmentMethods(), "environment",
                                                     {&IID_ICoreWebView2Environment});
        handler->lpVtbl->Invoke(handler, S_OK, as<ICoreWebView2Environment>(environment));
        handler->lpVtbl->Release(handler);
        // As with the controller, the environment outlives this step only if the handler took a
        // reference.
        release(environment);
    });
    // Says only that the creation was accepted; the environment itself arrives through the
    // handler, once the caller's message loop runs the timer.
    return S_OK;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        wchar_t value[MAX_PATH];
        DWORD length = GetEnvironmentVariableW(L"TARNWICK_WEBVIEW_DOUBLE", value, MAX_PATH);
        // 0 means the variable is unset or empty, and MAX_PATH or more that the value did not fit.
        // Either way nothing is recorded and the objects behave the same.
        if (length > 0 && length < MAX_PATH) {
            folder.assign(value, length);
            // Appends, so a second run with the same folder continues the record. Binary mode
            // keeps line feeds as they are.
            recordFile = _wfopen((folder + L"\\calls.log").c_str(), L"ab");
        }
    } else if (reason == DLL_PROCESS_DETACH) {
        // Taken before the record is closed: each object left over gets its line, then the total
        // follows.
        std::vector<std::string> alive = liveObjects();
        for (const std::string& name : alive) record("alive at exit: " + name);
        record("end: " + std::to_string(alive.size()) + " alive");
        if (recordFile != nullptr) std::fclose(recordFile);
        // Cleared so that a call to record() after this point finds null and returns, instead of
        // writing to a closed file.
        recordFile = nullptr;
    }
    return TRUE;
}
