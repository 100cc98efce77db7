/*
 * Checks the store that hands out a number for each dropped path, and the script that tells the
 * page about a drop. The script carries the number and a file name.
 */
#include "shell/dropped_files.h"

#include <gtest/gtest.h>

namespace tarnwick::shell {
namespace {

TEST(DroppedFiles, KeepEachPathUnderItsOwnNumberForTheLatestDrops) {
    DroppedFiles dropped;
    const int64_t first = dropped.add("/tmp/a.json");
    const int64_t second = dropped.add("/tmp/b.json");
    EXPECT_NE(first, second);
    EXPECT_EQ(dropped.path(first).value(), "/tmp/a.json");
    EXPECT_EQ(dropped.path(second).value(), "/tmp/b.json");
    EXPECT_EQ(dropped.path(0).error().text(), "no file was dropped under the number 0");
    // A hundred more drops must push out the first; the test leaves the exact limit open.
    for (int i = 0; i < 100; ++i) dropped.add("/tmp/more.json");
    EXPECT_FALSE(dropped.path(first).ok()) << "old drops are let go";
}

TEST(DroppedFiles, AnnounceTheNameAsAPlainString) {
    EXPECT_EQ(FileDropScript(7, "orders.json"),
              R"(window.dispatchEvent(new CustomEvent("filedrop", {detail: {id: 7, name: "orders.json"}}));)");
    // The quote, the tag and the backslash must each be escaped to stay inside the string literal.
    const std::string script = FileDropScript(8, "a\"b</script>\\.json");
    EXPECT_EQ(script.find("</script>"), std::string::npos) << script;
    EXPECT_NE(script.find(R"(name: "a\"b\u003c/script\u003e\\.json")"), std::string::npos) << script;
}

}  // namespace
}  // namespace tarnwick::shell
