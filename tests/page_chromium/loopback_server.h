// A very small HTTP/1.1 server on 127.0.0.1 for the test host: one request
// per connection (each answered with "Connection: close"), and one event
// stream (text/event-stream) that stays open for the messages the host
// pushes to the page.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "common/result.h"

namespace tarnwick::page_chromium {

struct HttpRequest {
    std::string Method;
    std::string Path;  // without the query
    std::string Body;
};

struct HttpResponse {
    int Status = 200;
    std::string Reason = "OK";
    std::string ContentType = "text/plain; charset=utf-8";
    std::string Body;
};

class LoopbackServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    // Listens on an ephemeral port of 127.0.0.1; a GET of streamPath opens
    // the event stream, every other request goes to the handler, each on a
    // thread of its own.
    static Result<std::unique_ptr<LoopbackServer>> start(Handler handler, std::string streamPath);
    ~LoopbackServer();

    int port() const { return port_; }

    // Sends one event to the page's stream. Events wait while no stream is
    // open, and are sent in order when one opens.
    void push(const std::string& data);

private:
    LoopbackServer(int listener, int port, Handler handler, std::string streamPath);
    void acceptLoop();
    void serve(int connection);
    void openStream(int connection);
    void flushLocked();

    int listener_;
    int port_;
    Handler handler_;
    std::string streamPath_;
    std::mutex streamMutex_;
    int stream_ = -1;
    std::deque<std::string> waiting_;
};

}  // namespace tarnwick::page_chromium
