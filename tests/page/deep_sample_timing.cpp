// Times a sample whose work is long and deep (a million nested objects, say)
// through the window, as a person meets it:
// - in a window of this program (the real App behind the real bridge): Load
//   File, then Generate until the page settles, with the longest gap between
//   painted frames and between turns of the main loop, the longest frame gap
//   while the code is scrolled, and the peak memory of this process and its
//   web process;
// - in the real program, started on its own with the file: how long it takes
//   to end after its window is asked to close, once at rest and once while a
//   generation of the sample runs.
// A measurement to read, not a test: run it under xvfb-run (see
// time_deep_sample.sh).
//
// Usage: page_deep_sample_timing TARNWICK SAMPLE
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "page_session.h"
#include "window_environment.h"
#include "window_probe.h"

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include "x11_windows.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace {

using namespace tarnwick::page::testing;
using Clock = std::chrono::steady_clock;
using tarnwick::shell::testing::askToClose;
using tarnwick::shell::testing::findWindowNamed;

constexpr int kCapSeconds = 300;

const char* const kFree =
    "!['btn-generate', 'btn-validate', 'btn-load'].some((id) => document.getElementById(id).disabled)";
// Settled, and the shown code whole: Copy takes it.
const char* const kStatusSettled =
    "now.status !== before.status && !now.status.endsWith('\\u2026') && "
    "(!now.status.startsWith('Generated') || !document.getElementById('btn-copy').disabled)";

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// sampleMemory: the peak memory too, read from the process's maps every
// 50 ms, which costs the program's threads time of their own; the times are
// from a run without it.
void inTheWindow(const std::string& sample, bool sampleMemory) {
    auto page = PageSession::open();
    if (!page || !installFrameProbe(*page)) {
        std::printf("the window did not start\n");
        return;
    }
    std::optional<MemorySampler> memory;
    if (sampleMemory) memory.emplace();
    page->dialogs().answer = sample;
    page->click("#btn-load");
    if (!page->waitFor("document.getElementById('status-text').textContent.startsWith('Loaded')")) {
        std::printf("Load File did not finish\n");
        return;
    }
    const auto generate = page->centreOf("#btn-generate");
    MainLoopGaps loop;
    if (memory) memory->reset();
    armWatch(*page, kStatusSettled, kFree);
    const double start = epochMs();
    page->input().click(generate.first, generate.second);
    const Watch watch = awaitWatch(*page, kCapSeconds);
    const std::string status = page->js("return document.getElementById('status-text').textContent");
    if (!watch.readyAtMs || !watch.freeAtMs) {
        std::printf("window: Generate did not finish within %d s\n", kCapSeconds);
        endWebProcesses();
        return;
    }
    if (memory) {
        std::printf("window: peak RSS %.0f MB (program %.0f + web process %.0f)\n", memory->peakMB(),
                    memory->peakProgramMB(), memory->peakWebMB());
        return;
    }
    std::printf("window: Generate until the code is whole %.2f s, free again %.2f s (status \"%s\")\n",
                (*watch.readyAtMs - start) / 1000, (*watch.freeAtMs - start) / 1000, status.c_str());
    std::printf("window: longest frame gap %.0f ms, longest main-loop gap %.0f ms\n", watch.longestFrameGapMs,
                loop.longestMs());
    std::printf("window: scrolling the code: %s\n", scrollCodeView(*page).c_str());
    std::fflush(stdout);
}

void ctrlEnter(Display* display) {
    const unsigned ctrl = XKeysymToKeycode(display, XK_Control_L);
    const unsigned enter = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, ctrl, True, CurrentTime);
    XTestFakeKeyEvent(display, enter, True, CurrentTime);
    XTestFakeKeyEvent(display, enter, False, CurrentTime);
    XTestFakeKeyEvent(display, ctrl, False, CurrentTime);
    XFlush(display);
}

// The CPU seconds the process has used so far.
double cpuSeconds(pid_t pid) {
    FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (stat == nullptr) return 0;
    char line[2048];
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    if (!read) return 0;
    const char* fields = std::strrchr(line, ')');
    unsigned long user = 0, system = 0;
    if (fields == nullptr || std::sscanf(fields + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user,
                                         &system) != 2) {
        return 0;
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// Starts the real program on the sample, optionally starts a generation and
// lets it run for busySeconds of CPU (0: to its end), then asks the window to
// close: the time until the process has ended, or nothing when it did not end in time.
std::optional<double> closeToExit(const std::string& program, const std::string& sample, bool generating,
                                  double busySeconds) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return std::nullopt;
    const char* argv[] = {program.c_str(), sample.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        XCloseDisplay(display);
        return std::nullopt;
    }
    Window window = 0;
    for (int i = 0; i < 600 && window == 0; ++i) {
        window = findWindowNamed(display, DefaultRootWindow(display), "Tarnwick");
        if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::optional<double> took;
    if (window != 0) {
        // The page loads and reads the file; the pointer over the window
        // gives it the keyboard (there is no window manager).
        XWindowAttributes at{};
        XGetWindowAttributes(display, window, &at);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), at.width / 2, at.height / 2, &x, &y,
                              &child);
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::seconds(4));
        if (generating) {
            const double before = cpuSeconds(pid);
            ctrlEnter(display);
            const auto guard = Clock::now() + std::chrono::seconds(60);
            while (cpuSeconds(pid) - before < busySeconds && Clock::now() < guard) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            // None: until the generation is over and the process has been
            // idle for a second.
            for (double last = -1; busySeconds == 0 && Clock::now() < guard;) {
                const double now = cpuSeconds(pid);
                if (now - last < 0.05) break;
                last = now;
                std::this_thread::sleep_for(std::chrono::seconds(1));
            }
        }
        const auto asked = Clock::now();
        askToClose(display, window);
        while (msSince(asked) < kCapSeconds * 1000.0) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                took = msSince(asked);
                pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    XCloseDisplay(display);
    return took;
}

void printClose(const char* what, std::optional<double> ms) {
    if (ms) {
        std::printf("real program: %s: ends %.2f s after the close\n", what, *ms / 1000);
    } else {
        std::printf("real program: %s: did not end within %d s of the close\n", what, kCapSeconds);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: page_deep_sample_timing TARNWICK SAMPLE\n");
        return 2;
    }
    WindowEnvironment environment;
    if (!environment.start()) return 1;
    const std::string program = argv[1], sample = argv[2];
    // "-" for TARNWICK: the window only (for a profiler, say).
    if (program == "-") {
        inTheWindow(sample, false);
        return 0;
    }
    printClose("at rest", closeToExit(program, sample, false, 0));
    printClose("after a generation", closeToExit(program, sample, true, 0));
    for (double busy : {1.0, 3.0}) {
        char what[64];
        std::snprintf(what, sizeof what, "generating for %.0f s of CPU", busy);
        printClose(what, closeToExit(program, sample, true, busy));
    }
    inTheWindow(sample, false);
    inTheWindow(sample, true);
    return 0;
}
