// Overlapping generations: Ctrl+Enter and a root-name change do not wait for
// a running generation, so answers can come back out of order. The page must
// show the answer to the newest request only, and keep its buttons disabled
// until that answer is in. The first request carries a large sample and is
// held back at the bridge, so it is slow on every machine, not just on a
// slow one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_session.h"

namespace tarnwick::page::testing {
namespace {

using shell::testing::iterateUntil;

// About 1.5 MB of records whose member is "alpha".
std::string largeSample() {
    std::string sample = "[";
    for (int i = 0; i < 25000; ++i) {
        if (i > 0) sample += ",\n";
        sample += R"({"alpha": )" + std::to_string(i) + R"(, "note": "a line of filler text for size"})";
    }
    return sample + "]";
}

const std::string kSmallSample = R"({"beta": 1})";

class GenerationRace : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = PageSession::open();
        ASSERT_TRUE(page_) << "the page did not start";
    }

    void paste(const std::string& text) {
        page_->js("document.getElementById('json-input').value = text; return ''", {{"text", text}});
    }
    // The keyboard shortcut, which does not consult the busy state.
    void ctrlEnter() {
        EXPECT_TRUE(page_->focus("#json-input"));
        page_->input().key("Return", true);
    }
    // Starts a generation of the sample that the bridge holds back until
    // released; answers the hold's number. The first generation of a test
    // starts with the button, later ones with the shortcut.
    int startHeldGeneration(const std::string& sample) {
        int hold = page_->calls().holdNext("GenerateModels");
        paste(sample);
        if (hold == 1) {
            page_->click("#btn-generate");
        } else {
            ctrlEnter();
        }
        EXPECT_TRUE(iterateUntil([&] { return page_->calls().holding(hold); })) << "generation " << hold;
        return hold;
    }
    bool statusStartsWith(const std::string& prefix) {
        return page_->waitFor("document.getElementById('status-text').textContent.startsWith('" + prefix + "')");
    }
    // Lets a held call go and waits until the App has answered it and the
    // page has had every answer, so that it would have (wrongly) applied it.
    // A superseded call's answer may reach the page before or after its
    // release, so the wait is for the page's answers to match its calls
    // (but those still held back).
    void releaseAndLetItLand(int hold, int finishedAfter, int stillHeld = 0) {
        page_->calls().release(hold);
        ASSERT_TRUE(iterateUntil([&] { return page_->calls().finished("GenerateModels") == finishedAfter; }));
        ASSERT_TRUE(page_->waitForEveryAnswer(stillHeld)) << "the page is still waiting for an answer";
    }

    std::unique_ptr<PageSession> page_;
};

TEST_F(GenerationRace, AnOlderAnswerArrivingLastIsDropped) {
    for (bool olderIsRejected : {false, true}) {
        SCOPED_TRACE(olderIsRejected ? "the older call is rejected" : "the older call succeeds");
        if (olderIsRejected) {
            page_.reset();  // a fresh page for the second round
            page_ = PageSession::open();
            ASSERT_TRUE(page_);
            page_->calls().failNext("GenerateModels", Error::internal("bridge down"));
        }
        int slow = startHeldGeneration(largeSample());

        paste(kSmallSample);
        ctrlEnter();
        ASSERT_TRUE(statusStartsWith("Generated"));
        PageView newest = page_->view();
        EXPECT_EQ(newest["status"], "success: Generated 5 language outputs \u2014 1 model.");
        EXPECT_NE(newest["code"].find("Beta"), std::string::npos) << newest["code"];
        // The newest request has finished, although the older one still runs.
        EXPECT_EQ(newest["busy"], "free");
        EXPECT_TRUE(page_->calls().holding(slow));

        releaseAndLetItLand(slow, 2);
        PageView after = page_->view();
        EXPECT_EQ(after["code"], newest["code"]);
        EXPECT_EQ(after["status"], newest["status"]);
        EXPECT_EQ(after["tabs"], newest["tabs"]);
        EXPECT_EQ(after["busy"], "free");
        // The newer call cancelled the older one, which stopped without
        // inferring anything.
        EXPECT_EQ(page_->calls().cancelled("GenerateModels"), 1);
        if (!olderIsRejected) {
            EXPECT_EQ(page_->calls().answers("GenerateModels").back(), "cancelled error: cancelled");
        }
    }
}

// The page shows every validation's answer, so a generation started while a
// validation runs must not cancel it.
TEST_F(GenerationRace, AGenerationDoesNotCancelAValidation) {
    int hold = page_->calls().holdNext("ValidateJSON");
    paste(kSmallSample);
    page_->click("#btn-validate");
    ASSERT_TRUE(iterateUntil([&] { return page_->calls().holding(hold); }));
    ctrlEnter();
    ASSERT_TRUE(iterateUntil([&] { return page_->calls().finished("GenerateModels") == 1; }));
    page_->calls().release(hold);
    ASSERT_TRUE(statusStartsWith("Valid JSON"));
    EXPECT_EQ(page_->calls().cancelled("ValidateJSON"), 0);
    EXPECT_EQ(page_->calls().cancelled("GenerateModels"), 0);
}

// Closing the window cancels a running generation and does not wait for it:
// the window is gone while the call is still held at the bridge.
TEST_F(GenerationRace, ClosingTheWindowCancelsAGenerationWithoutWaitingForIt) {
    int slow = startHeldGeneration(largeSample());
    shell::gtk::ShellWindow& window = page_->driver().shell();
    window.close();
    ASSERT_TRUE(iterateUntil([&] { return window.closed(); }));
    EXPECT_TRUE(page_->calls().holding(slow));
    EXPECT_EQ(page_->calls().finished("GenerateModels"), 0);

    page_->calls().release(slow);
    Result<void> finished = window.finish();
    EXPECT_TRUE(finished.ok()) << finished.error().text();
    EXPECT_EQ(page_->calls().cancelled("GenerateModels"), 1);
    EXPECT_EQ(page_->calls().answers("GenerateModels"),
              std::vector<std::string>{"cancelled error: cancelled"});
}

TEST_F(GenerationRace, TheButtonsStayDisabledUntilTheNewestAnswers) {
    int first = startHeldGeneration(largeSample());
    int second = startHeldGeneration(kSmallSample);

    releaseAndLetItLand(first, 1, 1);
    PageView waiting = page_->view();
    EXPECT_EQ(waiting["status"], "idle: Generating\u2026");
    EXPECT_EQ(waiting["busy"], "busy");
    EXPECT_EQ(waiting["tabs"], "");

    page_->calls().release(second);
    ASSERT_TRUE(statusStartsWith("Generated"));
    PageView done = page_->view();
    EXPECT_NE(done["code"].find("Beta"), std::string::npos) << done["code"];
    EXPECT_EQ(done["busy"], "free");
}

TEST_F(GenerationRace, BlankInputSupersedesARunningGeneration) {
    int slow = startHeldGeneration(kSmallSample);
    paste("  \n");
    ctrlEnter();
    ASSERT_TRUE(statusStartsWith("Enter or load"));
    EXPECT_EQ(page_->view()["busy"], "free");

    releaseAndLetItLand(slow, 1);
    PageView after = page_->view();
    EXPECT_EQ(after["status"], "error: Enter or load some JSON first.");
    EXPECT_EQ(after["tabs"], "");
    EXPECT_EQ(after["copy"], "off");
}

TEST_F(GenerationRace, ClearSupersedesARunningGeneration) {
    int slow = startHeldGeneration(kSmallSample);
    page_->click("#btn-clear");
    ASSERT_TRUE(statusStartsWith("Input cleared."));
    EXPECT_EQ(page_->view()["busy"], "free");

    releaseAndLetItLand(slow, 1);
    PageView after = page_->view();
    EXPECT_EQ(after["status"], "idle: Input cleared.");
    EXPECT_EQ(after["tabs"], "");
    EXPECT_EQ(after["copy"], "off");
}

}  // namespace
}  // namespace tarnwick::page::testing
