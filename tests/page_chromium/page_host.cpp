// The page as the Windows window shows it, for headless Chromium: serves the
// compiled page on 127.0.0.1, and carries the bridge's numbered messages
// (the ones a WebView2 page sends with window.chrome.webview.postMessage) to
// the real App and its answers back, as the Windows backend does. The
// dialogs, the clipboard and the dropped files are a double whose answers the
// test sets; every call passes a CallGate, which counts it and can hold or
// fail it.
//
// It prints the page's address on its first line and runs until its
// standard input closes; with --bridge-script it prints the bridge's script
// (the one the Windows backend runs before the page's) and ends. Besides the
// page's own files it answers:
//   GET  /test/answers     the event stream of the answers (one JSON line each)
//   POST /test/message     one message of the page
//   POST /test/control     {"dialog": path or "", "dialogFiles": [path, ...]
//                          (the dialog where several may be picked),
//                          "dialogError", "clipboard",
//                          "hold": operation, "release": true,
//                          "fail": operation, "failText"}: any of them
//   GET  /test/state       {"finished": {op: n}, "arguments": {op: json},
//                          "holding", "saveName"}
//   POST /test/oracle/reading-error, /test/oracle/excerpt  with a sample:
//                          what the App makes of its reading error, for the
//                          tests' expected texts
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/error_location.h"
#include "app/fake_dialogs.h"
#include "app/temp_folder.h"
#include "call_gate.h"
#include "loopback_server.h"
#include "schema/jsonvalue.h"
#include "schema/model.h"
#include "schema/quote.h"
#include "shell/bridge_protocol.h"
#include "shell/page_assets.h"
#include "window/window_settings.h"

namespace tarnwick::page_chromium {
namespace {

using schema::QuoteString;

// The test's dialogs and clipboard, set from the server's threads while the
// App's calls read them on others.
class GuardedDialogs : public app::testing::FakeDialogs {
public:
    std::mutex mutex;

    Result<std::string> OpenFileDialog(const shell::DialogOptions& options) override {
        std::lock_guard lock(mutex);
        return FakeDialogs::OpenFileDialog(options);
    }
    Result<std::string> SaveFileDialog(const shell::DialogOptions& options) override {
        std::lock_guard lock(mutex);
        return FakeDialogs::SaveFileDialog(options);
    }
    Result<std::vector<std::string>> OpenFilesDialog(const shell::DialogOptions& options) override {
        std::lock_guard lock(mutex);
        return FakeDialogs::OpenFilesDialog(options);
    }
    Result<std::string> ReadClipboardText() override {
        std::lock_guard lock(mutex);
        return FakeDialogs::ReadClipboardText();
    }
    Result<std::vector<std::string>> DroppedFilePaths(int64_t id) override {
        std::lock_guard lock(mutex);
        return FakeDialogs::DroppedFilePaths(id);
    }
};

HttpResponse json(std::string body) { return {200, "OK", "application/json", std::move(body)}; }
HttpResponse badRequest(std::string why) { return {400, "Bad Request", "text/plain; charset=utf-8", std::move(why)}; }

class PageHost {
public:
    PageHost() : settings_(programSettings(app_)), assets_(settings_.Assets) {
        // The page's choices last in a scratch folder, never the user's.
        app_.useSettingsFolder(settingsFolder_.text());
        settings_.OnStartup(&dialogs_);
        settings_.Bound = gate_->wrap(settings_.Bound);
        bridgeScript_ = shell::BridgeScript(settings_.Bound, shell::BridgeTransport::NumberedMessages);
    }

    void attach(LoopbackServer* server) { server_ = server; }

    HttpResponse handle(const HttpRequest& request) {
        if (request.Method == "POST" && request.Path == "/test/message") return receive(request.Body);
        if (request.Method == "POST" && request.Path == "/test/control") return control(request.Body);
        if (request.Method == "GET" && request.Path == "/test/state") return state();
        if (request.Method == "POST" && request.Path.starts_with("/test/oracle/")) return oracle(request);
        if (request.Method != "GET") return {405, "Method Not Allowed", "text/plain", ""};
        shell::PageResponse page = shell::RespondTo(assets_, request.Path);
        return {page.Status, std::string(page.Reason), std::string(page.MimeType), std::string(page.Body)};
    }

    const std::string& bridgeScript() const { return bridgeScript_; }

    // Lets every held call go, so that the process can end.
    void releaseAll() { gate_->release(); }
    // The process ends without destructors (see main): removed by hand.
    void removeSettingsFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(settingsFolder_.path(), ignored);
    }

private:
    // As the Windows backend takes a web message: a message that is no call
    // of the bridge's script gets no answer, an unknown operation an error,
    // and every call runs on a thread of its own and answers when it ends.
    HttpResponse receive(const std::string& message) {
        Result<shell::BridgeCall> call = shell::ParseBridgeCall(message);
        if (!call.ok()) return {204, "No Content", "text/plain", ""};
        const shell::Operation* operation = shell::FindOperation(settings_.Bound, call->Name);
        if (operation == nullptr) {
            server_->push(shell::EncodeBridgeAnswer(call->Id, Error::refused("unknown operation: " + call->Name)));
            return {204, "No Content", "text/plain", ""};
        }
        std::thread([this, op = *operation, id = call->Id, arguments = std::move(call->Arguments)] {
            const CancelFlag notCancelled;
            server_->push(shell::EncodeBridgeAnswer(id, shell::CallOperation(op, arguments, notCancelled)));
        }).detach();
        return {204, "No Content", "text/plain", ""};
    }

    HttpResponse control(const std::string& body) {
        Result<schema::DecodedDocument> doc = schema::decodeJSON(body);
        if (!doc.ok() || doc->values[doc->root].type != schema::DecodedValue::Object) {
            return badRequest("the control request is not a JSON object");
        }
        const schema::DecodedValue& root = doc->values[doc->root];
        std::string failName, failText = "failed";
        bool failCancelled = false;
        for (size_t i = 0; i < root.keys.size(); ++i) {
            const std::string& key = root.keys[i];
            const std::string& text = doc->values[root.items[i]].text;
            std::lock_guard lock(dialogs_.mutex);
            if (key == "dialog") {
                dialogs_.answer = text;
                dialogs_.answers.reset();
            } else if (key == "dialogFiles") {
                std::vector<std::string> paths;
                for (uint32_t item : doc->values[root.items[i]].items) paths.push_back(doc->values[item].text);
                dialogs_.answers = paths;
            } else if (key == "dialogError") {
                dialogs_.answer = Error::io(text);
            } else if (key == "clipboard") {
                dialogs_.clipboard = text;
            } else if (key == "hold") {
                gate_->holdNext(text);
            } else if (key == "release") {
                gate_->release();
            } else if (key == "fail") {
                failName = text;
            } else if (key == "failText") {
                failText = text;
            } else if (key == "failCancelled") {
                failCancelled = doc->values[root.items[i]].boolean;
            } else {
                return badRequest("unknown control: " + key);
            }
        }
        if (!failName.empty()) {
            gate_->failNext(failName, Error(failCancelled ? ErrorKind::Cancelled : ErrorKind::Internal, failText));
        }
        return json("{}");
    }

    HttpResponse state() {
        std::string finished, arguments;
        for (const shell::Operation& op : settings_.Bound) {
            const char* comma = finished.empty() ? "" : ",";
            finished += comma + QuoteString(op.Name) + ":" + std::to_string(gate_->finished(op.Name));
            arguments += comma + QuoteString(op.Name) + ":" + QuoteString(gate_->lastArguments(op.Name));
        }
        std::string saveName = "null";
        {
            std::lock_guard lock(dialogs_.mutex);
            if (dialogs_.saveAsked) saveName = QuoteString(dialogs_.saveAsked->DefaultFilename);
        }
        return json("{\"finished\":{" + finished + "},\"arguments\":{" + arguments + "},\"holding\":" +
                    (gate_->holding() ? "true" : "false") + ",\"saveName\":" + saveName + "}");
    }

    HttpResponse oracle(const HttpRequest& request) {
        Result<schema::Schema> read = schema::Infer(request.Body, "Root");
        if (read.ok()) return badRequest("the sample has no reading error");
        if (request.Path == "/test/oracle/reading-error") {
            app::GenerateResponse answer = app_.GenerateModels({request.Body, "Root"});
            return json("{\"line\":" + std::to_string(answer.Line) + ",\"column\":" + std::to_string(answer.Column) +
                        ",\"error\":" + QuoteString(answer.Error) + "}");
        }
        if (request.Path == "/test/oracle/excerpt") {
            std::optional<app::ErrorExcerpt> excerpt = app::excerptAroundError(request.Body, read.error());
            if (!excerpt) return badRequest("no excerpt");
            return json("{\"firstLine\":" + std::to_string(excerpt->FirstLine) +
                        ",\"text\":" + QuoteString(excerpt->Text) + "}");
        }
        return badRequest("unknown oracle: " + request.Path);
    }

    app::testing::TempFolder settingsFolder_;
    app::App app_ = app::NewApp();
    GuardedDialogs dialogs_;
    std::shared_ptr<page::testing::CallGate> gate_ = std::make_shared<page::testing::CallGate>();
    shell::Settings settings_;
    shell::PageAssets assets_;
    std::string bridgeScript_;
    LoopbackServer* server_ = nullptr;
};

}  // namespace
}  // namespace tarnwick::page_chromium

int main(int argc, char** argv) {
    using namespace tarnwick::page_chromium;
    auto host = std::make_unique<PageHost>();
    if (argc == 2 && std::string(argv[1]) == "--bridge-script") {
        std::cout << host->bridgeScript();
        return 0;
    }
    auto server = LoopbackServer::start([&host](const HttpRequest& request) { return host->handle(request); },
                                        "/test/answers");
    if (!server.ok()) {
        std::fprintf(stderr, "page_host: %s\n", server.error().text().c_str());
        return 1;
    }
    host->attach(server.value().get());
    std::printf("http://127.0.0.1:%d\n", server.value()->port());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    // The server's threads may still be in a call: the process ends under
    // them rather than tearing down what they use.
    host->releaseAll();
    host->removeSettingsFolder();
    std::fflush(nullptr);
    std::_Exit(0);
}
