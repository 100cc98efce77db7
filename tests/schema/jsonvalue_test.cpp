/*
 * Pins down how JSON text is read: the wording and position of errors, the values built, the
 * tokens delivered, and the quoting and line counting that messages rest on. Most error tests are
 * tables of input and expected text; the input goes through decodeJSON, the outcome is flattened
 * to one string, and the same input is then passed to expectSameReadingEveryWay. Value tests walk
 * a decoded document, whose nodes sit in one flat vector and refer to each other by index. Token
 * tests drive a reader by hand, and there the order of next() and more() calls matters, since each
 * call may move the reader's offset.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "reading_ways.h"
#include "schema/jsonvalue.h"
#include "schema/quote.h"

using namespace std::string_literals;

namespace tarnwick::schema {
namespace {

// U+FFFD in UTF-8, three bytes long. The decoder puts one of these in place of each invalid byte
// and each unpaired surrogate escape, so expected strings are built by repeating it.
const std::string kReplacementUtf8 = "\xEF\xBF\xBD";

// Flattens any outcome to one string, so that a table row can be checked with a single comparison.
// Success and errors of another type give bracketed markers, which no row expects; such a row
// therefore fails with a readable text.
std::string errorText(std::string_view input) {
    const Result<DecodedDocument> doc = decodeJSON(input);
    if (doc.ok()) return "<no error>";
    // parse() gives null when the error is not a ParseError, so it has to be checked before
    // Error() is called on it.
    const ParseError* parse = doc.error().parse();
    if (parse == nullptr) return "<not a ParseError: " + doc.error().message() + ">";
    return parse->Error();
}

// The root is an index into doc.values, not a node of its own. The reference returned points into
// the document, which must outlive it.
const DecodedValue& root(const DecodedDocument& doc) { return doc.values[doc.root]; }
// Follows one index from a parent to its child. In an array i is the position; in an object it is
// the position of the member, so that items[i] is the value belonging to keys[i]. at() throws when
// the parent has too few items, so a missing child fails the test instead of reading past the
// vector.
const DecodedValue& item(const DecodedDocument& doc, const DecodedValue& parent, size_t i) {
    return doc.values[parent.items.at(i)];
}

// Decodes a one-element array holding a string and returns that string.
std::string decodedString(const std::string& literal) {
    // The literal must bring its own quotes: "x" in quotes becomes ["x"], and the string is then
    // item 0 of the root. The text is returned as a std::string of its own because the document
    // ends with this function.
    const Result<DecodedDocument> doc = decodeJSON("[" + literal + "]");
    if (!doc.ok()) return "<error: " + doc.error().text() + ">";
    return item(doc.value(), root(doc.value()), 0).text;
}

// One table row. The input is a std::string rather than a C string so that rows written with the s
// suffix keep their zero bytes and whatever follows them.
struct ErrorCase {
    std::string input;
    std::string expected;
};

// Uses EXPECT rather than ASSERT, so one wrong row does not hide the rows after it. GoQuote makes
// control and invalid bytes in the input visible in the failure text.
void expectErrors(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(errorText(c.input), c.expected) << "input: " << GoQuote(c.input);
        // The table above fixes what decodeJSON reports; this puts the same broken input through
        // the comparison of the ways of reading, so a new row extends both checks.
        testing::expectSameReadingEveryWay(c.input);
    }
}

// A byte that cannot stand between tokens is reported at its own column, its offset plus one: in
// [1,2,] the last bracket has offset 5 and column 6. The phrase depends on what came before: a
// value is wanted after '[' or ',', "after array element" follows a finished item, and a wrong
// byte straight after '{' gets no phrase at all, unlike one after a comma in an object.
TEST(DecodeJSONErrors, TokenLevelErrorsNameThePlaceAndPointAtTheByte) {
    expectErrors({
        {"]", "line 1, column 1: invalid character ']' looking for beginning of value"},
        {":", "line 1, column 1: invalid character ':' looking for beginning of value"},
        {"[,1]", "line 1, column 2: invalid character ',' looking for beginning of value"},
        {"[}", "line 1, column 2: invalid character '}' looking for beginning of value"},
        {"[1,2,]", "line 1, column 6: invalid character ']' looking for beginning of value"},
        {"[1,,2]", "line 1, column 4: invalid character ',' looking for beginning of value"},
        {"[1 2]", "line 1, column 4: invalid character '2' after array element"},
        {"[1}", "line 1, column 3: invalid character '}' after array element"},
        {"[\"a\" : 1]", "line 1, column 6: invalid character ':' after array element"},
        {"[1 [", "line 1, column 4: invalid character '[' after array element"},
        {"{1:2}", "line 1, column 2: invalid character '1'"},
        {"{]", "line 1, column 2: invalid character ']'"},
        {"{[", "line 1, column 2: invalid character '['"},
        {"{'a':1}", "line 1, column 2: invalid character '\\''"},
        {"{\"a\":1,}", "line 1, column 8: invalid character '}' looking for beginning of object key string"},
        {"{\"a\":1,1}", "line 1, column 8: invalid character '1' looking for beginning of object key string"},
        {"{\"a\" 1}", "line 1, column 6: invalid character '1' after object key"},
        {"{\"a\"}", "line 1, column 5: invalid character '}' after object key"},
        {"{\"a\" \"b\"}", "line 1, column 6: invalid character '\"' after object key"},
        {"{\"a\":}", "line 1, column 6: invalid character '}' looking for beginning of value"},
        {"{\"a\":,", "line 1, column 6: invalid character ',' looking for beginning of value"},
        {"{\"a\":1 \"b\":2}", "line 1, column 8: invalid character '\"' after object key:value pair"},
        {"{\"a\":1]", "line 1, column 7: invalid character ']' after object key:value pair"},
        {"{\"a\":1:", "line 1, column 7: invalid character ':' after object key:value pair"},
        // After the first complete value a value may begin again, so the
        // phrase is that of the start.
        {"{}]", "line 1, column 3: invalid character ']' looking for beginning of value"},
        {"{},", "line 1, column 3: invalid character ',' looking for beginning of value"},
        {"[\n1,\n]", "line 3, column 1: invalid character ']' looking for beginning of value"},
    });
}

// A byte that fails inside a value, or that cannot begin one, is reported one column further than
// a misplaced token. In [+1] the plus has offset 1 and is reported at column 3, while the comma at
// the same offset in [,1] is reported at column 2. Code that changes how offsets are taken must
// keep the two rules apart.
TEST(DecodeJSONErrors, ValueLevelErrorsPointOnePastTheByte) {
    expectErrors({
        {"x", "line 1, column 2: invalid character 'x' looking for beginning of value"},
        {"{\"a\": x}", "line 1, column 8: invalid character 'x' looking for beginning of value"},
        {"[+1]", "line 1, column 3: invalid character '+' looking for beginning of value"},
        {"[.5]", "line 1, column 3: invalid character '.' looking for beginning of value"},
        {"[\\]", "line 1, column 3: invalid character '\\\\' looking for beginning of value"},
        {"[\"a\x01\"]", "line 1, column 5: invalid character '\\x01' in string literal"},
        {"{\"a\tb\":1}", "line 1, column 5: invalid character '\\t' in string literal"},
        {"[\"\\q\"]", "line 1, column 5: invalid character 'q' in string escape code"},
        {"[\"\\U0041\"]", "line 1, column 5: invalid character 'U' in string escape code"},
        {"[\"\\u12G4\"]", "line 1, column 8: invalid character 'G' in \\u hexadecimal character escape"},
        {"[\"\\uD83D\\uDE0x\"]", "line 1, column 15: invalid character 'x' in \\u hexadecimal character escape"},
        {"[-x]", "line 1, column 4: invalid character 'x' in numeric literal"},
        {"[-.5]", "line 1, column 4: invalid character '.' in numeric literal"},
        {"[1.e5]", "line 1, column 5: invalid character 'e' after decimal point in numeric literal"},
        {"[1.]", "line 1, column 5: invalid character ']' after decimal point in numeric literal"},
        {"[1E]", "line 1, column 5: invalid character ']' in exponent of numeric literal"},
        {"[1e+]", "line 1, column 6: invalid character ']' in exponent of numeric literal"},
        {"[1e-x]", "line 1, column 6: invalid character 'x' in exponent of numeric literal"},
        {"[tX]", "line 1, column 4: invalid character 'X' in literal true (expecting 'r')"},
        {"[trX]", "line 1, column 5: invalid character 'X' in literal true (expecting 'u')"},
        {"[truX]", "line 1, column 6: invalid character 'X' in literal true (expecting 'e')"},
        {"{\n  \"a\": tru}", "line 2, column 12: invalid character '}' in literal true (expecting 'e')"},
        {"[fX]", "line 1, column 4: invalid character 'X' in literal false (expecting 'a')"},
        {"[faX]", "line 1, column 5: invalid character 'X' in literal false (expecting 'l')"},
        {"[falX]", "line 1, column 6: invalid character 'X' in literal false (expecting 's')"},
        {"[falsX]", "line 1, column 7: invalid character 'X' in literal false (expecting 'e')"},
        {"[nX]", "line 1, column 4: invalid character 'X' in literal null (expecting 'u')"},
        {"[nuX]", "line 1, column 5: invalid character 'X' in literal null (expecting 'l')"},
        {"[nulX]", "line 1, column 6: invalid character 'X' in literal null (expecting 'l')"},
        // A line feed as the offending byte puts the position on the next line.
        {"[\"a\nb\"]", "line 2, column 1: invalid character '\\n' in string literal"},
    });
}

// The value itself is complete here, so the error belongs to the token after it and points at the
// byte, not past it. In [01] the 0 is a whole number and the 1 at offset 2 is refused at column 3;
// in [1.5.2] the number ends before the second point.
TEST(DecodeJSONErrors, NumbersAndLiteralsEndAtTheFirstByteThatCannotContinueThem) {
    expectErrors({
        {"[01]", "line 1, column 3: invalid character '1' after array element"},
        {"[-01]", "line 1, column 4: invalid character '1' after array element"},
        {"[1x]", "line 1, column 3: invalid character 'x' after array element"},
        {"[1.5.2]", "line 1, column 5: invalid character '.' after array element"},
        {"[truex]", "line 1, column 6: invalid character 'x' after array element"},
        {"{\"a\":nullx}", "line 1, column 10: invalid character 'x' after object key:value pair"},
        {"{\"a\":\"b\"c}", "line 1, column 9: invalid character 'c' after object key:value pair"},
    });
}

TEST(DecodeJSONErrors, OffendingBytesTakeTheirCharacterForm) {
    expectErrors({
        {"\xEF\xBB\xBF{}", "line 1, column 2: invalid character '\xC3\xAF' looking for beginning of value"},
        {"[\x85]", "line 1, column 3: invalid character '\\u0085' looking for beginning of value"},
        {"[\xA0]", "line 1, column 3: invalid character '\\u00a0' looking for beginning of value"},
        {"[\x7F]", "line 1, column 3: invalid character '\\x7f' looking for beginning of value"},
        {"[\"\x1F\"]", "line 1, column 4: invalid character '\\x1f' in string literal"},
        {"[\x00]"s, "line 1, column 3: invalid character '\\x00' looking for beginning of value"},
        {"[\"a\x00\"]"s, "line 1, column 5: invalid character '\\x00' in string literal"},
        {"{\"a\":1 '", "line 1, column 8: invalid character '\\'' after object key:value pair"},
        {"[1 \"", "line 1, column 4: invalid character '\"' after array element"},
        // U+00A0 is not white space between tokens.
        {"\xC2\xA0{}", "line 1, column 2: invalid character '\xC3\x82' looking for beginning of value"},
    });
}

TEST(DecodeJSONErrors, EndOfInputBetweenTokensIsEOFAtTheLastCompleteToken) {
    expectErrors({
        {"", "line 1, column 1: EOF"},
        {" \n\t\r ", "line 1, column 1: EOF"},
        {"[", "line 1, column 2: EOF"},
        {"[1,", "line 1, column 4: EOF"},
        {"[1,  \n", "line 1, column 4: EOF"},
        {"{\"a\"", "line 1, column 5: EOF"},
        {"{\"a\": ", "line 1, column 6: EOF"},
        {"{\"a\":1", "line 1, column 7: EOF"},
        {"{\"a\":1\n\n", "line 1, column 7: EOF"},
        {"[[1],\n  [2", "line 2, column 5: EOF"},
    });
}

// When the input ends inside a string, number or literal, the position goes back to where that
// value starts. A finished number is different: {"a":1 ends between tokens and gives plain EOF,
// while [1. cannot be complete and gives unexpected EOF at column 2. In the last row the second
// value is cut short, and that is reported before the rule of one value per input applies.
TEST(DecodeJSONErrors, EndOfInputInsideAValueIsUnexpectedEOFAtItsStart) {
    expectErrors({
        {"{\"a\":\"bcd", "line 1, column 6: unexpected EOF"},
        {"{\"abc", "line 1, column 2: unexpected EOF"},
        {"[-", "line 1, column 2: unexpected EOF"},
        {"[1.", "line 1, column 2: unexpected EOF"},
        {"[1e", "line 1, column 2: unexpected EOF"},
        {"[1e-", "line 1, column 2: unexpected EOF"},
        {"  tru", "line 1, column 3: unexpected EOF"},
        {"[fals", "line 1, column 2: unexpected EOF"},
        {"[nu", "line 1, column 2: unexpected EOF"},
        {"[\"a\\", "line 1, column 2: unexpected EOF"},
        {"[\"\\u12", "line 1, column 2: unexpected EOF"},
        {"{\"a\":\"\\uD83D\\uDE", "line 1, column 6: unexpected EOF"},
        {"[1]\n\"abc", "line 2, column 1: unexpected EOF"},
    });
}

// Every cut of a valid object ends inside a value or between tokens. Each cut
// is copied to a buffer of exactly its length, so that a read past the end
// (the sixteen-byte scans included) shows under AddressSanitizer.
TEST(DecodeJSONErrors, EveryCutOfAValidObjectIsAnEndOfInputError) {
    // The root has to be an object or array, since a shorter cut of a bare number such as 12 would
    // itself be valid. The text mixes escapes, a surrogate pair, two and three byte UTF-8, all
    // parts of a number, the literals, and a string longer than sixteen bytes.
    const std::string sample =
        "{\"name\": \"plain\", \"esc\\u00e9\\n\": \"\\uD83D\\uDE00 \xC3\xA9\xE6\x97\xA5 \\\"q\\\"\",\n"
        "  \"n\": [0, -12.5e+3, 1E2, 123456789012345678901234], \"t\": true, \"f\": false,\n"
        "  \"z\": null, \"long\": \"abcdefghijklmnopqrstuvwxyz0123456789\", \"o\": {\"a\": [[], {}]}}";
    // Without this check a mistake in the sample could be taken for the effect of a cut.
    ASSERT_TRUE(decodeJSON(sample).ok());
    // Starts at the empty cut and stops one short of the whole sample, which is valid.
    for (size_t length = 0; length < sample.size(); ++length) {
        // The empty cut still gets one byte of storage, but the view passed on has length zero. No
        // terminator follows the copied bytes, so nothing stops a reader that goes beyond the
        // length it was given.
        const auto cut = std::make_unique<char[]>(length == 0 ? 1 : length);
        std::memcpy(cut.get(), sample.data(), length);
        const Result<DecodedDocument> doc = decodeJSON(std::string_view(cut.get(), length));
        ASSERT_FALSE(doc.ok()) << "cut at " << length;
        const std::string& message = doc.error().message();
        // message() carries no line or column, unlike the text from errorText, so the two endings
        // can be compared directly at every cut.
        EXPECT_TRUE(message == "EOF" || message == "unexpected EOF") << "cut at " << length << ": " << message;
    }
}

// The first token after the finished value decides. If it can be read, the error points just past
// it: in "{} {}" the second '{' has offset 3 and the report says column 5, and for "[] 12 " it is
// column 6, after both digits. If it cannot be read, the usual error for that byte is given
// instead.
TEST(DecodeJSONErrors, OnlyOneValueMayStandInTheInput) {
    expectErrors({
        {"{} {}", "line 1, column 5: unexpected content after the JSON value"},
        {"{}1", "line 1, column 4: unexpected content after the JSON value"},
        {"[] 12 ", "line 1, column 6: unexpected content after the JSON value"},
        {"[]\"abc\"", "line 1, column 8: unexpected content after the JSON value"},
        {"1 2", "line 1, column 4: unexpected content after the JSON value"},
        {"{} x", "line 1, column 5: invalid character 'x' looking for beginning of value"},
        {"{}}", "line 1, column 3: invalid character '}' looking for beginning of value"},
    });
}

TEST(DecodeJSONErrors, DuplicateNamesCompareDecodedAndPointPastTheName) {
    expectErrors({
        {"{\"a\":1,\"a\":2}", "line 1, column 11: duplicate JSON property \"a\""},
        {"{\"ab\":1,\"a\\u0062\":2}", "line 1, column 18: duplicate JSON property \"ab\""},
        // Both invalid bytes decode to U+FFFD.
        {"{\"\xFF\":1,\"\xFE\":2}", "line 1, column 11: duplicate JSON property \"" + kReplacementUtf8 + "\""},
        {"{\"\":1,\"\":2}", "line 1, column 9: duplicate JSON property \"\""},
        {"{\"a\\nb\":1,\"a\\nb\":2}", "line 1, column 17: duplicate JSON property \"a\\nb\""},
        // The duplicate is refused before its (broken) value is read.
        {"{\"a\":1,\"a\":x", "line 1, column 11: duplicate JSON property \"a\""},
        {"[{}, {\"a\":{\"b\":1,\"b\":2}}]", "line 1, column 21: duplicate JSON property \"b\""},
    });
}

// Forty distinct names take the check beyond the handful of members in the other cases, first
// without and then with a repeat.
TEST(DecodeJSONErrors, DuplicatesAreFoundInLargeObjectsToo) {
    std::string input = "{";
    for (int i = 0; i < 40; ++i) input += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Drops the trailing comma before closing, which shows that the forty names alone are
    // accepted.
    EXPECT_TRUE(decodeJSON(input.substr(0, input.size() - 1) + "}").ok());
    const std::string withDuplicate = input + "\"k17\":0}";
    // The text ends in :0} after the repeated name. Those three bytes put the offset past the name
    // at size minus 3, so the column, which counts from one, is size minus 2.
    EXPECT_EQ(errorText(withDuplicate), "line 1, column " + std::to_string(withDuplicate.size() - 2) +
                                            ": duplicate JSON property \"k17\"");
}

// The two bytes of U+00E9 take two columns: x has offset 7 and, being a value-level error, is
// reported at column 9. A carriage return and line feed together make one line break.
TEST(DecodeJSONErrors, ColumnsCountBytesAndCarriageReturns) {
    expectErrors({
        {"{\"\xC3\xA9\": x}", "line 1, column 9: invalid character 'x' looking for beginning of value"},
        {"{\r\n\"a\":x}", "line 2, column 6: invalid character 'x' looking for beginning of value"},
        {"\r\n\r\n  ]", "line 3, column 3: invalid character ']' looking for beginning of value"},
    });
}

// Offset counts from zero and Column from one, so the brace at offset 7 stands in column 8.
// Message leaves the position out; Error() puts it in front.
TEST(DecodeJSONErrors, ParseErrorKeepsMessageAndOffsetApart) {
    const Result<DecodedDocument> doc = decodeJSON("{\"a\":1,}");
    ASSERT_FALSE(doc.ok());
    const ParseError* parse = doc.error().parse();
    ASSERT_NE(parse, nullptr);
    EXPECT_EQ(parse->Message, "invalid character '}' looking for beginning of object key string");
    EXPECT_EQ(parse->Line, 1);
    EXPECT_EQ(parse->Column, 8);
    EXPECT_EQ(parse->Offset, 7);
}

// Numbers are kept as written, not converted: 1.50 keeps its last zero, -0 its sign, and the 23
// digits would not fit a 64-bit integer. Names stay in the order of the input, here b, a, c, side
// by side with the items.
TEST(DecodeJSON, KeepsMemberOrderAndNumberTexts) {
    const Result<DecodedDocument> doc = decodeJSON("{\"b\":1,\"a\":[1.50, -0, 1E+2, 12345678901234567890123],\"c\":{}}");
    ASSERT_TRUE(doc.ok()) << doc.error().text();
    const DecodedValue& object = root(doc.value());
    ASSERT_EQ(object.type, DecodedValue::Object);
    EXPECT_EQ(object.keys, (std::vector<std::string>{"b", "a", "c"}));
    ASSERT_EQ(object.items.size(), 3u);
    EXPECT_EQ(item(doc.value(), object, 0).text, "1");
    const DecodedValue& numbers = item(doc.value(), object, 1);
    ASSERT_EQ(numbers.type, DecodedValue::Array);
    std::vector<std::string> texts;
    for (uint32_t i : numbers.items) texts.push_back(doc->values[i].text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1.50", "-0", "1E+2", "12345678901234567890123"}));
    EXPECT_EQ(item(doc.value(), object, 2).type, DecodedValue::Object);
    EXPECT_TRUE(item(doc.value(), object, 2).keys.empty());
}

TEST(DecodeJSON, BuildsEveryKindOfValue) {
    const Result<DecodedDocument> doc = decodeJSON(" [null, true, false, \"s\", [], [[2]], {\"x\": null}] \n");
    ASSERT_TRUE(doc.ok()) << doc.error().text();
    const DecodedValue& array = root(doc.value());
    ASSERT_EQ(array.items.size(), 7u);
    EXPECT_EQ(item(doc.value(), array, 0).type, DecodedValue::Null);
    EXPECT_EQ(item(doc.value(), array, 1).type, DecodedValue::Bool);
    EXPECT_TRUE(item(doc.value(), array, 1).boolean);
    EXPECT_EQ(item(doc.value(), array, 2).type, DecodedValue::Bool);
    EXPECT_FALSE(item(doc.value(), array, 2).boolean);
    EXPECT_EQ(item(doc.value(), array, 3).type, DecodedValue::String);
    EXPECT_EQ(item(doc.value(), array, 3).text, "s");
    EXPECT_TRUE(item(doc.value(), array, 4).items.empty());
    const DecodedValue& nested = item(doc.value(), array, 5);
    ASSERT_EQ(nested.items.size(), 1u);
    // Two steps down: the outer array's only item is [2], and that array's only item is the
    // number.
    EXPECT_EQ(item(doc.value(), item(doc.value(), nested, 0), 0).text, "2");
    const DecodedValue& object = item(doc.value(), array, 6);
    EXPECT_EQ(object.keys, std::vector<std::string>{"x"});
    EXPECT_EQ(item(doc.value(), object, 0).type, DecodedValue::Null);
}

// A root need not be a container. The last two inputs repeat a name in sibling and in nested
// objects, which is allowed because only names within one object can clash.
TEST(DecodeJSON, ScalarRootsAndNamesReusedInOtherObjectsAreFine) {
    for (const char* input : {"0", "-1.5e+3", "\"x\"", "true", "null", "[{\"a\":1},{\"a\":2}]", "{\"a\":{\"a\":1}}"}) {
        EXPECT_TRUE(decodeJSON(input).ok()) << input;
    }
}

TEST(DecodeJSON, ResolvesEscapes) {
    EXPECT_EQ(decodedString(R"("a\"\\\/\b\f\n\r\tz")"), "a\"\\/\b\f\n\r\tz");
    EXPECT_EQ(decodedString(R"("\u0041\u00e9\u65E5")"), "A\xC3\xA9\xE6\x97\xA5");
    EXPECT_EQ(decodedString(R"("\u0000")"), "\0"s);
}

// A high surrogate joins only with a low one right after it: D83D and DE00 give 10000 + (3D << 10)
// + 200 = 1F600, all in hexadecimal. Otherwise it becomes U+FFFD by itself and the next escape is
// read afresh. That is why two high surrogates and a low one give one replacement followed by the
// pair, not three replacements.
TEST(DecodeJSON, SurrogateEscapesPairOrBecomeReplacementCharacters) {
    const std::string grinning = "\xF0\x9F\x98\x80";
    const std::string& fffd = kReplacementUtf8;
    EXPECT_EQ(decodedString(R"("\uD83D\uDE00")"), grinning);
    EXPECT_EQ(decodedString(R"("\ud83d\ude00!")"), grinning + "!");
    EXPECT_EQ(decodedString(R"("\uD83D")"), fffd);
    EXPECT_EQ(decodedString(R"("\uDE00\uD83D")"), fffd + fffd);
    EXPECT_EQ(decodedString(R"("\uD83Dx")"), fffd + "x");
    EXPECT_EQ(decodedString(R"("\uD83D\u0041")"), fffd + "A");
    EXPECT_EQ(decodedString(R"("\uD83D\n")"), fffd + "\n");
    EXPECT_EQ(decodedString(R"("\uD83D\uD83D\uDE00")"), fffd + grinning);
}

// Replacement goes byte by byte, not by sequence: E2 82 without its third byte gives two
// characters, an encoded surrogate three. A byte that is valid alone is kept, so C3 followed by
// '(' loses only the C3. A U+FFFD already in the input is valid and stays single.
TEST(DecodeJSON, EveryInvalidUtf8ByteBecomesOneReplacementCharacter) {
    const std::string& fffd = kReplacementUtf8;
    EXPECT_EQ(decodedString("\"\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\""), "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80");
    EXPECT_EQ(decodedString("\"\xC3(\""), fffd + "(");
    EXPECT_EQ(decodedString("\"\xC0\xAF\""), fffd + fffd);                   // overlong
    EXPECT_EQ(decodedString("\"\xED\xA0\x80\""), fffd + fffd + fffd);        // encoded surrogate
    EXPECT_EQ(decodedString("\"\xE2\x82\""), fffd + fffd);                   // cut short
    EXPECT_EQ(decodedString("\"\xF4\x90\x80\x80\""), fffd + fffd + fffd + fffd);  // past U+10FFFF
    EXPECT_EQ(decodedString("\"a\xFF\\n\xC3\xA9\""), "a" + fffd + "\n\xC3\xA9");
    EXPECT_EQ(decodedString("\"" + fffd + "\""), fffd);

    // Member names go through the same replacement as string values.
    const Result<DecodedDocument> doc = decodeJSON("{\"\xC3(\":1}");
    ASSERT_TRUE(doc.ok()) << doc.error().text();
    EXPECT_EQ(root(doc.value()).keys, std::vector<std::string>{fffd + "("});
}

// A million levels would be likely to exhaust the call stack of a decoder that recursed once per
// level.
TEST(DecodeJSON, NestingIsLimitedByMemoryAlone) {
    constexpr size_t kDepth = 1'000'000;
    const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
    const Result<DecodedDocument> doc = decodeJSON(deep);
    ASSERT_TRUE(doc.ok()) << doc.error().text();
    // One value per array, so as many values as levels. The last one in the vector is the
    // innermost, empty array, which means that a container gets its place when it opens rather
    // than when it closes.
    EXPECT_EQ(doc->values.size(), kDepth);
    EXPECT_TRUE(doc->values.back().items.empty());

    // All brackets open and none close: the input ends between tokens, one column past the last
    // bracket.
    EXPECT_EQ(errorText(std::string(kDepth, '[')), "line 1, column " + std::to_string(kDepth + 1) + ": EOF");

    std::string objects;
    // Each level adds a name and its colon; the 1 pushed afterwards is the innermost value, and
    // the same number of closing braces ends the text.
    for (size_t i = 0; i < kDepth / 10; ++i) objects += "{\"a\":";
    objects.push_back('1');
    objects.append(kDepth / 10, '}');
    EXPECT_TRUE(decodeJSON(objects).ok());
}

// Commas and colons are checked but give no tokens of their own. A number counts as float by how
// it is written: -3e2 has a whole value, yet its exponent sets the flag. After the last token
// comes End, with "EOF" left as the error message.
TEST(TokenReader, DeliversTokensWithNumberTextsAndDecodedNames) {
    TokenReader reader(R"({"a\u0062":[1,2.5,-3e2,"x",true,false,null],"c":{}})");
    struct Expected {
        TokenKind kind;
        std::string text;
        bool isFloat = false;
    };
    const std::vector<Expected> expected = {
        {TokenKind::BeginObject, ""}, {TokenKind::Name, "ab"},     {TokenKind::BeginArray, ""},
        {TokenKind::Number, "1"},     {TokenKind::Number, "2.5", true}, {TokenKind::Number, "-3e2", true},
        {TokenKind::String, "x"},     {TokenKind::True, ""},       {TokenKind::False, ""},
        {TokenKind::Null, ""},        {TokenKind::EndArray, ""},   {TokenKind::Name, "c"},
        {TokenKind::BeginObject, ""}, {TokenKind::EndObject, ""},  {TokenKind::EndObject, ""},
        {TokenKind::End, ""},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        const Token token = reader.next();
        EXPECT_EQ(token.kind, expected[i].kind) << "token " << i;
        EXPECT_EQ(token.text, expected[i].text) << "token " << i;
        EXPECT_EQ(token.numberIsFloat, expected[i].isFloat) << "token " << i;
    }
    EXPECT_EQ(reader.error().message, "EOF");
}

// A number is read one way when sixteen bytes from its start are in the
// input and another way near the input's end: both must read the same
// token, whichever way the reader goes.
TEST(TokenReader, NumbersReadTheSameNearTheEndAndFarFromIt) {
    struct Case {
        std::string written;
        TokenKind kind;   // of the first token after '['
        std::string text;  // Number: the text read
        bool isFloat = false;
    };
    // The lengths sit around sixteen bytes on purpose: plain digits of 15, 16 and 17, and a
    // fraction, an exponent and a broken ending that fall at the end of such a span.
    const std::vector<Case> cases = {
        {"0", TokenKind::Number, "0"},
        {"-0", TokenKind::Number, "-0"},
        {"012", TokenKind::Number, "0"},  // the leading zero stands alone
        {"1.5", TokenKind::Number, "1.5", true},
        {"7e5", TokenKind::Number, "7e5", true},
        {"1E+5", TokenKind::Number, "1E+5", true},
        {"-2.5e-3", TokenKind::Number, "-2.5e-3", true},
        {"1.5x", TokenKind::Number, "1.5", true},
        {"123456789012345", TokenKind::Number, "123456789012345"},
        {"1234567890123456", TokenKind::Number, "1234567890123456"},
        {"12345678901234567", TokenKind::Number, "12345678901234567"},
        {"1234567890123.5", TokenKind::Number, "1234567890123.5", true},
        {"12345678901.5e+9", TokenKind::Number, "12345678901.5e+9", true},
        {"1.", TokenKind::Error, ""},
        {"1.e5", TokenKind::Error, ""},
        {"1e", TokenKind::Error, ""},
        {"1e+]", TokenKind::Error, ""},
        {"-", TokenKind::Error, ""},
        {"-x", TokenKind::Error, ""},
        {"12345678901234.e", TokenKind::Error, ""},
    };
    for (const Case& c : cases) {
        // Without padding the short numbers start fewer than sixteen bytes before the end; forty
        // spaces put any of them far enough from it. Spaces after the bracket do not change the
        // token.
        for (const size_t padding : {size_t(0), size_t(40)}) {
            for (const bool indexed : {false, true}) {
                const std::string input = "[" + c.written + "]" + std::string(padding, ' ');
                // The reader starts empty so that the way of reading can be chosen first and the
                // input handed over with reset(), by the same steps for both ways.
                TokenReader reader("");
                if (indexed) reader.indexWith(index::bestKernel());
                reader.reset(input);
                ASSERT_EQ(reader.next().kind, TokenKind::BeginArray);
                const Token token = reader.next();
                const std::string context = input + (indexed ? " through the index" : " byte by byte");
                EXPECT_EQ(token.kind, c.kind) << context;
                // For a refused number only the kind is compared; the text and flag in its row
                // mean nothing.
                if (c.kind != TokenKind::Number) continue;
                EXPECT_EQ(token.text, c.text) << context;
                EXPECT_EQ(token.numberIsFloat, c.isFloat) << context;
                // One byte for the bracket plus the number's own length. For 012 this is 2: the
                // reader stops after the zero and leaves 12 for the next call.
                EXPECT_EQ(reader.inputOffset(), static_cast<int64_t>(1 + c.text.size())) << context;
            }
        }
    }
}

// Follows the offset through each call. more() skips white space and stops in front of the next
// byte, even a comma; next() passes over the comma itself, going from 6 to 9 to deliver the 2.
// After the last token the offset stays at 11 although two spaces follow, which is what keeps an
// EOF position at the last complete token.
TEST(TokenReader, NextAndMoreConsumeLeadingWhiteSpaceButNeverTrailing) {
    TokenReader reader("  [ 1 , 2 ]  ");
    EXPECT_EQ(reader.inputOffset(), 0);
    EXPECT_EQ(reader.next().kind, TokenKind::BeginArray);
    EXPECT_EQ(reader.inputOffset(), 3);
    EXPECT_TRUE(reader.more());
    EXPECT_EQ(reader.inputOffset(), 4);  // up to the 1, not past it
    EXPECT_EQ(reader.next().text, "1");
    EXPECT_EQ(reader.inputOffset(), 5);
    EXPECT_TRUE(reader.more());  // the comma is neither ']' nor '}'
    EXPECT_EQ(reader.inputOffset(), 6);
    EXPECT_EQ(reader.next().text, "2");
    EXPECT_EQ(reader.inputOffset(), 9);
    EXPECT_FALSE(reader.more());
    EXPECT_EQ(reader.inputOffset(), 10);
    EXPECT_EQ(reader.next().kind, TokenKind::EndArray);
    EXPECT_EQ(reader.inputOffset(), 11);
    EXPECT_FALSE(reader.more());
    EXPECT_EQ(reader.inputOffset(), 11);
    EXPECT_EQ(reader.next().kind, TokenKind::End);
    EXPECT_EQ(reader.inputOffset(), 11);
}

// more() only asks whether a closing byte comes next, not whether it fits the open container. A
// loop over more() therefore ends at the wrong closer too, and the following next() refuses it.
TEST(TokenReader, MoreStopsAtEitherCloser) {
    TokenReader reader("[1}");
    reader.next();
    reader.next();
    EXPECT_FALSE(reader.more());
    EXPECT_EQ(reader.next().kind, TokenKind::Error);
    EXPECT_EQ(reader.error().message, "invalid character '}' after array element");
    EXPECT_EQ(reader.error().offset, 2);
}

// With decoding off, a string value comes back as its bytes between the quotes, invalid UTF-8 and
// lone surrogates included. Bad escapes and control bytes are still refused, so a caller can rely
// on the form of the text but has to resolve the escapes itself.
TEST(TokenReader, WithoutDecodingStringValuesAreCheckedButKeptAsWritten) {
    TokenReader reader(R"({"a\u0062":"x\ny\u00e9\uD83D","c":"\q"})", /*decodeStrings=*/false);
    reader.next();
    EXPECT_EQ(reader.next().text, "ab");  // names are always decoded
    const Token value = reader.next();
    EXPECT_EQ(value.kind, TokenKind::String);
    EXPECT_EQ(value.text, R"(x\ny\u00e9\uD83D)");
    EXPECT_EQ(reader.next().text, "c");
    EXPECT_EQ(reader.next().kind, TokenKind::Error);
    EXPECT_EQ(reader.error().message, "invalid character 'q' in string escape code");
    // The q has offset 36; a value-level error points one past it.
    EXPECT_EQ(reader.error().offset, 37);

    TokenReader raw("[\"\xFF\xC3(\", \"a\x01\"]", false);
    raw.next();
    EXPECT_EQ(raw.next().text, "\xFF\xC3(");
    EXPECT_EQ(raw.next().kind, TokenKind::Error);
    EXPECT_EQ(raw.error().message, "invalid character '\\x01' in string literal");
}

// Text without escapes is not copied, so the input must outlive the tokens taken from it. A name
// with an escape differs from its written form and has to be stored elsewhere.
TEST(TokenReader, PlainTextIsAViewIntoTheInput) {
    const std::string input = R"({"name":"value","esc\u0061ped":1})";
    TokenReader reader(input);
    const auto inInput = [&](std::string_view text) {
        return text.data() >= input.data() && text.data() + text.size() <= input.data() + input.size();
    };
    reader.next();
    EXPECT_TRUE(inInput(reader.next().text));
    EXPECT_TRUE(inInput(reader.next().text));
    const Token escaped = reader.next();
    EXPECT_EQ(escaped.text, "escaped");
    EXPECT_FALSE(inInput(escaped.text));
}

// One input for each sort of failure: a misplaced token, a bad byte inside a value, and an end
// inside a value.
TEST(TokenReader, AFailedReaderKeepsFailing) {
    for (const char* input : {"[1 2]", "[tx]", "[\"abc"}) {
        TokenReader reader(input);
        Token token;
        // Stopping at End as well keeps the loop finite should an input unexpectedly be accepted;
        // the assertion after it then reports that.
        do token = reader.next();
        while (token.kind != TokenKind::Error && token.kind != TokenKind::End);
        ASSERT_EQ(token.kind, TokenKind::Error) << input;
        // A copy, so that the comparisons below are with the first error and not with whatever the
        // reader holds by then.
        const ReaderError first = reader.error();
        EXPECT_EQ(reader.next().kind, TokenKind::Error) << input;
        EXPECT_EQ(reader.error().message, first.message) << input;
        EXPECT_EQ(reader.error().offset, first.offset) << input;
    }
}

TEST(LineAndColumn, CountsBytesAndClampsTheOffset) {
    struct Case {
        std::string input;
        int64_t offset;
        int64_t line, column;
    };
    const std::vector<Case> cases = {
        {"", 0, 1, 1},        {"abc", -5, 1, 1},     {"abc", 2, 1, 3},     {"abc", 99, 1, 4},
        {"a\nb", 1, 1, 2},    {"a\nb", 2, 2, 1},     {"a\r\nb", 2, 1, 3},  {"a\r\nb", 3, 2, 1},
        {"\n\n\n", 3, 4, 1},  {"\xC3\xA9x", 2, 1, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineAndColumn(c.input, c.offset), std::make_pair(c.line, c.column))
            << GoQuote(c.input) << " at " << c.offset;
    }
}

// The error's own offset wins only when it is above zero; both -1 and 0 fall back to the offset
// passed as the last argument. An error at the very first byte thus depends on the caller passing
// the right reader offset.
TEST(WrapDecodeError, UsesTheReaderOffsetWhenTheErrorHasNoneOfItsOwn) {
    const std::string input = "ab\ncd";
    const ParseError own = wrapDecodeError({"m", 4}, input, 1);
    EXPECT_EQ(own.Line, 2);
    EXPECT_EQ(own.Column, 2);
    EXPECT_EQ(own.Offset, 4);

    const ParseError none = wrapDecodeError({"EOF", -1}, input, 2);
    EXPECT_EQ(none.Error(), "line 1, column 3: EOF");
    EXPECT_EQ(none.Offset, 2);

    const ParseError zero = wrapDecodeError({"m", 0}, input, 3);
    EXPECT_EQ(zero.Offset, 3);

    const ParseError past = wrapDecodeError({"m", 99}, input, 0);
    EXPECT_EQ(past.Offset, 99);  // kept unclamped
    EXPECT_EQ(past.Line, 2);
    EXPECT_EQ(past.Column, 3);
}

TEST(GoQuote, WritesAGoInterpretedStringLiteral) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", R"("")"},
        {"plain text", R"("plain text")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
        {"\x00\x01\x1f\x7f"s, R"("\x00\x01\x1f\x7f")"},
        {"\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", "\"\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\""},
        {"\xEF\xBF\xBD", "\"\xEF\xBF\xBD\""},          // a real U+FFFD is printable
        {"\xC2\xA0", R"("\u00a0")"},                   // no-break space
        {"\xC2\x85", R"("\u0085")"},
        {"\xE2\x80\x8B", R"("\u200b")"},               // zero width space (Cf)
        {"\xE2\x80\xA8", R"("\u2028")"},               // line separator (Zl)
        {"\xEE\x80\x80", R"("\ue000")"},               // private use
        {"\xF3\xA0\x80\x81", R"("\U000e0001")"},       // language tag (Cf)
        {"\xF4\x8F\xBF\xBF", R"("\U0010ffff")"},       // unassigned
        {"\xFF", R"("\xff")"},
        {"\xC3(", R"("\xc3(")"},
        {"\xC0\xAF", R"("\xc0\xaf")"},                 // overlong
        {"\xED\xA0\x80", R"("\xed\xa0\x80")"},         // encoded surrogate
    };
    for (const auto& [text, quoted] : cases) EXPECT_EQ(GoQuote(text), quoted);
}

}  // namespace
}  // namespace tarnwick::schema
