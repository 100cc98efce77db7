/*
 * Supplies both ends of a copy-and-paste check: a sample that the page loads, turns into code and
 * copies, and a separate process whose standard output is collected as text. copyCodeOf works
 * through real clicks, each followed by a wait on the page, and returns the code to compare with.
 * outputOf then runs a reader from pasteElsewhereCommands, so the copy has to be finished before
 * it starts.
 */
#include "paste_elsewhere.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnwick::page::testing {
namespace {

std::string statusStarts(const std::string& start) {
    return "document.getElementById('status-text').textContent.startsWith(" + jsString(start) + ")";
}

}  // namespace

std::string flatSample(int members, const std::string& prefix) {
    std::string json = "{";
    // Counting from 100000 keeps the names equally long up to 900000 members: two members with
    // prefix "p" give {"p100000":0,"p100001":1}, and none give {}.
    for (int i = 0; i < members; ++i) {
        if (i > 0) json += ",";
        json += "\"" + prefix + std::to_string(100000 + i) + "\":" + std::to_string(i);
    }
    return json + "}";
}

std::string copyCodeOf(PageSession& page, const app::testing::TempFolder& folder, const std::string& sample) {
    folder.write("sample.json", sample);
    page.dialogs().answer = folder.file("sample.json");
    page.click("#btn-load");
    if (!page.waitFor(statusStarts("Loaded"))) return "";
    page.click("#btn-generate");
    if (!page.waitFor(statusStarts("Generated"))) return "";
    // Code of many megabytes comes to the page in pieces; Copy waits for it.
    if (!page.waitFor("!document.getElementById('btn-copy').disabled")) return "";
    page.click("#btn-copy");
    if (!page.waitFor(statusStarts("Copied"))) return "";
    // Long code has only the lines near the view in the page: the shown
    // tab's code is the App's.
    const std::string label = page.js("return document.querySelector('#language-tabs .active').textContent");
    // A separate App generates from the same sample with the root name "Root", so the result
    // matches the page only while its root field says the same.
    const app::GenerateResponse generated = app::NewApp().GenerateModels({sample, "Root"});
    for (const app::GeneratedFile& file : generated.Files) {
        if (file.Label == label) return file.Code;
    }
    return "";
}

std::optional<std::string> outputOf(const std::vector<std::string>& command, int guardSeconds) {
    // The pointers borrow the strings of command, and the closing null marks the end of the list
    // for the spawn.
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    GPid pid = 0;
    int output = -1;
    // Without DO_NOT_REAP_CHILD GLib would reap the child itself, and neither the watch nor
    // waitpid below could collect its status.
    if (!g_spawn_async_with_pipes(nullptr, argv.data(), nullptr,
                                  GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_SEARCH_PATH), nullptr, nullptr, &pid,
                                  nullptr, &output, nullptr, nullptr)) {
        return std::nullopt;
    }
    std::string text;
    bool ended = false;
    int status = -1;
    const unsigned watch = g_child_watch_add(pid, [](GPid, int code, gpointer data) {
        *static_cast<int*>(data) = code;
    }, &status);
    const bool finished = shell::testing::iterateUntil([&] {
        pollfd readable{output, POLLIN, 0};
        // A zero timeout reads only what is already there, so the main loop is never blocked.
        while (!ended && ::poll(&readable, 1, 0) == 1) {
            char buffer[65536];
            const ssize_t n = ::read(output, buffer, sizeof buffer);
            if (n <= 0) ended = true;
            else text.append(buffer, size_t(n));
        }
        // End of output and exit status can come in either order, so both are awaited; -1 means no
        // status yet.
        return ended && status != -1;
    }, guardSeconds);
    ::close(output);
    if (!finished) {
        // Still running: it is ended, and the watch that would report it
        // into this frame goes first.
        g_source_remove(watch);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    g_spawn_close_pid(pid);
    if (!finished || !g_spawn_check_wait_status(status, nullptr)) return std::nullopt;
    return text;
}

std::vector<std::vector<std::string>> pasteElsewhereCommands(const std::string& gtkReader) {
    return {{"xclip", "-o", "-selection", "clipboard", "-target", "UTF8_STRING"}, {gtkReader}};
}

}  // namespace tarnwick::page::testing
