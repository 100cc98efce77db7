#include "schema/samples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/model.h"
#include "schema/reference_model.h"
#include "schema/sample_maker.h"

namespace tarnwick::schema {
namespace {

using testing::describe;
using testing::SampleMaker;

std::vector<std::string> typeNamesOf(const Schema& schema) {
    std::vector<std::string> names;
    for (const Node* type : CollectTypes(schema.Root)) names.push_back(type->Name);
    return names;
}

std::string inferredFrom(const std::vector<Sample>& samples, unsigned threads, const InferOptions& options = {}) {
    Result<Schema> s = InferSamples(samples, "Root", options, nullptr, threads);
    return s ? describe(s->Root) : "error: " + s.error().text();
}

// Random samples: an object, or an array of objects and nulls, each as one
// line of compact JSON.
struct RandomSamples {
    std::vector<std::string> texts;
    std::vector<std::string> elements;  // what the texts hold, flattened

    RandomSamples(SampleMaker& maker, int count) {
        for (int i = 0; i < count; ++i) {
            if (maker.pick(3) != 0) {
                texts.push_back(maker.object(3));
                elements.push_back(texts.back());
                continue;
            }
            std::string array = "[";
            const int n = 1 + maker.pick(3);
            for (int k = 0; k < n; ++k) {
                elements.push_back(k > 0 && maker.pick(4) == 0 ? "null" : maker.object(3));
                array += (k ? "," : "") + elements.back();
            }
            texts.push_back(array + "]");
        }
    }

    std::string asArray() const {
        std::string all = "[";
        for (size_t i = 0; i < elements.size(); ++i) all += (i ? "," : "") + elements[i];
        return all + "]";
    }
};

// The same samples as files, as one JSON Lines input (with blank lines and
// CRLF line ends), and as two JSON Lines inputs; any thread count gives the
// model of one array of all their elements, or the failure of the first
// sample that fails on its own, named and placed in that sample.
TEST(InferSamples, MergeAsTheElementsOfOneArray) {
    SampleMaker maker(20270102);
    for (int round = 0; round < 600; ++round) {
        RandomSamples random(maker, 1 + maker.pick(12));
        InferOptions options;
        options.detectMaps = maker.pick(4) == 0;
        options.emptyArraysUnknown = maker.pick(4) == 0;
        options.mergeIdentical = maker.pick(4) == 0;

        std::vector<std::string> names;
        for (size_t i = 0; i < random.texts.size(); ++i) names.push_back(std::to_string(i) + ".json");
        const std::vector<Sample> files = [&] {
            std::vector<Sample> each;
            for (size_t i = 0; i < random.texts.size(); ++i) each.push_back(Sample{random.texts[i], names[i], false});
            return each;
        }();
        std::string lines;
        std::vector<int64_t> lineOf;  // the line of each text in `lines`
        int64_t line = 1;
        for (const std::string& text : random.texts) {
            if (maker.pick(5) == 0) {
                lines += maker.pick(2) ? "\r\n" : "  \n";
                ++line;
            }
            lineOf.push_back(line++);
            lines += text;
            lines += maker.pick(3) == 0 ? "\r\n" : "\n";
        }
        if (maker.pick(2)) lines.pop_back();  // the last line may lack its end
        const size_t half = lines.find('\n', lines.size() / 2);
        const std::string_view all(lines);
        const std::vector<Sample> oneInput = {Sample{all, "all.jsonl", true}};
        const std::vector<Sample> twoInputs = {Sample{all.substr(0, half + 1), "a.jsonl", true},
                                               Sample{all.substr(half + 1), "b.jsonl", true}};

        const std::string joined = random.asArray();
        Result<Schema> want = Infer(joined, "Root", options);
        // One file alone is read as Infer reads it, an object as the root.
        Result<Schema> wantOne = Infer(random.texts[0], "Root", options);
        // Where the first failure stands when each text is read alone.
        std::optional<size_t> failing;
        for (size_t i = 0; i < random.texts.size() && !want.ok() && !failing; ++i) {
            if (!Infer(random.texts[i], "Root", options).ok()) failing = i;
        }
        ASSERT_EQ(want.ok(), !failing.has_value()) << joined;

        for (unsigned threads : {1u, 2u, 7u}) {
            for (const std::vector<Sample>* samples : {&files, &oneInput, &twoInputs}) {
                if (samples == &twoInputs && (half == std::string::npos || half + 1 >= lines.size())) continue;
                const std::string what = joined + " as " + (*samples)[0].name + ", threads " + std::to_string(threads);
                Result<Schema> got = InferSamples(*samples, "Root", options, nullptr, threads);
                const Result<Schema>& expected = samples->size() == 1 && !(*samples)[0].jsonLines ? wantOne : want;
                ASSERT_EQ(got.ok(), expected.ok()) << what << "\n" << (got.ok() ? std::string() : got.error().text());
                if (got.ok()) {
                    ASSERT_EQ(describe(got->Root), describe(expected->Root)) << what;
                    ASSERT_EQ(typeNamesOf(got.value()), typeNamesOf(expected.value())) << what;
                    continue;
                }
                const ParseError alone = *Infer(random.texts[*failing], "Root", options).error().parse();
                const ParseError* parse = got.error().parse();
                ASSERT_NE(parse, nullptr) << what;
                EXPECT_EQ(parse->Message, alone.Message) << what;
                EXPECT_EQ(parse->Column, alone.Column) << what;
                if (samples == &files) {
                    EXPECT_EQ(parse->Source, names[*failing]) << what;
                    EXPECT_EQ(parse->Line, alone.Line) << what;
                } else {
                    const bool inSecond = samples == &twoInputs && lineOf[*failing] > std::count(all.begin(), all.begin() + half, '\n') + 1;
                    const int64_t linesBefore = inSecond ? std::count(all.begin(), all.begin() + half + 1, '\n') : 0;
                    EXPECT_EQ(parse->Source, (*samples)[inSecond ? 1 : 0].name) << what;
                    EXPECT_EQ(parse->Line, lineOf[*failing] - linesBefore) << what;
                }
            }
        }
    }
}

struct ErrorCase {
    std::vector<Sample> samples;
    const char* error;
};

TEST(InferSamples, FailuresNameTheSampleAndThePlaceInIt) {
    std::string manyLines;
    for (int i = 1; i <= 3000; ++i) {
        manyLines += i == 1234 ? "{\"id\": 1, \"id\": 2}\n" : i == 2500 ? "{\"id\" 3}\n" : "{\"id\": " + std::to_string(i) + "}\n";
    }
    const std::string rest = manyLines.substr(manyLines.find("{\"id\": 1235"));
    const ErrorCase cases[] = {
        {{{R"({"a": 1})", "a.json"}, {"{\n  \"a\": tru}", "b.json"}},
         "b.json: line 2, column 12: invalid character '}' in literal true (expecting 'e')"},
        {{{"{\"a\":1}\n\n{\"a\":2}\n{\"a\" 1}\n", "data.jsonl", true}},
         "data.jsonl: line 4, column 6: invalid character '1' after object key"},
        {{{"{\"a\":1}\r\n\r\n{\"a\":,}\r\n", "crlf.jsonl", true}},
         "crlf.jsonl: line 3, column 6: invalid character ',' looking for beginning of value"},
        // A line ends its value: the rest of a pretty-printed object is not read.
        {{{"{\n\"a\": 1\n}\n", "pretty.jsonl", true}}, "pretty.jsonl: line 1, column 2: EOF"},
        {{{"{\"a\":1} {\"a\":2}\n", "two.jsonl", true}},
         "two.jsonl: line 1, column 10: unexpected content after the JSON value"},
        {{{"{\"a\":1}\n\n42\n", "data.jsonl", true}},
         "data.jsonl: line 3: root JSON value must be an object or an array of objects"},
        {{{"{\"a\":1}\n[null]\n", "data.jsonl", true}},
         "data.jsonl: line 2: root JSON array must contain objects to generate models from"},
        {{{"[{\"a\":1}]", "a.json"}, {"[{\"a\":1}, 2]", "b.json"}},
         "b.json: root JSON array must contain objects to generate models from"},
        {{{"{\"a\":1}", "a.json"}, {"null", "b.json"}}, "b.json: root JSON value must be an object or an array of objects"},
        {{{"{\"a\":1}", "a.json"}, {" \n\t", "empty.json"}}, "empty.json: JSON input is empty"},
        {{{"\n\r\n  \n", "blank.jsonl", true}, {"{\"a\":1}", "a.json"}}, "blank.jsonl: JSON input is empty"},
        {{{"", "a.jsonl", true}}, "a.jsonl: JSON input is empty"},
        // Without a name, the place alone.
        {{{"{}\n7\n", "", true}}, "line 2: root JSON value must be an object or an array of objects"},
        {{{"{}\n{,}\n", "", true}}, "line 2, column 2: invalid character ','"},
        // The first failing sample is the one reported, however the work is split.
        {{{"{\"a\":1}", "a.json"}, {"3", "b.json"}, {"{", "c.json"}},
         "b.json: root JSON value must be an object or an array of objects"},
        {{{manyLines, "many.jsonl", true}}, "many.jsonl: line 1234, column 15: duplicate JSON property \"id\""},
        {{{"{}", "a.json"}, {rest, "rest.jsonl", true}},
         "rest.jsonl: line 1266, column 7: invalid character '3' after object key"},
        {{}, "JSON input is empty"},
    };
    for (const ErrorCase& c : cases) {
        for (unsigned threads : {1u, 2u, 7u}) {
            EXPECT_EQ(inferredFrom(c.samples, threads), std::string("error: ") + c.error) << "threads " << threads;
        }
    }
}

TEST(InferSamples, ReadingErrorsKeepTheirPositionInTheSample) {
    const std::vector<Sample> samples = {{"{}\n{}\n", "a.jsonl", true}, {"{}\n  {\"a\": x}\n", "b.jsonl", true}};
    for (unsigned threads : {1u, 2u}) {
        Result<Schema> s = InferSamples(samples, "Root", {}, nullptr, threads);
        ASSERT_FALSE(s.ok());
        const ParseError* parse = s.error().parse();
        ASSERT_NE(parse, nullptr);
        EXPECT_EQ(parse->Source, "b.jsonl");
        EXPECT_EQ(parse->Line, 2);
        EXPECT_EQ(parse->Column, 10);
        EXPECT_EQ(parse->Offset, 12);  // the byte after the x, within b.jsonl
        EXPECT_EQ(s.error().message(), "invalid character 'x' looking for beginning of value");
    }
}

// One sample that is not JSON Lines is Infer's, models and errors alike;
// only the error gains the sample's name.
TEST(InferSamples, OneSampleIsInfersOwn) {
    for (const char* json : {R"({"id": 1, "tags": [{"n": 2}]})", R"([{"a": 1}, {"b": 2.5}])", "[{\"a\":1}, 2]", "{\"a\":"}) {
        Result<Schema> want = Infer(json, "Order");
        Result<Schema> got = InferSamples(std::vector<Sample>{{json, "one.json"}}, "Order");
        ASSERT_EQ(got.ok(), want.ok()) << json;
        if (want.ok()) {
            EXPECT_EQ(describe(got->Root), describe(want->Root));
            EXPECT_EQ(typeNamesOf(got.value()), typeNamesOf(want.value()));
        } else {
            EXPECT_EQ(got.error().text(), "one.json: " + want.error().text());
        }
    }
    // Two objects are two elements: the model of an array of them.
    EXPECT_EQ(inferredFrom({{R"({"a": 1})", "a.json"}, {R"({"b": "x"})", "b.json"}}, 2), "[{a:int?,b:string?}]");
}

// Each worker numbers the visits of its objects; a member of one worker's
// object must not pass for seen in a visit of the merge. Here the second
// worker's x is taken over whole (the first saw only null) and its members'
// last visit has the number the merge gives the third worker's x, which lacks q.
TEST(InferSamples, WorkersNumberTheirVisitsApart) {
    const std::string second = R"([{"x": {"p": 1, "q": 1}}, {"x": {"p": 1, "q": 1}}])";
    const std::string first = R"([{"x": null}])" + std::string(second.size() - 13, ' ');
    const std::string third = R"({"x": {"p": 1}})" + std::string(second.size() - 15, ' ');
    const std::vector<Sample> samples = {{first, "1.json"}, {second, "2.json"}, {third, "3.json"}};
    EXPECT_EQ(inferredFrom(samples, 3), "[{x:{p:int,q:int?}?}]");
}

TEST(InferSamples, ACancelledInferenceAnswersCancellation) {
    CancelFlag cancel;
    cancel.cancel();
    const std::vector<Sample> samples = {{"{}\n{}\n", "a.jsonl", true}, {"{}", "b.json"}};
    for (unsigned threads : {1u, 3u}) {
        Result<Schema> s = InferSamples(samples, "Root", {}, &cancel, threads);
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().cancelled());
    }
}

}  // namespace
}  // namespace tarnwick::schema
