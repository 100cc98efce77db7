// Times the code view with a few megabytes of generated code in the real
// window: from the click on Generate until the code is painted, a tab switch
// until the next painted frame, and the longest gap between animation frames
// while the code view scrolls. A measurement to read, not a test: run it
// under xvfb-run (see time_output_view.sh).
#include <gtk/gtk.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "page_session.h"
#include "window_environment.h"
#include "window_probe.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarnwick::page::testing::PageSession;
using tarnwick::page::testing::scrollCodeView;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A process's parent and its CPU time in ms, from /proc/PID/stat.
bool readStat(const std::string& pid, int& parent, double& cpuMs) {
    std::ifstream file("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(file, line)) return false;
    size_t name = line.rfind(')');
    if (name == std::string::npos) return false;
    std::istringstream fields(line.substr(name + 2));
    std::string skip;
    long utime = 0, stime = 0;
    fields >> skip >> parent;
    for (int i = 0; i < 9; ++i) fields >> skip;
    fields >> utime >> stime;
    cpuMs = (utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    return true;
}

// CPU time used so far by this process and every process below it (the web
// view's): work done, whatever else keeps the machine busy.
double cpuMs() {
    std::map<int, std::pair<int, double>> processes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        int parent = 0;
        double ms = 0;
        if (pid.find_first_not_of("0123456789") == std::string::npos && readStat(pid, parent, ms)) {
            processes[std::stoi(pid)] = {parent, ms};
        }
    }
    double total = 0;
    for (const auto& [pid, process] : processes) {
        for (int at = pid; at > 1 && processes.count(at); at = processes[at].first) {
            if (at == getpid()) {
                total += process.second;
                break;
            }
        }
    }
    return total;
}

// Records that carry one of `shapes` differently named objects each, so that
// every shape becomes a type of its own and the code grows with the shapes;
// about `size` bytes.
std::string manyShapesSample(size_t size, int shapes) {
    static const char* const kValues[] = {"1", "\"text\"", "true", "2.5", "null"};
    std::string sample = "[";
    for (int i = 0; sample.size() < size; ++i) {
        if (i > 0) sample += ",\n";
        const std::string s = std::to_string(i % shapes);
        sample += "{\"id\": " + std::to_string(i) + ", \"record_" + s + "\": {";
        for (int k = 0; k < 6; ++k) {
            if (k > 0) sample += ", ";
            sample += "\"field_" + s + "_" + std::to_string(k) + "\": " + kValues[(k + i) % 5];
        }
        sample += "}}";
    }
    return sample + "]";
}

// Page-side helpers: a frame-gap recorder, a wait for the next painted frame
// (a second animation frame starts only after the first was painted), and
// the time at which the answer of GenerateModels arrived as text.
const char* const kFrameTools = R"(
    window.painted = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    window.gaps = { running: false, longest: 0, last: 0 };
    window.watchFrames = () => {
      gaps.running = true; gaps.longest = 0; gaps.last = performance.now();
      const tick = (now) => {
        gaps.longest = Math.max(gaps.longest, now - gaps.last);
        gaps.last = now;
        if (gaps.running) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    };
    window.stopFrames = () => { gaps.running = false; return gaps.longest; };
    const channel = window.webkit.messageHandlers.GenerateModels;
    const post = channel.postMessage.bind(channel);
    channel.postMessage = (payload) => post(payload).then((answer) => {
      window.answeredAt = performance.now();
      return answer;
    });
    return 'ready';)";

// Each tab once, by a click in the page: the click's script, the script and
// the layout it causes (forced at once), and until the next painted frame,
// all in ms; then two painted frames with nothing to do, to show what the
// machine's load alone costs.
const char* const kSwitchTabs = R"(
    const labels = [...document.querySelectorAll('#language-tabs .tab')].map((tab) => tab.textContent);
    const view = document.querySelector('.code-view');
    const times = [];
    for (const label of [...labels.slice(1), labels[0]]) {
      const tab = [...document.querySelectorAll('#language-tabs .tab')].find((t) => t.textContent === label);
      await painted();
      const start = performance.now();
      tab.click();
      const script = performance.now() - start;
      view.scrollHeight;
      const layout = performance.now() - start;
      await painted();
      times.push(label + ' ' + script.toFixed(0) + '/' + layout.toFixed(0) + '/' + (performance.now() - start).toFixed(0));
    }
    const idle = performance.now();
    await painted();
    times.push('idle ' + (performance.now() - idle).toFixed(0));
    return times.join(', ');)";

}  // namespace

int main(int argc, char** argv) {
    double megabytes = argc > 1 ? std::strtod(argv[1], nullptr) : 3.3;
    int shapes = argc > 2 ? std::atoi(argv[2]) : 12000;
    tarnwick::page::testing::WindowEnvironment environment;
    if (!environment.start()) return 1;
    std::string sample = manyShapesSample(size_t(megabytes * 1e6), shapes);

    auto start = Clock::now();
    tarnwick::app::App app = tarnwick::app::NewApp();
    auto direct = app.GenerateModels({sample, "Root"});
    std::printf("App.GenerateModels alone: %.2f s (%s)\n", secondsSince(start), direct.Success ? "success" : "failed");

    auto page = PageSession::open();
    if (!page) return 1;
    if (page->js(kFrameTools) != "ready") return 1;
    page->js("document.getElementById('json-input').value = text; return ''", {{"text", sample}});
    page->js("await painted(); return ''");

    page->js("watchFrames(); return ''");
    double idleCpu = cpuMs();
    page->js("await new Promise((done) => setTimeout(done, 1000)); return ''");
    idleCpu = cpuMs() - idleCpu;
    std::printf("idle page, longest frame gap in a second: %s ms; CPU %.0f ms\n",
                page->js("return stopFrames().toFixed(0)").c_str(), idleCpu);
    page->js("watchFrames(); return ''");
    start = Clock::now();
    double cpu = cpuMs();
    page->click("#btn-generate");
    bool shown = page->waitFor("document.getElementById('status-text').textContent.startsWith('Generated')");
    std::string afterAnswer = page->js("await painted(); return (performance.now() - answeredAt).toFixed(0)");
    double generated = secondsSince(start);
    double generateCpu = cpuMs() - cpu;
    std::string longest = page->js("return stopFrames().toFixed(0)");
    std::printf("sample %.1f MB, %s\n", sample.size() / 1e6,
                page->js("return document.getElementById('status-text').textContent").c_str());
    // Long code has only the lines near the view in the page.
    std::printf("code of the first tab in the page: %s k characters\n",
                page->js("return (document.getElementById('code-output').textContent.length / 1e3).toFixed(1)").c_str());
    std::printf("click on Generate to code painted: %.2f s, of which %s ms from the answer's arrival (longest frame "
                "gap %s ms; CPU %.0f ms)\n",
                generated, afterAnswer.c_str(), longest.c_str(), generateCpu);
    for (int round = 1; round <= 3; ++round) {
        cpu = cpuMs();
        std::string times = page->js(kSwitchTabs);
        std::printf("tab switches, round %d, script/layout/painted in ms: %s; CPU %.0f ms\n", round, times.c_str(),
                    cpuMs() - cpu);
    }
    for (const char* label : {"C#", "Go"}) {
        page->clickTab(label);
        page->js("await painted(); return ''");
        cpu = cpuMs();
        std::string gaps = scrollCodeView(*page);
        std::printf("scrolling %s: %s; CPU %.0f ms\n", label, gaps.c_str(), cpuMs() - cpu);
    }

    page.reset();
    return shown ? 0 : 1;
}
