/*
 * Checks that files given to the window are held until the page has started, then opened in the
 * order given, and that a page load makes them wait again.
 */
#include "shell/page_files.h"

#include <gtest/gtest.h>

namespace tarnwick::shell {
namespace {

using Paths = std::vector<std::string>;

// Collects the opened sets. sets is declared before files, whose callback writes to it.
struct Opened {
    std::vector<Paths> sets;
    PageFiles files{[this](Paths paths) { sets.push_back(std::move(paths)); }};
};

TEST(PageFiles, WaitForThePageThenOpenOldestFirstAndOnlyOnce) {
    Opened opened;
    opened.files.give({"/a.json"});
    // An empty set must open nothing: two sets are expected below, not three.
    opened.files.give({});
    opened.files.give({"/b.json", "/c.json"});
    EXPECT_TRUE(opened.sets.empty()) << "nothing opens before the page listens";

    opened.files.pageStarted();
    EXPECT_EQ(opened.sets, (std::vector<Paths>{{"/a.json"}, {"/b.json", "/c.json"}}));
    opened.files.pageStarted();
    EXPECT_EQ(opened.sets.size(), 2u) << "a later call of the started page opens nothing again";

    opened.files.give({"/d.json"});
    EXPECT_EQ(opened.sets.back(), Paths{"/d.json"}) << "once started, files open at once";
}

TEST(PageFiles, WaitAgainWhileANewPageLoads) {
    Opened opened;
    opened.files.pageStarted();
    // Undoes the start before it, so files wait for the next pageStarted().
    opened.files.pageLoading();
    opened.files.give({"/a.json"});
    EXPECT_TRUE(opened.sets.empty()) << "the page that is loading does not listen yet";
    opened.files.pageStarted();
    EXPECT_EQ(opened.sets, std::vector<Paths>{{"/a.json"}});
}

}  // namespace
}  // namespace tarnwick::shell
