/*
 * Measures a page from two sides. Scripts sent through PageSession::js run a frame loop inside the
 * page, while the C++ side times its own GTK main loop and reads process memory from /proc. The
 * page side has a fixed order: installFrameProbe creates the global probe, armWatch resets it and
 * sets one watch, and awaitWatch polls it until both times are in or the deadline passes. The
 * memory sampler works on its own thread and shares only atomics with its owner, whereas the main
 * loop timer needs the loop to keep turning.
 */
#include "window_probe.h"

#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace tarnwick::page::testing {
namespace {

using shell::testing::iterateFor;

// Frame records and watches. A frame's callback runs before the frame is
// laid out and painted, so a change seen in one callback is on screen by
// the next one.
const char* const kFrameProbe = R"(
    const input = () => {
      const area = document.getElementById("json-input");
      return [area.value.length, area.className, area.hidden, document.getElementsByTagName("*").length].join(",");
    };
    window.probe = {
      input,
      state: () => ({ status: document.getElementById("status-text").textContent, input: input() }),
      longestGap: 0,
      last: performance.now(),
      watch: null,
      readyAt: 0,
      freeAt: 0,
    };
    // A watch goes through its stages one frame at a time: "change" until
    // its condition holds, "shown" for the frame after (ready), "work" until
    // the page is free, "done" for the frame after that.
    const frame = () => {
      const now = performance.now();
      probe.longestGap = Math.max(probe.longestGap, now - probe.last);
      probe.last = now;
      const watch = probe.watch;
      if (watch && watch.stage === "shown") {
        probe.readyAt = Date.now();
        watch.stage = "work";
      } else if (watch && watch.stage === "done") {
        probe.freeAt = Date.now();
        probe.watch = null;
      }
      if (watch && watch.stage === "change" && watch.test()) watch.stage = "shown";
      if (watch && watch.stage === "work" && watch.free()) watch.stage = "done";
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    return "probing";)";

// Direct children of each process, from /proc/PID/stat.
std::map<int, std::vector<int>> processChildren() {
    std::map<int, std::vector<int>> children;
    // With the error_code, a /proc that cannot be opened gives an empty range instead of an
    // exception.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process may end between the listing and this read; it is then left out.
        if (!std::getline(stat, line)) continue;
        // "pid (comm) state ppid ...": the name may hold spaces and brackets.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        // For "42 (a) b) S 7 ..." the last bracket is the one before " S 7", so state becomes 'S'
        // and parent 7. Searching from the front would stop inside the name and read 'b' as the
        // state.
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        children[parent].push_back(std::atoi(name.c_str()));
    }
    return children;
}

std::string commandName(int pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// The web processes below this one (the sandbox may put a process between).
std::vector<int> webProcesses() {
    // One snapshot of the tree serves the whole walk. Each process stands under a single parent,
    // so no pid is visited twice and no record of visited ones is needed.
    const auto children = processChildren();
    std::vector<int> found, todo{int(::getpid())};
    while (!todo.empty()) {
        const int pid = todo.back();
        todo.pop_back();
        auto it = children.find(pid);
        if (it == children.end()) continue;
        for (int child : it->second) {
            // The kernel keeps 15 characters of the name: "WebKitWebProces".
            if (commandName(child).rfind("WebKitWebProces", 0) == 0) found.push_back(child);
            // Matches are followed too, so web processes further down are found whatever lies
            // between.
            todo.push_back(child);
        }
    }
    return found;
}

// The figure after "key" in one of the process's /proc files, in KB.
long procFigureKB(int pid, const char* file, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(status, line)) {
        // The key carries its colon and must start the line, so "Pss:" does not match "Pss_Anon:".
        // From "VmRSS:   1234 kB" atol skips the blanks and stops at the unit, giving 1234.
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    }
    // A process that has ended, or a file without the key, counts as 0, so the sums in
    // MemorySampler::run simply lose that part.
    return 0;
}

long residentKB(int pid) { return procFigureKB(pid, "status", "VmRSS:"); }

long proportionalKB(int pid) { return procFigureKB(pid, "smaps_rollup", "Pss:"); }

}  // namespace

double epochMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool installFrameProbe(PageSession& page) { return page.js(kFrameProbe) == "probing"; }

// Runs 120 steps of 120 pixels, 14400 in all unless the view ends sooner. The ten jumps then go to
// 7, 4, 1, 8, 5, 2, 9, 6, 3 and 0 tenths of the scroll range: 7 and 10 share no factor, so each
// place comes up once and neighbours lie far apart. Waiting two frames before each series keeps
// the painting of the reset position out of the measured gaps.
std::string scrollCodeView(PageSession& page) {
    return page.js(R"(
        const frame = () => new Promise((done) => requestAnimationFrame(done));
        const painted = async () => { await frame(); await frame(); };
        // The longest gap between the frames of steps, each step run at a frame.
        const longestGap = async (steps, step) => {
          let longest = 0;
          let last = performance.now();
          for (let i = 0; i < steps; ++i) {
            step(i);
            const now = await frame();
            longest = Math.max(longest, now - last);
            last = now;
          }
          return longest;
        };
        const view = document.querySelector('.code-view');
        view.scrollTop = 0;
        await painted();
        const wheel = await longestGap(120, () => { view.scrollTop += 120; });
        await painted();
        const jumps = await longestGap(12, (i) => {
          if (i < 10) view.scrollTop = (view.scrollHeight - view.clientHeight) * (((i + 1) * 7) % 10) / 10;
          else view.scrollLeft = 200;
        });
        view.scrollTop = 0; view.scrollLeft = 0;
        return 'steady ' + wheel.toFixed(0) + ' ms, jumps ' + jumps.toFixed(0) + ' ms';)");
}

// Both expressions are pasted into the script in brackets, so each must be a single expression.
// The state before is taken first, as the condition compares against it. Clearing the two times
// keeps awaitWatch from taking those of an earlier watch, and moving probe.last to the present
// keeps the time before arming out of the gap.
bool armWatch(PageSession& page, const std::string& condition, const std::string& free) {
    return page.js(R"(
        const before = probe.state();
        probe.readyAt = 0;
        probe.freeAt = 0;
        probe.longestGap = 0;
        probe.last = performance.now();
        probe.watch = {
          stage: "change",
          test: () => { const now = probe.state(); return ()" +
                   condition + R"(); },
          free: () => ()" + free + R"(),
        };
        return "armed";)") == "armed";
}

Watch awaitWatch(PageSession& page, int seconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    // Rounds up, so 300 ms left still counts as 1 and the loop goes on; cutting off the fraction
    // would give 0 and end the wait early.
    const auto left = [&] { return int(std::chrono::ceil<std::chrono::seconds>(deadline - Clock::now()).count()); };
    Watch watch;
    while (left() > 0) {
        // A busy page answers late: the question is not waited for beyond
        // the deadline.
        auto asked = page.driver().start("return [probe.readyAt, probe.freeAt, probe.longestGap].join(' ')");
        if (!shell::testing::iterateUntil([&] { return asked->done; }, left()) || !asked->result.ok()) break;
        double readyAt = 0, freeAt = 0, gap = 0;
        std::sscanf(asked->result.value().c_str(), "%lf %lf %lf", &readyAt, &freeAt, &gap);
        // Kept as soon as it is seen, so a page that shows the change but never becomes free still
        // reports when it was ready.
        if (readyAt > 0) watch.readyAtMs = readyAt;
        if (freeAt > 0) {
            watch.freeAtMs = freeAt;
            watch.longestFrameGapMs = gap;
            break;
        }
        iterateFor(5);
    }
    return watch;
}

MainLoopGaps::MainLoopGaps() : last_(std::chrono::steady_clock::now()) { source_ = g_timeout_add(5, tick, this); }

// The timer holds a bare pointer to this object, so it must be gone before the object is.
MainLoopGaps::~MainLoopGaps() { g_source_remove(source_); }

void MainLoopGaps::reset() {
    last_ = std::chrono::steady_clock::now();
    longest_ = 0;
}

// An idle loop already shows gaps of about 5 ms, the timer's interval. A blocked stretch is
// counted only at the first tick after it ends, so the loop must turn once more before longestMs
// is read.
int MainLoopGaps::tick(void* data) {
    auto* self = static_cast<MainLoopGaps*>(data);
    const auto now = std::chrono::steady_clock::now();
    self->longest_ = std::max(self->longest_, std::chrono::duration<double, std::milli>(now - self->last_).count());
    self->last_ = now;
    return G_SOURCE_CONTINUE;
}

// The thread starts during construction and reads the atomics at once; thread_ is declared last so
// that they are initialised by then.
MemorySampler::MemorySampler() : thread_([this] { run(); }) {}

MemorySampler::~MemorySampler() {
    stop_ = true;
    // Waits for the current round and its 50 ms sleep to finish.
    thread_.join();
}

void MemorySampler::reset() {
    rescan_ = true;
    peakKB_ = 0;
    peakProgramKB_ = 0;
    peakWebKB_ = 0;
    peakPssKB_ = 0;
}

void MemorySampler::run() {
    std::vector<int> web;
    for (int round = 0; !stop_; ++round) {
        // The process tree changes rarely (a new window, a new web process).
        if (round % 20 == 0 || rescan_.exchange(false)) web = webProcesses();
        const long program = residentKB(int(::getpid()));
        long webKB = 0;
        for (int pid : web) webKB += residentKB(pid);
        // The parts belong to the moment of the highest sum and are not peaks of their own: after
        // 300 + 500, a round of 350 + 400 changes nothing.
        if (program + webKB > peakKB_) {
            peakKB_ = program + webKB;
            peakProgramKB_ = program;
            peakWebKB_ = webKB;
        }
        long pss = proportionalKB(int(::getpid()));
        for (int pid : web) pss += proportionalKB(pid);
        // Kept apart from the resident peak and possibly from another round. The load() gives
        // std::max two arguments of type long.
        peakPssKB_ = std::max(peakPssKB_.load(), pss);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void endWebProcesses() {
    // SIGKILL cannot be caught or put off, so it ends a process stuck in a script too. The call
    // does not wait for the process to be gone.
    for (int pid : webProcesses()) ::kill(pid, SIGKILL);
}

std::string seconds(std::optional<double> ms) {
    if (!ms) return "did not finish";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", *ms / 1000.0);
    return text;
}

void setClipboard(PageSession& page, const std::string& text) {
    // Passed as a C string, so the text ends at its first zero byte.
    gdk_clipboard_set_text(gtk_widget_get_clipboard(GTK_WIDGET(page.driver().view())), text.c_str());
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    // An empty file gives an empty string, not nullopt: inserting nothing sets the fail bit of
    // bytes only, which is not looked at.
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace tarnwick::page::testing
