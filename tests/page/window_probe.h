// Instruments for measuring the real window as a person uses it: when the
// page is ready again after an action, the longest gap between its animation
// frames and between turns of the program's own main loop, and the peak
// memory of the program together with its web processes. For the
// measuring programs (window_goals, window_findings), not for tests.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "page_session.h"

namespace tarnwick::page::testing {

// Milliseconds since the epoch: the same clock as the page's Date.now(), so
// that a time taken here and one taken in the page can be subtracted.
double epochMs();

// Installs a requestAnimationFrame loop in the page that keeps the longest
// gap between two frames, and runs one-shot watches. A watch tests its
// condition (a JavaScript expression) on every frame; once it has held, the
// time of the following frame is noted (ready: the frame that shows the
// change has been painted). Then it tests whether the page is free again,
// and notes the frame after that too, so that work the page does after
// showing the change (handing a sample over, say) still counts for the gap.
// False when the page did not take the script.
bool installFrameProbe(PageSession& page);

// What a watch saw: the epoch times of the painted frames, each missing when
// the page did not get there before the deadline, and the longest frame gap
// (known only once the page was free).
struct Watch {
    std::optional<double> readyAtMs;
    std::optional<double> freeAtMs;
    double longestFrameGapMs = 0;
};

// Arms a watch and restarts the frame-gap record. The condition may use
// `before`, the page's state at arming: before.status (the status text) and
// before.input (a fingerprint of the input pane), and `now`, the same at the
// frame. free is an expression for "the page is free again".
bool armWatch(PageSession& page, const std::string& condition, const std::string& free = "true");
// Runs the main loop until the armed watch has seen the page free, or the
// seconds are up.
Watch awaitWatch(PageSession& page, int seconds);

// Scrolls the code view as a wheel would, one step per frame, then jumps to
// ten places as a dragged scroll bar would, and sideways: the longest frame
// gap of each, as "steady N ms, jumps M ms".
std::string scrollCodeView(PageSession& page);

// The longest time the program's main loop went without a turn, since reset.
class MainLoopGaps {
public:
    MainLoopGaps();
    ~MainLoopGaps();
    MainLoopGaps(const MainLoopGaps&) = delete;
    MainLoopGaps& operator=(const MainLoopGaps&) = delete;

    void reset();
    double longestMs() const { return longest_; }

private:
    static int tick(void* self);
    unsigned source_ = 0;
    std::chrono::steady_clock::time_point last_;
    double longest_ = 0;
};

// Samples the resident memory (VmRSS) of this process and of every web
// process below it in the process tree, every 50 ms on a thread of its own,
// and keeps the peak of their sum (and of each part at that moment).
class MemorySampler {
public:
    MemorySampler();
    ~MemorySampler();
    MemorySampler(const MemorySampler&) = delete;
    MemorySampler& operator=(const MemorySampler&) = delete;

    void reset();
    double peakMB() const { return peakKB_ / 1024.0; }
    double peakProgramMB() const { return peakProgramKB_ / 1024.0; }
    double peakWebMB() const { return peakWebKB_ / 1024.0; }
    // The same total as proportional set size: a library page shared by the
    // program and its web process counts once, split between them, where
    // resident sizes count it in each.
    double peakProportionalMB() const { return peakPssKB_ / 1024.0; }

private:
    void run();

    std::atomic<bool> stop_{false};
    std::atomic<bool> rescan_{true};
    std::atomic<long> peakKB_{0};
    std::atomic<long> peakProgramKB_{0};
    std::atomic<long> peakWebKB_{0};
    std::atomic<long> peakPssKB_{0};
    std::thread thread_;
};

// Ends the web processes below this one. A web process still busy with a
// step that did not finish would otherwise run on after its window closed,
// into the next measurement.
void endWebProcesses();

// "1.23 s", or "did not finish" for nothing.
std::string seconds(std::optional<double> ms);

// Puts the text on the system clipboard, owned by this program.
void setClipboard(PageSession& page, const std::string& text);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

}  // namespace tarnwick::page::testing
