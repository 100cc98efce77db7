/*
 * Checks that dropped paths are kept under a number that later fetches them, and that the script
 * announcing a drop to the page carries the number and a file name but no path. Old drops expire,
 * and an unknown number is an error.
 */
#include "shell/dropped_files.h"

#include <gtest/gtest.h>

namespace tarnwick::shell {
namespace {

using Paths = std::vector<std::string>;

TEST(DroppedFiles, KeepEachDropsPathsUnderItsOwnNumberForTheLatestDrops) {
    DroppedFiles dropped;
    const int64_t first = dropped.add("/tmp/a.json");
    const int64_t second = dropped.add(Paths{"/tmp/b.json", "/tmp/c.json"});
    EXPECT_NE(first, second);
    EXPECT_EQ(dropped.paths(first).value(), Paths{"/tmp/a.json"});
    EXPECT_EQ(dropped.paths(second).value(), (Paths{"/tmp/b.json", "/tmp/c.json"}));
    EXPECT_EQ(dropped.paths(0).error().text(), "no file was dropped under the number 0");
    // A hundred further drops must push out the first one, so a page cannot fetch a drop however
    // old.
    for (int i = 0; i < 100; ++i) dropped.add("/tmp/more.json");
    EXPECT_FALSE(dropped.paths(first).ok()) << "old drops are let go";
}

TEST(DroppedFiles, AnnounceTheNameAsAPlainString) {
    EXPECT_EQ(FileDropScript(7, "orders.json"),
              R"(window.dispatchEvent(new CustomEvent("filedrop", {detail: {id: 7, name: "orders.json"}}));)");
    EXPECT_EQ(FileDropScript(9, "a.json", 3),
              R"(window.dispatchEvent(new CustomEvent("filedrop", {detail: {id: 9, name: "a.json", count: 3}}));)");
    // A quote, a closing script tag and a backslash in one name: each must arrive escaped inside
    // the string literal.
    const std::string script = FileDropScript(8, "a\"b</script>\\.json");
    EXPECT_EQ(script.find("</script>"), std::string::npos) << script;
    EXPECT_NE(script.find(R"(name: "a\"b\u003c/script\u003e\\.json")"), std::string::npos) << script;
}

}  // namespace
}  // namespace tarnwick::shell
