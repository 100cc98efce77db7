// Long generations: after a second the status bar shows how long one has run
// and a Cancel button, which stops it in the program; closing the window
// stops whatever phase the work is in, so the window's end does not wait for
// it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_session.h"

namespace tarnwick::page::testing {
namespace {

using shell::testing::iterateFor;
using shell::testing::iterateUntil;

// What the call gate records for work that answered the cancelled error.
const char* const kCancelledAnswer = "cancelled error: cancelled";

// Objects nested depth deep: reading them is quick next to naming a type per
// level and writing each of them in five languages.
std::string deepSample(int depth) {
    std::string sample;
    sample.reserve(size_t(depth) * 6 + 1);
    for (int i = 0; i < depth; ++i) sample += R"({"a":)";
    sample += '1';
    sample.append(size_t(depth), '}');
    return sample;
}

class LongGeneration : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = PageSession::open();
        ASSERT_TRUE(page_) << "the page did not start";
    }
    void setInput(const std::string& text) {
        page_->js("document.getElementById('json-input').value = text; return ''", {{"text", text}});
    }
    std::string progress() {
        return page_->js(R"(
            const line = document.getElementById('generation-progress');
            const cancel = document.getElementById('btn-cancel');
            return (line.hidden ? 'hidden' : line.textContent) + ' | ' + (cancel.hidden ? 'no cancel' : 'cancel');)");
    }

    std::unique_ptr<PageSession> page_;
};

TEST_F(LongGeneration, ShowsItsProgressAfterASecondAndCancelStopsIt) {
    const int hold = page_->calls().holdNext("GenerateModels");
    setInput(R"({"beta": 1})");
    page_->click("#btn-generate");
    ASSERT_TRUE(iterateUntil([&] { return page_->calls().holding(hold); }));
    ASSERT_TRUE(page_->waitFor("!document.getElementById('btn-cancel').hidden"));
    EXPECT_EQ(progress().substr(0, 12), "Running for ");
    EXPECT_EQ(progress().substr(progress().size() - 9), " | cancel");
    EXPECT_EQ(page_->view()["busy"], "busy");

    page_->click("#btn-cancel");
    ASSERT_TRUE(page_->waitFor("document.getElementById('status-text').textContent === 'Generation cancelled.'"));
    EXPECT_EQ(progress(), "hidden | no cancel");
    EXPECT_EQ(page_->view()["busy"], "free");

    // The program took the call out of flight and set its flag: the App,
    // reached only now, stops at once, and its answer lands nowhere.
    page_->calls().release(hold);
    ASSERT_TRUE(iterateUntil([&] { return page_->calls().finished("GenerateModels") == 1; }));
    ASSERT_TRUE(page_->waitForEveryAnswer());
    EXPECT_EQ(page_->calls().cancelled("GenerateModels"), 1);
    EXPECT_EQ(page_->calls().answers("GenerateModels"), std::vector<std::string>{kCancelledAnswer});
    PageView after = page_->view();
    EXPECT_EQ(after["status"], "idle: Generation cancelled.");
    EXPECT_EQ(after["tabs"], "");
    EXPECT_EQ(progress(), "hidden | no cancel");
}

// The generation passed the reading long ago when the window closes: naming
// and the generators must see the flag too, or the window's end waits for
// them (for seconds of a person's time with a larger sample).
TEST_F(LongGeneration, ClosingTheWindowStopsItInEveryPhase) {
    // A sample deep enough to be still at work two seconds in: how deep that
    // is depends on the build (an optimised one is many times faster), so a
    // generation that ends sooner is followed by one twice as deep.
    int runs = 0;
    for (int depth = 300000;; depth *= 2) {
        ASSERT_LE(depth, 4800000) << "every generation ended within two seconds";
        setInput(deepSample(depth));
        page_->click("#btn-generate");
        ++runs;
        ASSERT_TRUE(iterateUntil([&] { return page_->calls().started("GenerateModels") == runs; }));
        iterateFor(2000);
        if (page_->calls().finished("GenerateModels") < runs) break;
        ASSERT_TRUE(page_->waitForEveryAnswer());
    }

    shell::gtk::ShellWindow& window = page_->driver().shell();
    window.close();
    ASSERT_TRUE(iterateUntil([&] { return window.closed(); }));
    Result<void> finished = window.finish();
    EXPECT_TRUE(finished.ok()) << finished.error().text();
    EXPECT_FALSE(window.leftCallsRunning());
    EXPECT_EQ(page_->calls().answers("GenerateModels").back(), kCancelledAnswer);
}

}  // namespace
}  // namespace tarnwick::page::testing
