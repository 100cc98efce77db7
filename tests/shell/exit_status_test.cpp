// The window program as a process: how it ends, what it says when it cannot
// start, and where it finds its settings.
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include <X11/Xlib.h>

extern char** environ;

namespace {

struct Finished {
    int status = -1;
    std::string stderrText;
};

// Starts the program with the environment minus the named variables and
// with stderr captured.
class Program {
public:
    explicit Program(const std::vector<std::string>& without) {
        std::vector<char*> env;
        for (char** e = environ; *e != nullptr; ++e) {
            bool dropped = false;
            for (const std::string& name : without) dropped |= std::strncmp(*e, (name + "=").c_str(), name.size() + 1) == 0;
            if (!dropped) env.push_back(*e);
        }
        env.push_back(nullptr);
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        char* argv[] = {const_cast<char*>(TARNWICK_PROGRAM), nullptr};
        if (posix_spawn(&pid_, TARNWICK_PROGRAM, &actions, nullptr, argv, env.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        stderr_ = fds[0];
    }
    ~Program() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (stderr_ >= 0) ::close(stderr_);
    }
    bool started() const { return pid_ > 0; }

    // Reads standard error as it comes until it holds the text, for at most
    // the guard.
    bool waitForStderr(const std::string& text, std::chrono::seconds guard) {
        auto until = std::chrono::steady_clock::now() + guard;
        while (said_.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd ready{stderr_, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::read(stderr_, buffer, sizeof buffer);
            if (n <= 0) break;
            said_.append(buffer, size_t(n));
        }
        return said_.find(text) != std::string::npos;
    }

    // Waits for the end, for at most the guard; status -1 when it did not end.
    Finished finish(std::chrono::seconds guard) {
        Finished f;
        auto until = std::chrono::steady_clock::now() + guard;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                f.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!reaped_) return f;
        f.stderrText = said_;
        char buffer[4096];
        for (ssize_t n; (n = ::read(stderr_, buffer, sizeof buffer)) > 0;) f.stderrText.append(buffer, size_t(n));
        return f;
    }

private:
    pid_t pid_ = -1;
    int stderr_ = -1;
    bool reaped_ = false;
    std::string said_;  // read by waitForStderr
};

Window findWindowNamed(Display* display, Window under, const char* title) {
    char* name = nullptr;
    if (XFetchName(display, under, &name) && name != nullptr) {
        bool match = std::strcmp(name, title) == 0;
        XFree(name);
        if (match) return under;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) found = findWindowNamed(display, children[i], title);
    if (children != nullptr) XFree(children);
    return found;
}

// What a window manager sends when the user clicks the close button.
void askToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

TEST(ExitStatus, IsOneWithAnErrorLineWhenThereIsNoDisplay) {
    Program program({"DISPLAY", "WAYLAND_DISPLAY"});
    ASSERT_TRUE(program.started());
    Finished end = program.finish(std::chrono::seconds(60));
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.stderrText, "Error: cannot open a display: no graphical session is available\n");
}

TEST(ExitStatus, IsZeroWhenTheUserClosesTheWindow) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Program program({"WAYLAND_DISPLAY"});
    ASSERT_TRUE(program.started());
    Window window = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (window == 0 && std::chrono::steady_clock::now() < until) {
        window = findWindowNamed(display, DefaultRootWindow(display), "Tarnwick");
        if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(window, 0u) << "the window never appeared";
    askToClose(display, window);
    Finished end = program.finish(std::chrono::seconds(60));
    XCloseDisplay(display);
    EXPECT_EQ(end.status, 0) << end.stderrText;
    EXPECT_EQ(end.stderrText.find("Error:"), std::string::npos) << end.stderrText;
}

}  // namespace

// The program keeps its settings in the user's configuration folder (the
// test runner's throwaway one): a damaged file there is named on standard
// error as the page starts, and the window still works and closes as usual.
TEST(WindowProgram, FindsItsSettingsInTheUsersConfigFolder) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    const std::string file = std::string(config) + "/tarnwick/settings.json";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << R"({"detectMaps": tru)";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Program program({"WAYLAND_DISPLAY"});
    ASSERT_TRUE(program.started());
    EXPECT_TRUE(program.waitForStderr("tarnwick: settings file ignored: " + file + ": not JSON: ", std::chrono::seconds(60)))
        << "the page never loaded the settings from " << file;
    Window window = findWindowNamed(display, DefaultRootWindow(display), "Tarnwick");
    ASSERT_NE(window, 0u);
    askToClose(display, window);
    Finished end = program.finish(std::chrono::seconds(60));
    XCloseDisplay(display);
    EXPECT_EQ(end.status, 0) << end.stderrText;
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}
