// Requests that tasks make of the window's thread, with real task threads and
// a window thread run by hand.
#include "shell/window_requests.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "window_thread_double.h"

namespace tarnwick::shell {
namespace {

using testing::QueuedWindowThread;
using testing::waitUntil;
using Requests = WindowRequests<std::string>;

// A task thread that asks once and keeps what it was answered.
struct Asker {
    Asker(Requests& requests, std::function<void(Requests::Id)> start)
        : thread([this, &requests, start = std::move(start)] {
              answer = requests.ask(start);
              answered = true;
          }) {}
    ~Asker() { thread.join(); }
    std::string answer;
    std::atomic<bool> answered{false};
    std::thread thread;
};

struct Fixture {
    QueuedWindowThread window;
    std::shared_ptr<Requests> requests =
        std::make_shared<Requests>(window.poster(), [] { return std::string("closed"); });
    int afterSettle = 0;
    Fixture() {
        requests->setAfterSettle([this] { ++afterSettle; });
    }
};

TEST(WindowRequests, StartOnTheWindowsThreadAndAnswerTheTaskWhenSettled) {
    Fixture f;
    std::thread::id startedOn;
    Requests::Id started = 0;
    int undone = 0;
    Asker asker(*f.requests, [&](Requests::Id id) {
        startedOn = std::this_thread::get_id();
        started = id;
        EXPECT_TRUE(f.requests->onSettle(id, [&] { ++undone; }));
    });
    ASSERT_TRUE(f.window.waitForWork());
    f.window.runQueued();
    EXPECT_EQ(startedOn, std::this_thread::get_id());
    EXPECT_FALSE(asker.answered) << "answered before it was settled";
    EXPECT_EQ(f.requests->open(), std::vector<Requests::Id>{started});

    EXPECT_TRUE(f.requests->settle(started, "chosen"));
    ASSERT_TRUE(waitUntil([&] { return asker.answered.load(); }));
    EXPECT_EQ(asker.answer, "chosen");
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(f.afterSettle, 1);
    // Only the first answer counts; a late one is dropped.
    EXPECT_FALSE(f.requests->settle(started, "again"));
    EXPECT_EQ(f.afterSettle, 1);
    EXPECT_TRUE(f.requests->open().empty());
}

TEST(WindowRequests, ClosingAnswersEveryOpenRequestAndEveryLaterOneAtOnce) {
    Fixture f;
    int undone = 0;
    std::vector<Requests::Id> started;
    auto start = [&](Requests::Id id) {
        started.push_back(id);
        f.requests->onSettle(id, [&] { ++undone; });
    };
    Asker shown(*f.requests, start);
    ASSERT_TRUE(f.window.waitForWork());
    f.window.runQueued();
    ASSERT_EQ(started.size(), 1u);
    // The second is asked, but the window's thread has not started it yet.
    Asker waiting(*f.requests, start);
    ASSERT_TRUE(waitUntil([&] { return f.requests->open().size() == 2; }));

    f.requests->close();
    ASSERT_TRUE(waitUntil([&] { return shown.answered && waiting.answered; }));
    EXPECT_EQ(shown.answer, "closed");
    EXPECT_EQ(waiting.answer, "closed");
    EXPECT_EQ(undone, 1) << "the shown request gives back what it holds, once";
    EXPECT_EQ(f.afterSettle, 0) << "closing is not a settle the window takes over from";
    f.window.runQueued();
    EXPECT_EQ(started.size(), 1u) << "a request closed before it started never starts";
    EXPECT_FALSE(f.requests->settle(started[0], "too late"));

    Asker late(*f.requests, [&](Requests::Id id) { started.push_back(id); });
    if (!waitUntil([&] { return late.answered.load(); })) {
        ADD_FAILURE() << "a request after closing waits";
        f.requests->close();  // lets it go
    }
    EXPECT_EQ(late.answer, "closed");
    f.window.runQueued();
    EXPECT_EQ(started.size(), 1u);
    // What the window's thread sets up for a request closed meanwhile goes at once.
    EXPECT_FALSE(f.requests->onSettle(started[0], [&] { ++undone; }));
    EXPECT_EQ(undone, 2);
}

}  // namespace
}  // namespace tarnwick::shell
