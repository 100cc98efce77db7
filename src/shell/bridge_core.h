// The bridge between the page and the bound operations, as every backend
// shares it: the operation table, the workers that run the calls, the calls in
// flight with their cancel flags, superseding, and closing. A backend adds
// only what its web view decides: how work reaches the window's thread
// (PostToUi), whether a message comes from the program's own page
// (TrustsOrigin), and, per call, how its answer reaches the page (Deliver).
//
// What a call answers, on every platform:
// - A call that runs to its end answers its operation's Result: a value
//   resolves the page's promise with it, an Error rejects the promise with
//   its text and kind.
// - A newer call of a Superseding operation rejects every earlier call of it
//   not yet answered, at once, with "<Name>: superseded by a newer call" of
//   the cancelled kind, and sets their cancel flags. What their work answers later is dropped, also
//   an answer already waiting on the window's thread when the newer call came.
// - A call of an operation that Cancels another is answered at once with
//   {"cancelled":N}, N the calls of the other operation it took out of flight:
//   their flags are set and their promises rejected at once, of the
//   cancelled kind; what their work answers later is dropped.
// - A call the bridge refuses is rejected at once, of the refused kind:
//   "unknown operation: <name>" for a name it does not know, "the bridge
//   could not take the call" when no worker can take it.
// - Closing cancels every call in flight and drops their answers: each
//   call's Deliver is released, on the window's thread, without being called
//   (the page goes with the window). A call that comes after closing is
//   dropped the same way and never runs. Nothing is delivered after close().
// - A message from any page but the program's own is dropped unanswered and
//   never runs, so another page learns nothing of the bridge.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app_interface/app_interface.h"
#include "common/result.h"
#include "shell/ui_thread.h"
#include "shell/worker_pool.h"

namespace tarnwick::shell {

// The text of a call's arguments (one JSON array) and whatever keeps it alive:
// the web view's own buffer, so that a whole sample is not copied on the way.
struct CallArguments {
    std::string_view Text;
    std::shared_ptr<const void> Owner;

    static CallArguments copyOf(std::string text);
};

class BridgeCore {
public:
    // Enough for a dialog left open, a validation and a generation at once,
    // with one to spare while a superseded call winds down; more calls wait.
    static constexpr size_t kWorkers = 4;

    // Window thread, at most once per call; possibly from within call() (a
    // refusal, or the older calls a newer one supersedes).
    using Deliver = std::function<void(const Result<std::string>& answer)>;
    // Window thread: whether a message from the page at this address may call.
    using TrustsOrigin = std::function<bool(std::string_view origin)>;

    BridgeCore(std::vector<Operation> operations, PostToUi post, TrustsOrigin trusts, size_t workers = kWorkers);
    BridgeCore(const BridgeCore&) = delete;
    BridgeCore& operator=(const BridgeCore&) = delete;
    // Closes, and waits for the calls still running (being cancelled, they
    // return soon); an owner that must not wait calls finish() first.
    ~BridgeCore();

    const std::vector<Operation>& operations() const;

    // Window thread: one call of the operation named `name` from the page at
    // `origin`, answered through deliver as the rule above says. Never throws.
    void call(std::string_view origin, std::string_view name, CallArguments arguments, Deliver deliver) noexcept;
    // Window thread: cancels every call in flight and stops answering, at
    // once, without waiting for any call.
    void close() noexcept;
    // True while a call still runs on a worker.
    bool busy() const;
    // Window thread: closes, then runs waitForUi (one turn of the window's
    // event loop, which waits for work to arrive, at most until the grace is
    // over) until no call runs any more, so that nothing a call uses has to
    // outlive the window. A call still running after the grace (one that
    // does not look at its flag, such as reading a large file) is left to
    // end on its own, and the answer is false: its owner must then end the
    // process without destroying what the call uses.
    static constexpr std::chrono::milliseconds kCloseGrace{1500};
    bool finish(const std::function<void()>& waitForUi, std::chrono::milliseconds grace = kCloseGrace);

private:
    // A call of an operation that Cancels another (see the rule above).
    void cancelCalls(const Operation& canceller, Deliver deliver);

    struct Shared;
    std::shared_ptr<Shared> shared_;
    WorkerPool workers_;
};

}  // namespace tarnwick::shell
