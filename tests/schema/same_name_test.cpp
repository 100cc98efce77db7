// Member names are compared in word-sized pieces: every length, and a
// difference at every position, must still be seen, with no load past either
// name (the names sit in buffers of exactly their size, for the sanitizers).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "schema/merge.h"

namespace tarnwick::schema {
namespace {

struct ExactBuffer {
    explicit ExactBuffer(const std::string& text) : bytes(new char[text.size()]), size(text.size()) {
        text.copy(bytes.get(), size);
    }
    std::string_view view() const { return {bytes.get(), size}; }
    std::unique_ptr<char[]> bytes;
    size_t size;
};

TEST(SameName, SeesEveryDifferenceAtEveryLength) {
    for (size_t length = 0; length <= 40; ++length) {
        std::string name;
        for (size_t i = 0; i < length; ++i) name += char('a' + i % 26);
        const ExactBuffer a(name);
        EXPECT_TRUE(sameName(a.view(), ExactBuffer(name).view())) << length;
        EXPECT_FALSE(sameName(a.view(), ExactBuffer(name + "x").view())) << length;
        for (size_t at = 0; at < length; ++at) {
            std::string other = name;
            other[at] = char(other[at] ^ 0x20);
            EXPECT_FALSE(sameName(a.view(), ExactBuffer(other).view())) << length << " at " << at;
        }
    }
}

}  // namespace
}  // namespace tarnwick::schema
