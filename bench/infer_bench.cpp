// Throughput of reading + inference + listing, against a full simdjson On
// Demand walk over the same bytes, and of the five generators on the result.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "app/app.h"
#include "generator/registry.h"
#include "samples.h"
#include "simdjson_walk.h"
#include "schema/json_index.h"
#include "schema/model.h"
#include "schema/samples.h"

namespace tarnwick::bench {
namespace {

// Sizes are decimal megabytes, so Arg(100) asks for 100,000,000 bytes.
constexpr size_t kMB = 1000 * 1000;

const std::string& sample(const std::string& kind, size_t mb) {
    static std::map<std::pair<std::string, size_t>, std::string> cache;
    auto key = std::make_pair(kind, mb);
    auto it = cache.find(key);
    if (it == cache.end()) {
        it = cache.emplace(key, kind == "flat"       ? flatSample(mb * kMB)
                                : kind == "indented" ? indentedSample(mb * kMB)
                                                     : nestedSample(mb * kMB))
                 .first;
    }
    return it->second;
}

void inferAndCollect(benchmark::State& state, const std::string& json, const schema::InferOptions& options = {}) {
    for (auto _ : state) {
        Result<schema::Schema> s = schema::Infer(json, "Root", options);
        if (!s) {
            state.SkipWithError(s.error().text().c_str());
            return;
        }
        schema::TypeList types = schema::CollectTypes(s->Root);
        benchmark::DoNotOptimize(types.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}

// The argument is the size in megabytes. The sample is fetched before the timed loop starts, so
// generating it is not measured.
void BM_Infer(benchmark::State& state, const char* kind) {
    inferAndCollect(state, sample(kind, static_cast<size_t>(state.range(0))));
}
BENCHMARK_CAPTURE(BM_Infer, flat, "flat")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Infer, nested, "nested")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// BM_Infer with the structural index left out (reading byte by byte) or built
// by a given kernel: what the index and each of its kernels bring. A kernel
// this processor cannot run is skipped.
void inferReadingWith(benchmark::State& state, const char* kind, std::optional<schema::index::Kernel> reading) {
    if (reading && !schema::index::kernelRuns(*reading)) {
        state.SkipWithError("the processor lacks this kernel's instructions");
        return;
    }
    schema::index::setFoldReading(reading);
    inferAndCollect(state, sample(kind, static_cast<size_t>(state.range(0))));
    schema::index::setDefaultFoldReading();
    state.SetLabel(reading ? schema::index::kernelName(*reading) : "byte by byte");
}
void BM_InferByteByByte(benchmark::State& state, const char* kind) { inferReadingWith(state, kind, std::nullopt); }
void BM_InferKernel(benchmark::State& state, const char* kind) {
    inferReadingWith(state, kind, static_cast<schema::index::Kernel>(state.range(1)));
}
BENCHMARK_CAPTURE(BM_InferByteByByte, flat, "flat")->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InferByteByByte, nested, "nested")->Arg(10)->Unit(benchmark::kMillisecond);
// The second argument is the kernel: 0 plain, 1 SSE4.2, 2 AVX2, 3 AVX-512, 4 NEON.
BENCHMARK_CAPTURE(BM_InferKernel, flat, "flat")->ArgsProduct({{10}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InferKernel, nested, "nested")->ArgsProduct({{10}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);

void BM_InferEnums(benchmark::State& state, const char* kind) {
    schema::InferOptions options;
    options.detectEnums = true;
    inferAndCollect(state, sample(kind, static_cast<size_t>(state.range(0))), options);
}
BENCHMARK_CAPTURE(BM_InferEnums, flat, "flat")->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InferEnums, nested, "nested")->Arg(100)->Unit(benchmark::kMillisecond);

// How soon a cancelled inference returns: the time from setting its flag,
// the given milliseconds into reading the 100 MB nested sample (which takes
// about 70 ms here), to Infer's answer on the reading thread.
void BM_InferCancelLatency(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& json = sample("nested", 100);
    for (auto _ : state) {
        CancelFlag cancel;
        Clock::time_point returned;
        bool wasCancelled = false;
        std::thread reader([&] {
            Result<schema::Schema> s = schema::Infer(json, "Root", {}, &cancel);
            returned = Clock::now();
            wasCancelled = !s.ok() && s.error().cancelled();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        const Clock::time_point asked = Clock::now();
        cancel.cancel();
        reader.join();
        if (!wasCancelled) {
            state.SkipWithError("the inference ended before it was cancelled");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(returned - asked).count());
    }
}
BENCHMARK(BM_InferCancelLatency)->Arg(20)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// Several cores on one large JSON Lines input (1 GB of the nested records):
// the argument is the number of threads, the last one per core. The model is
// the same for every count; compare the wall times.
void BM_InferSamplesLines(benchmark::State& state) {
    static const std::string lines = nestedLines(1000 * kMB);
    const auto threads = static_cast<unsigned>(state.range(0));
    const schema::Sample samples[] = {{lines, "events.jsonl", true}};
    for (auto _ : state) {
        Result<schema::Schema> s = schema::InferSamples(samples, "Root", {}, nullptr, threads);
        if (!s) {
            state.SkipWithError(s.error().text().c_str());
            return;
        }
        benchmark::DoNotOptimize(s->Root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
    state.counters["threads"] = threads;
}
BENCHMARK(BM_InferSamplesLines)
    ->Arg(1)
    ->Arg(2)
    ->Arg(std::max(1u, std::thread::hardware_concurrency()))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The window's Generate over a held sample of 100 MB of the nested records,
// loaded as that many files (one file is the plain held sample; several merge
// on all cores): the held sample's inference, the five generators, and the
// record the page receives.
void BM_GenerateHeldFiles(benchmark::State& state) {
    const auto files = static_cast<size_t>(state.range(0));
    std::vector<app::SampleText> texts;
    for (size_t i = 0; i < files; ++i) texts.push_back({"part" + std::to_string(i) + ".json", nestedSample(100 * kMB / files)});
    size_t bytes = 0;
    for (const app::SampleText& text : texts) bytes += text.JSON.size();
    app::App window = app::NewApp();
    const app::OpenFileResult held = window.HoldSamples(std::move(texts));
    app::GenerateRequest request{"", "Root"};
    request.HeldSample = held.Held->Id;
    for (auto _ : state) {
        app::GenerateResponse response = window.GenerateModels(request);
        if (!response.Success) {
            state.SkipWithError(response.Error.c_str());
            return;
        }
        benchmark::DoNotOptimize(app::toJson(response));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_GenerateHeldFiles)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_InferDeep(benchmark::State& state) {
    // A static is initialized once, from the argument of the first run. Registering a second Arg
    // would measure that first text again.
    static const std::string json = deepSample(static_cast<size_t>(state.range(0)));
    inferAndCollect(state, json);
}
// At 6 bytes a level plus the innermost 1, a million levels make 6,000,001 bytes.
BENCHMARK(BM_InferDeep)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_InferWide(benchmark::State& state) {
    static const std::string json = wideSample(static_cast<size_t>(state.range(0)));
    inferAndCollect(state, json);
}
BENCHMARK(BM_InferWide)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_SimdjsonWalk(benchmark::State& state, const char* kind) {
    const std::string& json = sample(kind, static_cast<size_t>(state.range(0)));
    simdjson::padded_string padded(json);
    simdjson::ondemand::parser parser(padded.size() + 64);
    for (auto _ : state) {
        auto doc = parser.iterate(padded);
        size_t count = 0;
        simdjsonWalk(doc.get_value().value(), count);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK_CAPTURE(BM_SimdjsonWalk, flat, "flat")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimdjsonWalk, nested, "nested")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
// The nested records pretty-printed, where most bytes are white space.
BENCHMARK_CAPTURE(BM_Infer, indented, "indented")->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InferByteByByte, indented, "indented")->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InferKernel, indented, "indented")->ArgsProduct({{10}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimdjsonWalk, indented, "indented")->Arg(10)->Unit(benchmark::kMillisecond);

// One iteration is a full pass over the registered languages, so the reported time is their sum
// and not the time of one generator.
void generateAll(benchmark::State& state, const schema::Schema& s) {
    for (auto _ : state) {
        for (const auto& lang : generator::Languages()) {
            auto out = generator::Generate(lang, s.Root, "Root");
            benchmark::DoNotOptimize(out.ok());
        }
    }
}

// The five generators on the model of a 100 MB sample: compare with BM_Infer.
void BM_GenerateAll(benchmark::State& state, const char* kind) {
    // One model per kind is inferred before timing and kept for later runs, so only generation is
    // measured.
    static std::map<std::string, schema::Schema> models;
    auto it = models.find(kind);
    if (it == models.end()) it = models.emplace(kind, schema::Infer(sample(kind, 100), "Root").value()).first;
    generateAll(state, it->second);
}
BENCHMARK_CAPTURE(BM_GenerateAll, flat, "flat")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GenerateAll, nested, "nested")->Unit(benchmark::kMicrosecond);

// A model of N object types, one per member of the root: time should grow
// linearly with N.
void BM_GenerateManyTypes(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::string json = "{";
    // With n = 2 the text is {"t0":{"id":1,"name":"x"},"t1":{"id":1,"name":"x"}}: equal shapes
    // under different names.
    for (size_t i = 0; i < n; ++i) json += (i ? ",\"t" : "\"t") + std::to_string(i) + "\":{\"id\":1,\"name\":\"x\"}";
    json += "}";
    schema::Schema s = schema::Infer(json, "Root").value();
    generateAll(state, s);
    // Complexity() fits the measured times against this N.
    state.SetComplexityN(static_cast<int64_t>(n));
}
BENCHMARK(BM_GenerateManyTypes)->Arg(10'000)->Arg(20'000)->Arg(40'000)->Unit(benchmark::kMillisecond)->Complexity();

// Inference of N holders at roles of their own, each with an item at one
// role: half the items share the same members with one more or less (one
// merged type), the others share only id and name with any item before them
// (each compared with the last 8 groups of the role and kept apart). Run
// with the similar-shape pass off (0) and on (1): both must grow linearly.
void BM_InferMergeSimilar(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    schema::InferOptions options;
    options.mergeSimilar = state.range(1) != 0;
    std::string json = "{";
    for (size_t i = 0; i < n; ++i) {
        const std::string own = std::to_string(i);
        json += (i ? ",\"h" : "\"h") + own + "\":{\"item\":{\"id\":1,\"name\":\"x\",";
        json += i % 2 == 0 ? "\"url\":\"u\",\"sku\":\"s\"" + std::string(i % 4 == 0 ? ",\"qty\":2" : "")
                           : "\"a" + own + "\":1,\"b" + own + "\":2";
        json += "}}";
    }
    json += "}";
    for (auto _ : state) {
        Result<schema::Schema> s = schema::Infer(json, "Root", options);
        benchmark::DoNotOptimize(s);
    }
    state.SetComplexityN(static_cast<int64_t>(n));
}
BENCHMARK(BM_InferMergeSimilar)
    ->ArgsProduct({{10'000, 20'000, 40'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// One object whose N member names differ only in a non-ASCII letter, so every
// language's member-name rules see the same base N times: time should grow
// linearly with N.
void BM_GenerateSameBaseMembers(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::string json = "{";
    for (size_t i = 0; i < n; ++i) {
        // The largest registered N ends at 0x4E00 + 19,999 = 0x9C1F, within the range that takes
        // three UTF-8 bytes. N must stay at or below 35,328, or the values would reach the
        // surrogates at 0xD800.
        const auto cp = static_cast<char32_t>(0x4E00 + i);
        // The code point is split into 4, 6 and 6 bits: 0x4E00 gives E4 B8 80. The closing zero is
        // needed because the std::string below is built from a plain pointer.
        const char utf8[] = {'"', 'a', static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                             static_cast<char>(0x80 | (cp & 0x3F)), '"', ':', '1', '\0'};
        json += (i ? "," : "") + std::string(utf8);
    }
    json += "}";
    schema::Schema s = schema::Infer(json, "Root").value();
    generateAll(state, s);
    state.SetComplexityN(static_cast<int64_t>(n));
}
BENCHMARK(BM_GenerateSameBaseMembers)->Arg(5'000)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace tarnwick::bench

BENCHMARK_MAIN();
