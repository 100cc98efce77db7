// Copy, then a paste in another program: the code must arrive whole, however
// large, while the window keeps running. Above about 256 KB, X hands a
// selection over in increments that the owner serves from its main loop, so
// these are the sizes where a window that waits for the reader inside its
// own loop freezes for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "paste_elsewhere.h"

namespace tarnwick::page::testing {
namespace {

using shell::testing::iterateUntil;

// Ends the whole test program when the main loop stops turning: a window
// blocked inside its loop would otherwise hang the test until ctest's limit,
// with no word of why.
class FrozenLoopGuard {
public:
    explicit FrozenLoopGuard(int seconds) : seconds_(seconds) {
        source_ = g_timeout_add(50, [](gpointer self) -> gboolean {
            ++static_cast<FrozenLoopGuard*>(self)->turns_;
            return G_SOURCE_CONTINUE;
        }, this);
        watcher_ = std::thread([this] { watch(); });
    }
    ~FrozenLoopGuard() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_one();
        watcher_.join();
        g_source_remove(source_);
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        long seen = turns_;
        while (!wake_.wait_for(lock, std::chrono::seconds(seconds_), [this] { return stopped_; })) {
            if (turns_ == seen) {
                std::fprintf(stderr, "the window's main loop has not turned for %d s: it is blocked\n", seconds_);
                std::_Exit(EXIT_FAILURE);
            }
            seen = turns_;
        }
    }

    const int seconds_;
    unsigned source_ = 0;
    std::atomic<long> turns_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::thread watcher_;
};

struct CopySize {
    const char* name;
    int members;
    std::string prefix;
    size_t atLeast, atMost;  // the bytes of the code the row is about
};

const CopySize kSizes[] = {
    {"Under256KB", 3150, "field", 250'000, 262'143},
    {"Over256KB", 3400, "field", 270'000, 280'000},
    {"Of8MB", 108'000, "field", 8'500'000, 8'800'000},
    // The names' letters of two and three bytes, which the code repeats
    // inside its attributes, so the text crosses the increments mid-letter.
    {"Multibyte", 3600, "größe_価格_", 300'000, 340'000},
};

class CopyElsewhere : public ::testing::TestWithParam<CopySize> {
protected:
    void SetUp() override {
        page_ = PageSession::open();
        ASSERT_TRUE(page_) << "the page did not start";
    }

    static std::string status(const std::string& start) {
        return "document.getElementById('status-text').textContent.startsWith(" + jsString(start) + ")";
    }

    app::testing::TempFolder folder_;
    std::unique_ptr<PageSession> page_;
};

TEST_P(CopyElsewhere, ReachesAnotherProgramWholeWhileTheWindowKeepsAnswering) {
    const CopySize& size = GetParam();
    FrozenLoopGuard guard(20);
    const std::string code = copyCodeOf(*page_, folder_, flatSample(size.members, size.prefix));
    ASSERT_GE(code.size(), size.atLeast);
    ASSERT_LE(code.size(), size.atMost);
    ASSERT_TRUE(code.starts_with("#nullable")) << code.substr(0, 200);

    for (const auto& reader : pasteElsewhereCommands(TARNWICK_PASTE_TARGET)) {
        SCOPED_TRACE(reader.front());
        const std::optional<std::string> pasted = outputOf(reader);
        ASSERT_TRUE(pasted.has_value()) << "the other program got no text";
        EXPECT_EQ(pasted->size(), code.size());
        EXPECT_TRUE(*pasted == code) << "the other program got other text";
        // The window still answers: the page runs a script.
        EXPECT_EQ(page_->js("return 'answering'"), "answering");
    }
    // A program that asks for plain text gets ASCII, each other byte as \XX,
    // as GTK writes it for a short text.
    const std::optional<std::string> plain = outputOf({"xclip", "-o", "-selection", "clipboard", "-target", "text/plain"});
    ASSERT_TRUE(plain.has_value()) << "no plain text";
    size_t beyondAscii = 0;
    for (unsigned char c : code) beyondAscii += c >= 0x80;
    EXPECT_EQ(plain->size(), code.size() + 2 * beyondAscii);
    EXPECT_EQ(std::count_if(plain->begin(), plain->end(), [](unsigned char c) { return c >= 0x80; }), 0);

    // And the program answers a call through the bridge.
    page_->click("#btn-validate");
    EXPECT_TRUE(page_->waitFor(status("Valid")));
}

// Selecting text puts it on the primary selection, which a middle click in
// another program pastes: that too arrives whole.
TEST(PrimarySelection, ReachesAnotherProgramWholeWhileTheWindowKeepsAnswering) {
    auto page = PageSession::open();
    ASSERT_TRUE(page) << "the page did not start";
    FrozenLoopGuard guard(20);
    std::string text;
    while (text.size() < 300'000) text += "{\"größe\": \"価格\"}\n";
    page->js("const area = document.getElementById('json-input'); area.value = text; area.focus(); area.select(); "
             "return ''",
             {{"text", text}});
    ASSERT_TRUE(iterateUntil([&] {
        const std::optional<std::string> pasted = outputOf({"xclip", "-o", "-selection", "primary"});
        return pasted && *pasted == text;
    }, 30)) << "the other program never got the selected text";
    EXPECT_EQ(page->js("return 'answering'"), "answering");
}

INSTANTIATE_TEST_SUITE_P(Sizes, CopyElsewhere, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick::page::testing
