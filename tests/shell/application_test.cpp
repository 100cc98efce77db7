// The program as one application per session: the window opens the files
// named on its command line, and a later start of the real program hands its
// files to the window already running, over a session bus of the test's own,
// and ends at once. This test's own process runs the first window, through
// the same shell that the program runs, so that it can see into the page.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/temp_folder.h"
#include "program.h"
#include "shell/gtk/application.h"
#include "window_driver.h"

extern char** environ;

namespace tarnwick::shell::testing {
namespace {

using app::testing::TempFolder;
using gtk::ShellWindow;

// A session bus for this test alone, which nothing else can reach: it
// starts no services, and it goes with the test.
class PrivateBus {
public:
    explicit PrivateBus(const TempFolder& scratch) {
        const std::string config = scratch.file("bus.conf");
        std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << scratch.text()
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                 "<allow own=\"*\"/></policy></busconfig>\n";
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string configArg = "--config-file=" + config;
        char* argv[] = {const_cast<char*>("dbus-daemon"), configArg.data(), const_cast<char*>("--nofork"),
                        const_cast<char*>("--print-address=1"), nullptr};
        if (posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        char line[1024];
        FILE* out = ::fdopen(fds[0], "r");
        if (pid_ > 0 && std::fgets(line, sizeof line, out) != nullptr) {
            address_ = line;
            while (!address_.empty() && address_.back() == '\n') address_.pop_back();
        }
        std::fclose(out);
        // The test's process and the programs it starts use it.
        if (!address_.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~PrivateBus() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    bool started() const { return !address_.empty(); }

private:
    pid_t pid_ = -1;
    std::string address_;
};

std::string pageValue(ShellWindow& window, const std::string& expression) {
    Result<std::string> value = waitForScript(startScript(window.view(), "return String(" + expression + ");"));
    return value.ok() ? value.value() : "script failed: " + value.error().text();
}

bool pageShows(ShellWindow& window, const std::string& expression, const std::string& wanted) {
    return iterateUntil([&] { return pageValue(window, expression) == wanted; });
}

const char* const kInput = "document.getElementById('json-input').value";
const char* const kStatus = "document.getElementById('status-text').textContent";

// Starts the real program and runs the window's main loop until it ends: the
// window answers the second start over the bus meanwhile.
Finished runSecondStart(const Program::Options& options) {
    Program program(options);
    if (!program.started()) return {};
    iterateUntil([&] { return program.ended(); });
    return program.finish(std::chrono::seconds(0));
}

TEST(Application, OpensTheFilesOfEveryStartInTheOneWindow) {
    // GTK would look for the accessibility service on the private bus.
    ::setenv("GTK_A11Y", "none", 1);
    TempFolder scratch;
    PrivateBus bus(scratch);
    ASSERT_TRUE(bus.started()) << "dbus-daemon did not start";
    const std::string first = "{\"first\": 1}";
    const std::string second = "{\"second\": [true]}";
    scratch.write("first.json", first);
    std::filesystem::create_directory(scratch.path() / "elsewhere");
    scratch.write("elsewhere/second.json", second);

    app::App app = app::NewApp();
    app.useSettingsFolder(scratch.file("settings"));
    Settings settings = programSettings(app);
    settings.Files = {scratch.file("first.json")};
    Result<std::unique_ptr<gtk::Application>> started = gtk::Application::start(settings);
    ASSERT_TRUE(started.ok()) << started.error().text();
    gtk::Application& application = *started.value();
    ASSERT_FALSE(application.forwarded());
    ASSERT_NE(application.window(), nullptr);
    ShellWindow& window = *application.window();
    EXPECT_TRUE(pageShows(window, kInput, first)) << "the file given at the first start never showed: " << pageValue(window, kStatus);

    // A relative name is the second start's own working folder's.
    Finished forwarded = runSecondStart({.args = {"second.json"}, .folder = scratch.file("elsewhere")});
    EXPECT_EQ(forwarded.status, 0) << forwarded.stderrText;
    EXPECT_TRUE(pageShows(window, kInput, second)) << "the running window never showed the second start's file";

    Finished missing = runSecondStart({.args = {scratch.file("missing.json")}});
    EXPECT_EQ(missing.status, 0) << missing.stderrText;
    EXPECT_TRUE(iterateUntil([&] { return pageValue(window, kStatus).starts_with("Could not open file: "); }))
        << pageValue(window, kStatus);
    EXPECT_NE(pageValue(window, kStatus).find("missing.json"), std::string::npos) << pageValue(window, kStatus);
    EXPECT_EQ(pageValue(window, kInput), second) << "a file that cannot be read leaves the sample as it was";

    // Without files, a second start only brings the window to the front.
    Finished plain = runSecondStart({});
    EXPECT_EQ(plain.status, 0) << plain.stderrText;
    EXPECT_FALSE(window.closed());
    EXPECT_EQ(pageValue(window, kInput), second);

    window.close();
    EXPECT_TRUE(iterateUntil([&] { return window.closed(); }));
    Result<void> finished = application.finish();
    EXPECT_TRUE(finished.ok()) << finished.error().text();
}

bool nameHasOwner(const char* name) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) return false;
    GVariant* answer = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                   G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    gboolean owned = FALSE;
    if (answer != nullptr) {
        g_variant_get(answer, "(b)", &owned);
        g_variant_unref(answer);
    }
    g_object_unref(bus);
    return owned;
}

// Both starts the real program: the first owns the id for as long as its
// window runs, the second hands over its file and ends.
TEST(Application, TheRealProgramRunsOnceUnderItsId) {
    ::setenv("GTK_A11Y", "none", 1);
    TempFolder scratch;
    PrivateBus bus(scratch);
    ASSERT_TRUE(bus.started()) << "dbus-daemon did not start";
    scratch.write("first.json", "{\"a\": 1}");
    scratch.write("second.json", "{\"b\": 2}");
    Program first({.args = {scratch.file("first.json")}, .without = {"WAYLAND_DISPLAY"}});
    ASSERT_TRUE(first.started());
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!nameHasOwner("io.tarnwick.Tarnwick") && !first.ended() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(nameHasOwner("io.tarnwick.Tarnwick")) << "the first start never took the id";
    ASSERT_FALSE(first.ended()) << first.finish(std::chrono::seconds(0)).stderrText;
    Program second({.args = {scratch.file("second.json")}, .without = {"WAYLAND_DISPLAY"}});
    Finished handedOver = second.finish(std::chrono::seconds(60));
    EXPECT_EQ(handedOver.status, 0) << handedOver.stderrText;
    EXPECT_FALSE(first.ended()) << "the running window went";
}

}  // namespace
}  // namespace tarnwick::shell::testing
