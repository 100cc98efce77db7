// The window's goals, measured as a person meets them: a real Ctrl+V of a
// 1 MB and a 20 MB sample, and Load File of a 100 MB sample file followed by
// Generate and Validate, each in a fresh window. It looks only at what a
// person sees (the status bar, the input pane, painted frames), so it
// measures any way of showing a large sample. A measurement to read, not a
// test: run it under xvfb-run (scripts/bench-window.sh).
//
// Usage: page_window_goals FILE_100MB FILE_20MB FILE_1MB
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "page_session.h"
#include "window_environment.h"
#include "window_probe.h"

namespace {

using namespace tarnwick::page::testing;
using tarnwick::shell::testing::iterateFor;

// Each step gets this long before it counts as not finished.
constexpr int kCapSeconds = 90;

// A settled status: changed, and not one that announces work ("Generating…").
const char* const kStatusSettled = "now.status !== before.status && !now.status.endsWith('\\u2026')";

// The outcome of one measured action. measure() sets ms and freeMs together, so a step that ran
// out of time has neither, and its frame gap stays 0.
struct Step {
    std::optional<double> ms;  // nothing: did not finish
    // Until the page is free again (Generate, Validate and Load File
    // enabled): work that goes on after the change is shown, such as handing
    // a sample over, still counts for the frame gap.
    std::optional<double> freeMs;
    double frameGapMs = 0;
    std::string status;
};

// A JavaScript expression the page evaluates in its frames once the change has been shown; a
// single disabled button among the three keeps the step open.
const char* const kFree =
    "!['btn-generate', 'btn-validate', 'btn-load'].some((id) => document.getElementById(id).disabled)";

// One window's run: its steps in the order they were taken, and the figures finish() copies from
// the samplers. The steps stay empty when the window did not open.
struct Scenario {
    std::string name;
    double sampleMB = 0;
    std::vector<std::pair<std::string, Step>> steps;
    double mainLoopGapMs = 0;
    double peakMB = 0, programMB = 0, webMB = 0, proportionalMB = 0;

    // Returns a pointer into steps, or null for a label that was not measured, as happens when an
    // earlier step did not finish. printGoals finds its results through these labels, so its
    // strings must match the ones used at the measurement exactly.
    const Step* step(const std::string& label) const {
        for (const auto& [name, step] : steps) {
            if (name == label) return &step;
        }
        return nullptr;
    }
    // The empty case needs its own check, because all_of is true for no elements and a window that
    // did not open would pass as finished.
    bool finished() const {
        return !steps.empty() &&
               std::all_of(steps.begin(), steps.end(), [](const auto& s) { return s.second.ms.has_value(); });
    }
    double longestFrameGapMs() const {
        double longest = 0;
        for (const auto& [name, step] : steps) longest = std::max(longest, step.frameGapMs);
        return longest;
    }
};

// Binary megabytes: a file of 100,000,000 bytes comes out as 95.4, and the memory budget is worked
// out from that smaller number.
double megabytes(size_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

// One action: arm the watch, act (a real click or key), wait until the
// condition holds and the next frame is painted, then until the page is free.
template <typename Act>
Step measure(PageSession& page, const std::string& condition, Act act) {
    Step step;
    // Armed before acting, because arming records the state that the condition compares against.
    // Armed afterwards, a fast change could already be part of that state and would not be
    // noticed.
    if (!armWatch(page, condition, kFree)) {
        step.status = "(the page did not take the watch)";
        return step;
    }
    const double start = epochMs();
    act();
    const Watch watch = awaitWatch(page, kCapSeconds);
    // A change that was shown but not followed by a free page within the cap counts as unfinished
    // too, although readyAtMs is known by then.
    if (!watch.readyAtMs || !watch.freeAtMs) return step;
    // With a start at 1000, ready at 1450 and free at 1700, ms is 450 and freeMs is 700: both
    // count from the action, not from each other.
    step.ms = *watch.readyAtMs - start;
    step.freeMs = *watch.freeAtMs - start;
    step.frameGapMs = watch.longestFrameGapMs;
    step.status = page.js("return document.getElementById('status-text').textContent");
    return step;
}

void clickAt(PageSession& page, const std::pair<double, double>& at) { page.input().click(at.first, at.second); }

// Gives null both when the window does not open and when the probe does not install, so callers
// have one case to check.
std::unique_ptr<PageSession> openProbed() {
    auto page = PageSession::open();
    if (page && !installFrameProbe(*page)) page.reset();
    return page;
}

void finish(Scenario& scenario, const MainLoopGaps& loop, const MemorySampler& memory) {
    scenario.mainLoopGapMs = loop.longestMs();
    scenario.peakMB = memory.peakMB();
    scenario.programMB = memory.peakProgramMB();
    scenario.webMB = memory.peakWebMB();
    scenario.proportionalMB = memory.peakProportionalMB();
    // The web process may still be busy with the step that ran out of time. Ending it keeps that
    // work out of the next scenario's times, and the figures above are copied first.
    if (!scenario.finished()) endWebProcesses();
}

Scenario paste(const std::string& name, const std::string& sample, MemorySampler& memory) {
    Scenario scenario;
    scenario.name = name;
    scenario.sampleMB = megabytes(sample.size());
    auto page = openProbed();
    if (!page) return scenario;
    setClipboard(*page, sample);
    // Ctrl+V goes to whatever has the focus, so the text area takes it first. The short run of the
    // main loop lets the clipboard and focus changes settle before anything is timed.
    page->focus("#json-input");
    iterateFor(200);
    // Started only now, and the memory peaks cleared with it, so that opening the window and
    // filling the clipboard do not count towards the paste.
    MainLoopGaps loop;
    memory.reset();
    scenario.steps.emplace_back("paste until ready", measure(*page, "now.input !== before.input", [&] {
                                    page->input().key("v", /*withCtrl=*/true);
                                }));
    finish(scenario, loop, memory);
    return scenario;
}

Scenario loadFile(const std::string& path, size_t size, MemorySampler& memory) {
    Scenario scenario;
    scenario.name = "100 MB file";
    scenario.sampleMB = megabytes(size);
    auto page = openProbed();
    if (!page) return scenario;
    page->dialogs().answer = path;
    // The three centres are looked up once, ahead of the timing, so the lookups add nothing to the
    // steps. The clicks therefore rely on the buttons staying in place while the sample loads and
    // code appears.
    const auto load = page->centreOf("#btn-load");
    const auto generate = page->centreOf("#btn-generate");
    const auto validate = page->centreOf("#btn-validate");
    MainLoopGaps loop;
    memory.reset();
    // A status that starts with "Loaded" is not enough by itself: the input pane must have changed
    // as well. Any other new status ends the step at once, so a load that reports something else
    // does not wait for the cap.
    const std::string loaded = "now.status.startsWith('Loaded') ? now.input !== before.input : now.status !== before.status";
    scenario.steps.emplace_back("Load File until shown", measure(*page, loaded, [&] { clickAt(*page, load); }));
    // Each step works on what the one before left in the page, so after an unfinished step the
    // rest are not tried and their labels stay absent.
    if (scenario.finished()) {
        scenario.steps.emplace_back("Generate until code on screen",
                                    measure(*page, kStatusSettled, [&] { clickAt(*page, generate); }));
    }
    if (scenario.finished()) {
        scenario.steps.emplace_back("Validate until its status",
                                    measure(*page, kStatusSettled, [&] { clickAt(*page, validate); }));
    }
    finish(scenario, loop, memory);
    return scenario;
}

void printScenario(const Scenario& s) {
    std::printf("%s (%.1f MB):\n", s.name.c_str(), s.sampleMB);
    for (const auto& [label, step] : s.steps) {
        std::printf("  %-30s %s", label.c_str(), seconds(step.ms).c_str());
        if (step.ms) {
            std::printf("  (free again %s, longest frame gap %.0f ms; status \"%s\")", seconds(step.freeMs).c_str(),
                        step.frameGapMs, step.status.c_str());
        }
        std::printf("\n");
    }
    std::printf("  longest main-loop gap %.0f ms; peak RSS %.0f MB (program %.0f + web process %.0f); peak PSS %.0f MB\n",
                s.mainLoopGapMs, s.peakMB, s.programMB, s.webMB, s.proportionalMB);
}

void goal(const std::string& what, const std::string& figure, bool met) {
    std::printf("goal  %-50s %-40s %s\n", what.c_str(), figure.c_str(), met ? "met" : "missed");
}

// One missing part makes the whole missing, so a load that finished without its Generate is not
// passed off as a short total.
std::optional<double> sum(std::optional<double> a, std::optional<double> b) {
    if (!a || !b) return std::nullopt;
    return *a + *b;
}

// Nothing comes back in two cases, a step that was not reached and one that did not finish; the
// goals treat them alike.
std::optional<double> msOf(const Scenario& s, const std::string& label) {
    const Step* step = s.step(label);
    return step ? step->ms : std::nullopt;
}

void printGoals(const Scenario& file, const Scenario& paste20, const Scenario& paste1) {
    // A load of 900 ms and a Generate of 700 ms give 1600 ms, which meets the 2 s goal. Each goal
    // tests that the time exists before comparing it, so a missing time is a miss.
    const auto loadToCode = sum(msOf(file, "Load File until shown"), msOf(file, "Generate until code on screen"));
    goal("100 MB file: Load File until code on screen <= 2 s", seconds(loadToCode), loadToCode && *loadToCode <= 2000);
    const auto validate = msOf(file, "Validate until its status");
    goal("100 MB file: Validate <= 1 s", seconds(validate), validate && *validate <= 1000);
    const auto ready20 = msOf(paste20, "paste until ready");
    goal("20 MB paste: ready <= 2 s", seconds(ready20), ready20 && *ready20 <= 2000);
    const auto ready1 = msOf(paste1, "paste until ready");
    goal("1 MB paste: ready < 0.5 s", seconds(ready1), ready1 && *ready1 < 500);
    for (const Scenario* s : {&file, &paste20, &paste1}) {
        // The page and this program can stall independently, so the worse of the two decides:
        // frames at 40 ms and a main loop at 130 ms make 130 ms, a miss.
        const double longest = std::max(s->longestFrameGapMs(), s->mainLoopGapMs);
        char figure[64];
        if (s->finished()) {
            std::snprintf(figure, sizeof figure, "%.0f ms (frames %.0f, main loop %.0f)", longest,
                          s->longestFrameGapMs(), s->mainLoopGapMs);
        } else {
            std::snprintf(figure, sizeof figure, "over %d s (did not finish)", kCapSeconds);
        }
        goal("UI thread, " + s->name + ": blocked <= 100 ms", figure, s->finished() && longest <= 100);
    }
    for (const Scenario* s : {&file, &paste20, &paste1}) {
        // A fixed allowance plus four times the sample: 20 MB may take 380 MB. Peak RSS is what is
        // held against it; PSS is printed beside it for comparison.
        const double budget = 300 + 4 * s->sampleMB;
        char what[96], figure[64];
        std::snprintf(what, sizeof what, "memory, %s: <= %.0f MB", s->name.c_str(), budget);
        std::snprintf(figure, sizeof figure, "%.0f MB RSS, %.0f MB PSS%s", s->peakMB, s->proportionalMB,
                      s->finished() ? "" : " (until the cap)");
        goal(what, figure, s->finished() && s->peakMB <= budget);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: page_window_goals FILE_100MB FILE_20MB FILE_1MB\n");
        return 2;
    }
    WindowEnvironment environment;
    if (!environment.start()) return 1;
    const auto sample20 = readFile(argv[2]);
    const auto sample1 = readFile(argv[3]);
    std::error_code unreadable;
    // Only the size is needed here, since the page is given this file by its path. A failure is
    // reported through the error code instead of an exception, and an empty file is refused as
    // well.
    const auto size100 = size_t(std::filesystem::file_size(argv[1], unreadable));
    if (!sample20 || !sample1 || unreadable || size100 == 0) {
        std::fprintf(stderr, "a sample file could not be read\n");
        return 1;
    }
    // One sampler serves the whole run, so each measurement resets it before it starts; otherwise
    // an earlier, larger peak would carry over.
    MemorySampler memory;
    std::printf("Each scenario in a fresh window; a step not done within %d s did not finish.\n", kCapSeconds);
    {
        // What the window takes at rest, before any sample.
        auto page = openProbed();
        // The first second lets the window settle and the second one is sampled, so the peaks of
        // starting up are left out. The session ends with this block, before the first scenario
        // opens its own.
        iterateFor(1000);
        memory.reset();
        iterateFor(1000);
        std::printf("window at rest: RSS %.0f MB (program %.0f + web process %.0f), PSS %.0f MB\n", memory.peakMB(),
                    memory.peakProgramMB(), memory.peakWebMB(), memory.peakProportionalMB());
    }
    std::fflush(stdout);
    const Scenario paste1 = paste("1 MB paste", *sample1, memory);
    printScenario(paste1);
    std::fflush(stdout);
    const Scenario file = loadFile(argv[1], size100, memory);
    printScenario(file);
    std::fflush(stdout);
    const Scenario paste20 = paste("20 MB paste", *sample20, memory);
    printScenario(paste20);
    std::printf("\n");
    // The order differs from the order of the runs. All three arguments have the same type, so a
    // swap would compile and judge the wrong scenario.
    printGoals(file, paste20, paste1);
    return 0;
}
