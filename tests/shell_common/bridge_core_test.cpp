// The bridge core with real worker threads and a window thread run by hand:
// what each call answers, when, and that nothing is answered after closing.
#include "shell/bridge_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "window_thread_double.h"

namespace tarnwick::shell {
namespace {

using testing::QueuedWindowThread;
using testing::waitUntil;

// The one origin the Harness's origin check accepts. call() uses it by default, so a scenario has
// to name another origin to have its call dropped.
constexpr std::string_view kOwnPage = "own://page/";

// Each call's arguments name it. A call waits, on its worker, until the test
// lets it go, then notes whether its cancel flag was set and answers "done <name>".
class Gates {
public:
    // Runs on a worker thread. Waiting gives up the mutex, so several calls can be held here at
    // once while the test thread goes on using the gates.
    Result<std::string> pass(std::string_view arguments, const CancelFlag& cancel) {
        const std::string name(arguments);
        std::unique_lock lock(mutex_);
        // Noted before the wait, so waitStarted() can tell that a call occupies a worker while it
        // is still held.
        started_.push_back(name);
        changed_.notify_all();
        // Not for ever: a bridge that waits for its calls fails instead of hanging.
        changed_.wait_for(lock, testing::kPatience, [&] { return all_ || released_.count(name) > 0; });
        // Read after the wait, not at the start: a flag set while the call was held is seen, and
        // one set after the call was let go may not be.
        if (cancel.cancelled()) flagged_.push_back(name);
        return "done " + name;
    }
    // The name stays released. A call released before it starts finds its name in the set and
    // passes without waiting.
    void release(const std::string& name) {
        std::lock_guard lock(mutex_);
        released_.insert(name);
        changed_.notify_all();
    }
    // Also covers calls that start later, which finish() needs for calls still queued behind a
    // busy worker.
    void releaseAll() {
        std::lock_guard lock(mutex_);
        all_ = true;
        changed_.notify_all();
    }
    bool waitStarted(const std::string& name) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, testing::kPatience,
                                 [&] { return std::count(started_.begin(), started_.end(), name) > 0; });
    }
    // Sorted, because two workers may start their calls in either order and the scenarios compare
    // whole lists.
    std::vector<std::string> started() const { return sorted(&Gates::started_); }
    std::vector<std::string> flagged() const { return sorted(&Gates::flagged_); }

private:
    // Takes the list as a pointer to member and copies it under the lock, since workers may still
    // be appending.
    std::vector<std::string> sorted(std::vector<std::string> Gates::*list) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names = this->*list;
        std::sort(names.begin(), names.end());
        return names;
    }
    mutable std::mutex mutex_;
    // Serves both directions, starts told to the test and releases told to the workers, so
    // notify_all is needed to reach the right waiter.
    std::condition_variable changed_;
    std::set<std::string> released_;
    bool all_ = false;
    std::vector<std::string> started_, flagged_;
};

// A bridge with a superseding operation (Generate), one that is not
// (Validate) and one that cancels Generate (Cancel), and the transcript of
// what reached the page.
struct Harness {
    // The operations keep this pointer, so a Harness must stay where it was built. With 0 workers
    // a gated call has nobody to run it.
    explicit Harness(size_t workers) {
        auto gated = [this](std::string_view arguments, const CancelFlag& cancel) {
            return gates.pass(arguments, cancel);
        };
        core = std::make_unique<BridgeCore>(
            std::vector<Operation>{{"Generate", gated, /*Superseding=*/true},
                                   {"Validate", gated, false},
                                   {"Cancel", nullptr, false, /*Cancels=*/"Generate"}},
            window.poster(), [](std::string_view origin) { return origin == kOwnPage; }, workers);
    }

    // The name doubles as the call's arguments, which is how Gates and the transcript come to
    // speak of the same call.
    void call(std::string_view operation, const std::string& name, std::string_view origin = kOwnPage) {
        // Notes on which thread the call's Deliver is released.
        std::shared_ptr<int> token(new int(0), [this](int* p) {
            // Runs when the last copy of the token goes, be it the one in the Deliver or the local
            // one here, so a dropped call leaves an entry too.
            releasedOn.push_back(std::this_thread::get_id());
            delete p;
        });
        // Counted whether or not an answer comes: the scenarios expect as many released tokens as
        // calls.
        ++calls;
        // Writes one transcript line, such as "a: resolved done a", or "a: rejected " followed by
        // the error's kind and text.
        core->call(origin, operation, CallArguments::copyOf(name), [this, name, token](const Result<std::string>& r) {
            delivered.push_back(name + ": " + (r.ok() ? "resolved " + r.value()
                                                   : "rejected " + std::string(KindName(r.error().kind())) + " " +
                                                         r.error().text()));
        });
    }
    bool wasAnswered(const std::string& name) const {
        // The colon is part of the match, so a name that merely begins another name does not count
        // as answered.
        return std::any_of(delivered.begin(), delivered.end(), [&](const std::string& d) { return d.starts_with(name + ":"); });
    }
    // Runs the window's thread until the call has its answer.
    void answer(const std::string& name) {
        // Release comes first, or the call would stay held. The loop is needed because the work
        // queued first may belong to other calls.
        gates.release(name);
        window.runQueued();
        while (!wasAnswered(name)) {
            ASSERT_TRUE(window.waitForWork()) << name << " was never answered";
            window.runQueued();
        }
    }
    void started(const std::string& name) { ASSERT_TRUE(gates.waitStarted(name)) << name << " never started"; }
    // Until no call runs (none may be waiting for a worker): an answer given
    // by then waits on the window's thread.
    void idle() { ASSERT_TRUE(waitUntil([&] { return !core->busy(); })) << "a call never returned"; }
    // Lets go of held calls first, then gives the core a step that runs the window's queue while
    // it waits. Without the release the wait would last until the grace or the gates' patience ran
    // out.
    void finish() {
        gates.releaseAll();
        core->finish([&] {
            ASSERT_TRUE(window.waitForWork()) << "finish waited for nothing";
            window.runQueued();
        });
        // Runs what was queued after the core's last step, so late answers and their tokens are
        // settled before the test compares.
        window.runQueued();
    }

    QueuedWindowThread window;
    Gates gates;
    std::vector<std::string> delivered;
    int calls = 0;
    std::vector<std::thread::id> releasedOn;
    // Declared last and so destroyed first, while the window and the gates that its callbacks
    // point to still exist.
    std::unique_ptr<BridgeCore> core;
};

// The part after the call's name: "rejected", the kind "cancelled", then the error's text.
const std::string kSuperseded = "rejected cancelled Generate: superseded by a newer call";

// One row of the table. ran and flagged are written in alphabetical order, because Gates hands out
// sorted lists.
struct Scenario {
    const char* name;
    size_t workers;
    std::function<void(Harness&)> act;
    std::vector<std::string> delivered;  // in the order the page got them
    std::vector<std::string> ran;        // calls whose work began
    std::vector<std::string> flagged;    // calls whose work saw its cancel flag set
};

// Runs a table of scenarios, each on a fresh Harness. After act, finish() drains the bridge, so an
// answer too many would show up in the transcript as well as a missing one.
TEST(BridgeCore, AnswersEachCallByTheOneRule) {
    const std::vector<Scenario> scenarios = {
        {"a call answers its operation's result", 4,
         [](Harness& h) {
             h.call("Validate", "a");
             h.answer("a");
         },
         {"a: resolved done a"}, {"a"}, {}},
        {"a newer generation rejects a running one at once", 4,
         [](Harness& h) {
             h.call("Generate", "a");
             h.started("a");
             h.call("Generate", "b");
             // The window's queue has not been run yet, so a's rejection must have come from
             // within the call that started b.
             EXPECT_EQ(h.delivered, std::vector<std::string>{"a: " + kSuperseded}) << "before b was answered";
             h.answer("b");
         },
         {"a: " + kSuperseded, "b: resolved done b"}, {"a", "b"}, {"a"}},
        {"superseding reaches a call still waiting for a worker, which never runs", 1,
         [](Harness& h) {
             h.call("Generate", "a");
             h.started("a");
             // The single worker is held by a, so b and c both wait. c supersedes b before the
             // worker is free, which leaves a and c as the calls that ran.
             h.call("Generate", "b");
             h.call("Generate", "c");
             h.gates.release("a");
             h.answer("c");
         },
         {"a: " + kSuperseded, "b: " + kSuperseded, "c: resolved done c"}, {"a", "c"}, {"a"}},
        {"two validations at once are both answered, in the order they finish", 4,
         [](Harness& h) {
             h.call("Validate", "a");
             h.call("Validate", "b");
             h.started("a");
             h.started("b");
             // b is let go first although a was called first: the transcript follows the order of
             // finishing.
             h.answer("b");
             h.answer("a");
         },
         {"b: resolved done b", "a: resolved done a"}, {"a", "b"}, {}},
        {"a generation does not supersede a validation", 4,
         [](Harness& h) {
             h.call("Validate", "a");
             h.started("a");
             h.call("Generate", "b");
             h.answer("b");
             h.answer("a");
         },
         {"b: resolved done b", "a: resolved done a"}, {"a", "b"}, {}},
        {"an answer waiting on the window's thread when a newer call comes is dropped", 4,
         [](Harness& h) {
             h.call("Generate", "a");
             h.started("a");
             h.gates.release("a");
             // By now a has returned and its answer sits in the window's queue. The call for b
             // must reject a, and running the queue must not deliver "done a" as well. a read its
             // flag before b came, so nothing is flagged.
             h.idle();
             h.call("Generate", "b");
             h.window.runQueued();
             h.answer("b");
         },
         {"a: " + kSuperseded, "b: resolved done b"}, {"a", "b"}, {}},
        {"closing drops the calls in flight without waiting for them", 2,
         [](Harness& h) {
             h.call("Validate", "a");
             h.call("Generate", "b");
             h.started("a");
             h.started("b");
             // Both workers are held, so c is still waiting when the bridge closes and must never
             // start. a and b are let go after the close and see their flags set.
             h.call("Validate", "c");
             h.core->close();
             EXPECT_TRUE(h.core->busy()) << "close waited for the running calls";
             h.gates.releaseAll();
             h.idle();
             h.window.runQueued();
         },
         {}, {"a", "b"}, {"a", "b"}},
        {"an answer waiting on the window's thread when it closes is dropped", 4,
         [](Harness& h) {
             h.call("Validate", "a");
             h.started("a");
             h.gates.release("a");
             h.idle();
             // a returned before the close, so its flag was clear; what must be dropped is the
             // answer already in the queue.
             h.core->close();
             h.window.runQueued();
         },
         {}, {"a"}, {}},
        {"a call after closing is dropped and never runs", 4,
         [](Harness& h) {
             h.core->close();
             h.call("Validate", "a");
         },
         {}, {}, {}},
        {"a cancelling call rejects the generations in flight at once and tells how many", 1,
         [](Harness& h) {
             h.call("Generate", "a");
             h.started("a");
             h.call("Validate", "b");
             // The only worker is held by a, yet c is answered at once: Cancel takes no worker. It
             // counts a and leaves the waiting validation b alone. Later d finds no generation in
             // flight and answers 0.
             h.call("Cancel", "c");
             EXPECT_EQ(h.delivered, (std::vector<std::string>{"a: rejected cancelled cancelled", R"(c: resolved {"cancelled":1})"}))
                 << "before a returned";
             h.gates.release("a");
             h.answer("b");
             h.call("Cancel", "d");
         },
         {"a: rejected cancelled cancelled", R"(c: resolved {"cancelled":1})", "b: resolved done b",
          R"(d: resolved {"cancelled":0})"},
         {"a", "b"}, {"a"}},
        {"an unknown operation is rejected at once", 4, [](Harness& h) { h.call("Nothing", "a"); },
         {"a: rejected refused unknown operation: Nothing"}, {}, {}},
        {"a call no worker can take is rejected at once", 0, [](Harness& h) { h.call("Validate", "a"); },
         {"a: rejected refused the bridge could not take the call"}, {}, {}},
        {"a call from another page is dropped and never runs", 4,
         [](Harness& h) { h.call("Validate", "a", "https://elsewhere.example/"); }, {}, {}, {}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Harness h(s.workers);
        s.act(h);
        // Must come before the comparisons, as it lets the remaining calls return and runs their
        // queued work.
        h.finish();
        EXPECT_EQ(h.delivered, s.delivered);
        EXPECT_EQ(h.gates.started(), s.ran);
        EXPECT_EQ(h.gates.flagged(), s.flagged);
        // Every Deliver was let go by now, on the window's thread.
        EXPECT_EQ(h.releasedOn, std::vector<std::thread::id>(h.calls, std::this_thread::get_id()));
    }
}

// A call that never looks at its flag must not keep the window's end waiting:
// after the grace finish leaves it running and says so.
TEST(BridgeCore, FinishWaitsNoLongerThanTheGrace) {
    Harness h(2);
    h.call("Validate", "a");
    h.started("a");
    // The step only sleeps and a stays held, so the core cannot become idle and the 50 ms grace
    // has to end the wait.
    const bool ended = h.core->finish([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); },
                                      std::chrono::milliseconds(50));
    EXPECT_FALSE(ended);
    EXPECT_TRUE(h.core->busy());
    // The call is let go and seen to return before the Harness is destroyed, since its worker
    // still uses the gates.
    h.gates.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return !h.core->busy(); }));
    h.window.runQueued();
    // a returned after finish gave up, so its answer must not reach the page.
    EXPECT_EQ(h.delivered, std::vector<std::string>{});
}

}  // namespace
}  // namespace tarnwick::shell
