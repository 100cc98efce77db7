/*
 * Fixes, case by case, how text is split into words, turned into PascalCase, made singular, made
 * into or tested as a bare identifier, made unique and quoted. The table tests print the input on
 * a mismatch and go on with the next row. The UniqueIdentifier tests depend on the order of their
 * calls, because each result is entered in the NameSet and changes what later calls may return.
 */
#include "schema/identifier.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "schema/quote.h"

namespace tarnwick::schema {
namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;

// Each word gets a capital first letter and small letters after it. "JSONParser" has no small
// letter before the P, so it is one word and gives "Jsonparser". Non-ASCII letters divide words
// here: "Ünïcode" leaves n and code, hence "NCode". A leading digit gets an N in front, and text
// with nothing usable gives "Model".
TEST(PascalCase, MemberNames) {
    const Cases cases = {
        {"id", "Id"},
        {"first_name", "FirstName"},
        {"first-name", "FirstName"},
        {"firstName", "FirstName"},
        {"FirstName", "FirstName"},
        {"first name", "FirstName"},
        {"userID", "UserId"},
        {"ID", "Id"},
        {"JSONParser", "Jsonparser"},
        {"XMLFileReader", "XmlfileReader"},
        {"iPhone", "IPhone"},
        {"SCREAMING_CASE", "ScreamingCase"},
        {"address2line", "Address2line"},
        {"user2Name", "User2name"},
        {"a.b.c", "ABC"},
        {"$ref", "Ref"},
        {"#type", "Type"},
        {"_x", "X"},
        {"x_", "X"},
        {"2fa", "N2fa"},
        {"123", "N123"},
        {"1st_place", "N1stPlace"},
        {"", "Model"},
        {"__", "Model"},
        {"café", "Caf"},
        {"Ünïcode", "NCode"},
        {"日本", "Model"},
        // an invalid byte is one character, so one separator
        {"a\xFF"
         "b",
         "AB"},
        {"a\xE2\x82"
         "b",
         "AB"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(PascalCase(text), expected) << text;
}

// The second pass works on the first one's result: "x_id" becomes "XId", which has no small letter
// before a capital and so is a single word, "Xid". "UserProfile" still breaks before the P and
// stays as it is.
TEST(PascalCase, AppliedTwiceRunsShortWordsTogether) {
    const Cases cases = {
        {"a_b", "Ab"}, {"x_id", "Xid"}, {"address2_line", "Address2line"}, {"user_profile", "UserProfile"}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(PascalCase(PascalCase(text)), expected) << text;
}

TEST(SplitWords, BreaksOnlyBetweenLowerAndUpperAndAtSeparators) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"userID", {"user", "ID"}},
        {"JSONParser", {"JSONParser"}},
        {"user2Name", {"user2Name"}},
        {"--a--b--", {"a", "b"}},
        {"", {}},
        // Unicode classes decide, not ASCII: é is lower case, Ж upper case,
        // the Arabic-Indic digit is a digit and the em dash a separator
        {"caféЖ", {"café", "Ж"}},
        {"x\xD9\xA3—y", {"x\xD9\xA3", "y"}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(splitWords(text), expected) << text;
}

// Spelling alone decides, so "Series" gives "Sery". An ies with letters before it becomes a small
// y, even in "CATEGORIES"; es goes after s, x, ch or sh; otherwise a single final s goes, but not
// from ss or a lone s. "ies" by itself therefore loses just its s.
TEST(Singularize, Endings) {
    const Cases cases = {
        {"Users", "User"},
        {"Items", "Item"},
        {"Orders", "Order"},
        {"Categories", "Category"},
        {"Properties", "Property"},
        {"Series", "Sery"},
        {"Movies", "Movy"},
        {"CATEGORIES", "CATEGORy"},
        {"Addresses", "Address"},
        {"Statuses", "Status"},
        {"Buses", "Bus"},
        {"Aliases", "Alias"},
        {"Houses", "Hous"},
        {"Boxes", "Box"},
        {"Taxes", "Tax"},
        {"Indexes", "Index"},
        {"Matches", "Match"},
        {"Branches", "Branch"},
        {"Wishes", "Wish"},
        {"Dishes", "Dish"},
        {"Address", "Address"},
        {"Class", "Class"},
        {"Glass", "Glass"},
        {"Status", "Statu"},
        {"News", "New"},
        {"Bus", "Bu"},
        {"Analysis", "Analysi"},
        {"Data", "Data"},
        {"Children", "Children"},
        {"People", "People"},
        {"Root", "Root"},
        {"ies", "ie"},
        {"IES", "IE"},
        {"es", "e"},
        {"ses", "s"},
        {"xies", "xy"},
        {"s", "s"},
        {"ss", "ss"},
        {"users ", "users "},
        {"", ""},
        // the ending is found case-blind through Unicode lower-casing but cut
        // from the text as given, and non-ASCII letters before it survive
        {"CAFÉS", "CAFÉ"},
        {"ÉCHES", "ÉCH"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(singularize(text), expected) << text;
}

// Each character that may not stand in the name becomes one underscore, and an invalid byte counts
// as one character. A result of underscores alone gives "field", which is what happens to "日本".
TEST(SanitizeIdentifier, Cases) {
    const Cases cases = {
        {"first-name", "first_name"},
        {"user.name", "user_name"},
        {"a b", "a_b"},
        {"id", "id"},
        {"__init__", "__init__"},
        {"_9", "_9"},
        {"2fa", "_2fa"},
        {"9", "_9"},
        {"$ref", "_ref"},
        {"café", "caf_"},
        {"", "field"},
        {"_", "field"},
        {"__", "field"},
        {"日本", "field"},
        {"a\xFF\xFE", "a__"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(SanitizeIdentifier(text), expected) << text;
}

// Accepts more than SanitizeIdentifier leaves unchanged: non-ASCII letters and lone underscores
// are valid. \xD9\xA3 is a digit, so it may follow x but not come first; \xC3 is a sequence cut
// short.
TEST(IsValidBareIdentifier, Cases) {
    const std::vector<std::string> valid = {
        "id", "_x", "x1", "_", "__", "A_B", "café", "日本", "µ", "x\xD9\xA3"};
    const std::vector<std::string> invalid = {
        "", "1x", "\xD9\xA3x", "first-name", "a b", "$ref", "a\xFF", "\xC3"};
    for (const std::string& text : valid) EXPECT_TRUE(IsValidBareIdentifier(text)) << text;
    for (const std::string& text : invalid) EXPECT_FALSE(IsValidBareIdentifier(text)) << text;
}

TEST(UniqueIdentifier, AppendsTheFirstFreeSuffixToTheTextGiven) {
    NameSet set;
    set.insert("Id");
    EXPECT_EQ(UniqueIdentifier("Id", set), "Id2");
    EXPECT_EQ(UniqueIdentifier("Id", set), "Id3");
    // The number is joined to the whole text given and counting starts at 2, so a taken "Id2"
    // leads to "Id22".
    EXPECT_EQ(UniqueIdentifier("Id2", set), "Id22");
    EXPECT_EQ(UniqueIdentifier("Name", set), "Name");
    for (const char* name : {"Id", "Id2", "Id3", "Id22", "Name"}) EXPECT_TRUE(set.contains(name)) << name;
    EXPECT_FALSE(set.contains("Id4"));
}

TEST(UniqueIdentifier, SkipsNamesSeededOrTakenAfterASuffixWasGiven) {
    NameSet set;
    set.insert("a");
    set.insert("a3");
    EXPECT_EQ(UniqueIdentifier("a", set), "a2");
    EXPECT_EQ(UniqueIdentifier("a", set), "a4");  // a3 was seeded
    EXPECT_EQ(UniqueIdentifier("a5", set), "a5");
    EXPECT_EQ(UniqueIdentifier("a", set), "a6");  // a5 was taken plainly
}

// Searching from 2 again at each request would take about 5 billion lookups for these 100,000.
TEST(UniqueIdentifier, ManyIdenticalRequestsAreNumberedInOrder) {
    NameSet set;
    constexpr uint64_t kRequests = 100000;
    ASSERT_EQ(UniqueIdentifier("name", set), "name");
    for (uint64_t i = 2; i <= kRequests; ++i) ASSERT_EQ(UniqueIdentifier("name", set), "name" + itoa(i));
}

TEST(QuoteString, Escapes) {
    const Cases cases = {
        {"", R"("")"},
        {"a\"b", R"("a\"b")"},
        {"<b>", R"("\u003cb\u003e")"},
        {"a&b", R"("a\u0026b")"},
        {"\\", R"("\\")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"/\x7F", "\"/\x7F\""},
        {"é", "\"é\""},
        {"\xEF\xBF\xBD", "\"\xEF\xBF\xBD\""},  // a valid U+FFFD is copied
        {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},
        {"a\xFF\xC3", R"("a\ufffd\ufffd")"},
        {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},  // an encoded surrogate is three bad bytes
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(QuoteString(text), expected) << text;
}

}  // namespace
}  // namespace tarnwick::schema
