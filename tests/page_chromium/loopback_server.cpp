#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <thread>

namespace tarnwick::page_chromium {
namespace {

bool sendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a connection closed by the other side into an error return; without
        // it SIGPIPE would end the process. A send may take only part: if 4 of 10 bytes go out,
        // the loop goes on with the remaining 6.
        ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(size_t(sent));
    }
    return true;
}

// The header value of a name (lower case) in the header block, or "".
std::string headerValue(std::string_view headers, std::string_view name) {
    size_t at = 0;
    while (at < headers.size()) {
        size_t end = headers.find("\r\n", at);
        // The block was cut before its closing blank line, so its last header has no line end of
        // its own.
        if (end == std::string_view::npos) end = headers.size();
        std::string_view line = headers.substr(at, end - at);
        size_t colon = line.find(':');
        // Comparing the colon's position with the name's length first rules out most lines and
        // keeps name[i] in range: in "Content-Length: 12" the colon is at 14, the length of
        // "content-length". A line without a colon gives npos and never matches.
        if (colon == name.size()) {
            bool same = true;
            for (size_t i = 0; i < colon; ++i) same = same && std::tolower(line[i]) == name[i];
            if (same) {
                std::string_view value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
                return std::string(value);
            }
        }
        at = end + 2;
    }
    return "";
}

// Reads one request; false when the connection ends before it is whole.
bool readRequest(int connection, HttpRequest& request) {
    std::string data;
    char buffer[65536];
    size_t headerEnd;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data.append(buffer, size_t(got));
    }
    std::string_view head(data.data(), headerEnd);
    size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    size_t space = requestLine.find(' ');
    // Without a first space, space + 1 wraps round to 0 and this search finds nothing either; the
    // check below covers both cases.
    size_t space2 = requestLine.find(' ', space + 1);
    if (space == std::string_view::npos || space2 == std::string_view::npos) return false;
    request.Method = std::string(requestLine.substr(0, space));
    std::string_view target = requestLine.substr(space + 1, space2 - space - 1);
    // "/a?x=1" becomes "/a", so the handler and the stream path comparison see no query.
    request.Path = std::string(target.substr(0, target.find_first_of("?#")));
    size_t length = 0;
    std::string lengthText =
        lineEnd == std::string_view::npos ? "" : headerValue(head.substr(lineEnd + 2), "content-length");
    if (!lengthText.empty()) {
        auto [end, ec] = std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), length);
        // The whole value must be a number that fits: "12x" is refused, not read as 12. Without
        // the header the length stays 0 and the body is empty.
        if (ec != std::errc() || end != lengthText.data() + lengthText.size()) return false;
    }
    // The reads for the header may already have brought in part of the body, or all of it.
    request.Body = data.substr(headerEnd + 4);
    while (request.Body.size() < length) {
        ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        request.Body.append(buffer, size_t(got));
    }
    // Drops bytes beyond the stated length; the connection carries just one request, so nothing
    // later needs them.
    request.Body.resize(length);
    return true;
}

}  // namespace

Result<std::unique_ptr<LoopbackServer>> LoopbackServer::start(Handler handler, std::string streamPath) {
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return Error::io(std::string("no socket: ") + std::strerror(errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // the system picks a free port
    socklen_t size = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 64) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // Saved before close, which may change errno.
        std::string why = std::strerror(errno);
        ::close(listener);
        return Error::io("cannot listen on 127.0.0.1: " + why);
    }
    // getsockname has replaced the port 0 in address with the one the system picked. The socket is
    // already listening, so a client can connect as soon as start returns.
    std::unique_ptr<LoopbackServer> server(
        new LoopbackServer(listener, ntohs(address.sin_port), std::move(handler), std::move(streamPath)));
    // The pointer stays valid when the caller moves the unique_ptr, since the server itself does
    // not move.
    std::thread([self = server.get()] { self->acceptLoop(); }).detach();
    return server;
}

LoopbackServer::LoopbackServer(int listener, int port, Handler handler, std::string streamPath)
    : listener_(listener), port_(port), handler_(std::move(handler)), streamPath_(std::move(streamPath)) {}

// The host ends the process without tearing the server down: its threads
// still hold it then.
LoopbackServer::~LoopbackServer() = default;

void LoopbackServer::acceptLoop() {
    for (;;) {
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            // These two concern a single attempt, so the loop goes on; another error ends
            // accepting for good.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        // One slow request does not hold up the others, but handler_ can run on several threads at
        // once and has to allow for that.
        std::thread([this, connection] { serve(connection); }).detach();
    }
}

void LoopbackServer::serve(int connection) {
    HttpRequest request;
    if (!readRequest(connection, request)) {
        ::close(connection);
        return;
    }
    if (request.Method == "GET" && request.Path == streamPath_) {
        // openStream takes over the connection, so it must not be closed here.
        openStream(connection);
        return;
    }
    HttpResponse response = handler_(request);
    std::string head = "HTTP/1.1 " + std::to_string(response.Status) + " " + response.Reason +
                       "\r\nContent-Type: " + response.ContentType +
                       "\r\nContent-Length: " + std::to_string(response.Body.size()) +
                       "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
    if (sendAll(connection, head)) sendAll(connection, response.Body);
    ::shutdown(connection, SHUT_WR);
    // Reads what the client may still send, so that closing does not reset
    // the connection under an answer it has not read yet.
    char drain[4096];
    while (::recv(connection, drain, sizeof drain, 0) > 0) {
    }
    ::close(connection);
}

void LoopbackServer::openStream(int connection) {
    std::lock_guard lock(streamMutex_);
    if (stream_ >= 0) ::close(stream_);  // a reloaded page's stream replaces the old one
    stream_ = connection;
    // No Content-Length is sent: the stream has no end known in advance.
    if (!sendAll(stream_, "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n\r\n")) {
        ::close(stream_);
        stream_ = -1;
        return;
    }
    // Sends what was pushed while no page was listening.
    flushLocked();
}

void LoopbackServer::push(const std::string& data) {
    std::lock_guard lock(streamMutex_);
    // Queued even when a stream is open, so that events leave in the order they were pushed.
    waiting_.push_back(data);
    flushLocked();
}

// The caller must hold streamMutex_. Without a stream the events just stay queued.
void LoopbackServer::flushLocked() {
    while (stream_ >= 0 && !waiting_.empty()) {
        // One event per line of data: the answers are JSON, one line each.
        if (!sendAll(stream_, "data: " + waiting_.front() + "\n\n")) {
            ::close(stream_);
            stream_ = -1;
            return;
        }
        // Removed only after a full send: an event whose send failed stays at the front and goes
        // out first on the next stream.
        waiting_.pop_front();
    }
}

}  // namespace tarnwick::page_chromium
