/*
 * Checks that a failure to read a JSON sample is turned into a selection in the text and into a
 * short excerpt of the lines around it. readingFailure runs each sample through schema::Infer, so
 * the positions tested are the ones the reader itself reports. Selections count UTF-16 units while
 * samples are UTF-8 bytes, so utf16 converts samples, excerpts and expected pieces before they are
 * cut or compared.
 */
#include "app/error_location.h"

#include <gtest/gtest.h>

#include <string>

#include "schema/model.h"
#include "unicode/unicode.h"

namespace tarnwick::app {
namespace {

// The text as the page holds it: UTF-16, with U+FFFD for each byte that is
// not valid UTF-8.
std::u16string utf16(std::string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        unicode::Rune rune = unicode::decode(text, i);
        char32_t cp = rune.cp;
        // A code point above U+FFFF takes two units: U+1F600 less 0x10000 leaves 0xF600, whose
        // upper bits give 0xD83D and lower ten bits 0xDE00.
        if (cp > 0xFFFF) {
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
        i += rune.length;
    }
    return out;
}

// Infers a model from a sample that must fail and returns the failure. If the sample reads after
// all, the test is marked failed and the caller gets an internal error, which has no place to
// select.
Error readingFailure(const std::string& sample) {
    auto inferred = schema::Infer(sample, "Root");
    EXPECT_FALSE(inferred.ok()) << sample;
    return inferred.ok() ? Error::internal("no failure") : inferred.error();
}

struct Case {
    const char* what;
    std::string sample;
    std::string before;    // the sample's text before the selection
    std::string selected;  // the selection itself; empty for a caret
};

// Each case is checked in the units the page counts: the selection must
// start after exactly the text before it and cover exactly the offending text.
TEST(LocateError, SelectsTheOffendingCharacterInUtf16Units) {
    // Stops where the third name's value is due, so the x appended below is the first wrong
    // character, far along a single line.
    const std::string minified = R"([{"id":1,"name":"a"},{"id":2,"name":"b"},{"id":3,"name":)";
    const Case cases[] = {
        {"multi-line, found after the byte", "{\n  \"a\": tru}", "{\n  \"a\": tru", "}"},
        {"multi-line, found at the byte", "[\n1,\n]", "[\n1,\n", "]"},
        {"minified", minified + "x}]", minified, "x"},
        {"multibyte characters before", "{\"n\u00e4me\":\"\u65e5\u672c\U0001F600\", \"b\": x}",
         "{\"n\u00e4me\":\"\u65e5\u672c\U0001F600\", \"b\": ", "x"},
        {"a byte that is not UTF-8 before", "{\"a\":\"\xff\",x}", "{\"a\":\"\xff\",", "x"},
        {"end of the input", "{\"a\":1\n\n", "{\"a\":1", ""},
        {"a string never closed", "{\"a\":\"abc", "{\"a\":", "\""},
        {"tabs before", "{\t\"a\":\t1,\t}", "{\t\"a\":\t1,\t", "}"},
        {"a duplicate member name", "{\"ab\":1,\"a\\u0062\" : 2}", "{\"ab\":1,", "\"a\\u0062\""},
        {"content after the value", "{} \"more\"", "{} ", "\"more\""},
        {"a byte order mark", "\xEF\xBB\xBF{}", "", "\xEF\xBB\xBF"},
    };
    for (const Case& c : cases) {
        std::optional<TextSpan> span = locateError(c.sample, readingFailure(c.sample));
        ASSERT_TRUE(span) << c.what;
        std::u16string text = utf16(c.sample);
        // Asserted before the cuts below, because substr throws on a start past the end and a
        // negative length would become a huge size_t.
        ASSERT_LE(span->Start, span->End) << c.what;
        ASSERT_LE(size_t(span->End), text.size()) << c.what;
        EXPECT_EQ(text.substr(0, size_t(span->Start)), utf16(c.before)) << c.what;
        EXPECT_EQ(text.substr(size_t(span->Start), size_t(span->End - span->Start)), utf16(c.selected)) << c.what;
    }
}

TEST(LocateError, OnlyReadingFailuresHaveAPlace) {
    // The text 5 is well-formed JSON that is refused only as a root, so there is an error but no
    // character to select.
    EXPECT_FALSE(locateError("5", readingFailure("5")));
    EXPECT_FALSE(locateError("", Error::internal("some failure")));
}

TEST(ExcerptAroundError, ShowsTheLinesAroundWithTheSelectionInside) {
    std::string sample = "[\n";
    for (int i = 1; i <= 9; ++i) sample += "  {\"n\": " + std::to_string(i) + "},\n";
    sample += "  {\"n\": oops},\n  {\"n\": 11}\n]";
    Error err = readingFailure(sample);  // line 11, at the first letter of oops
    auto excerpt = excerptAroundError(sample, err, /*contextLines=*/2);
    ASSERT_TRUE(excerpt);
    EXPECT_EQ(excerpt->FirstLine, 9);
    EXPECT_EQ(excerpt->Text, "  {\"n\": 8},\n  {\"n\": 9},\n  {\"n\": oops},\n  {\"n\": 11}\n]");
    std::u16string text = utf16(excerpt->Text);
    // The span counts from the start of the excerpt, not of the sample.
    EXPECT_EQ(text.substr(size_t(excerpt->Span.Start), size_t(excerpt->Span.End - excerpt->Span.Start)), u"o");
}

TEST(ExcerptAroundError, ClipsALongLineAroundTheFailure) {
    // The accented letter is two bytes but one UTF-16 unit, so a span counted in bytes would miss
    // the asterisk. It stands in an ordinary literal because a raw string would keep the escape as
    // plain text.
    std::string row = R"({"name":"caf)" "\u00e9" R"(","id":1},)";
    std::string sample = "[";
    for (int i = 0; i < 2000; ++i) sample += row;
    sample += R"({"id":*})";
    // Each row ends in a comma, so the copies after the failure drop it and take a leading one,
    // which leaves the asterisk as the only error.
    for (int i = 0; i < 2000; ++i) sample += "," + row.substr(0, row.size() - 1);
    sample += "]";
    auto excerpt = excerptAroundError(sample, readingFailure(sample), 3, /*maxLineBytes=*/100);
    ASSERT_TRUE(excerpt);
    EXPECT_EQ(excerpt->FirstLine, 1);
    // The margin over the limit of 100 leaves room for the two ellipses, three bytes each in
    // UTF-8.
    EXPECT_LE(excerpt->Text.size(), 110u);
    std::u16string text = utf16(excerpt->Text);
    EXPECT_EQ(text.front(), u'\u2026');
    EXPECT_EQ(text.back(), u'\u2026');
    EXPECT_EQ(text.substr(size_t(excerpt->Span.Start), 1), u"*");
    EXPECT_EQ(text.substr(size_t(excerpt->Span.Start) - 6, 6), u"{\"id\":");
}

}  // namespace
}  // namespace tarnwick::app
