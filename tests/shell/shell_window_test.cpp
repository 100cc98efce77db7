/*
 * Runs the window in the test's own process and looks at it from both sides: GTK and WebKit calls
 * on its widgets, and scripts run in its page through the bridge object window.app. The main loop
 * shares the test's thread, so a test that expects a dialog starts a script, iterates until the
 * dialog is there, answers it and then waits for the script's result. OpenFileDialog and
 * ReadClipboardText block their caller, so they are called from a thread of their own while the
 * test's thread keeps iterating.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <signal.h>
#include <unistd.h>

#include "shell/compiled_page.h"
#include "window_driver.h"

namespace tarnwick::shell::testing {
namespace {

// The colour of one pixel of the widget as GTK renders it now.
std::array<int, 3> renderedPixel(GtkWidget* widget, int x, int y) {
    // The widget must already be laid out and belong to a window with a renderer, and x and y must
    // lie inside its size.
    int width = gtk_widget_get_width(widget);
    int height = gtk_widget_get_height(widget);
    GdkPaintable* paintable = gtk_widget_paintable_new(widget);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, snapshot, width, height);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    graphene_rect_t area = GRAPHENE_RECT_INIT(0, 0, float(width), float(height));
    GdkTexture* texture = gsk_renderer_render_texture(gtk_native_get_renderer(gtk_widget_get_native(widget)), node, &area);
    // Four bytes a pixel and no padding between rows. In a window 1280 wide, pixel (640, 410)
    // starts at byte (410 * 1280 + 640) * 4 = 2101760.
    std::vector<guchar> bytes(size_t(width) * size_t(height) * 4);
    gdk_texture_download(texture, bytes.data(), size_t(width) * 4);  // B, G, R, A on little-endian machines
    const guchar* p = &bytes[(size_t(y) * size_t(width) + size_t(x)) * 4];
    std::array<int, 3> rgb{p[2], p[1], p[0]};
    // The snapshot is not released here, because gtk_snapshot_free_to_node has already consumed
    // it.
    g_object_unref(texture);
    gsk_render_node_unref(node);
    g_object_unref(paintable);
    return rgb;
}

// The first widget of that type under root, depth first; iterative, as the
// dialog's tree may be deep.
GtkWidget* findDescendant(GtkWidget* root, GType type) {
    std::vector<GtkWidget*> pending = {root};
    while (!pending.empty()) {
        GtkWidget* widget = pending.back();
        pending.pop_back();
        // A null root is allowed and finds nothing.
        if (widget == nullptr) continue;
        if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return widget;
        // The children go onto the stack last to first, so that the first child is popped first.
        // With children A and B, B is pushed, then A, and the whole of A's subtree is searched
        // before B.
        for (GtkWidget* child = gtk_widget_get_last_child(widget); child; child = gtk_widget_get_prev_sibling(child)) {
            pending.push_back(child);
        }
    }
    return nullptr;
}

// Reads in binary, so that the bytes compare exactly with what was saved. A file that cannot be
// opened reads as an empty string, which then fails the comparison in the test.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A folder of its own for each test that declares one, removed with everything in it. The tests
// declare it before their driver, so it is destroyed after the driver and outlives the window that
// reads and writes in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-dialog-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's, which is why it gets the string's own
        // buffer.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // With the error code, a folder that cannot be removed raises no filesystem exception from
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // An empty name gives the folder itself, with a slash at its end.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

TEST(ShellWindow, OpensWithTheProgramsSettingsAndCallsStartupOnceBeforeThePage) {
    app::App app = app::NewApp();
    Settings settings = programSettings(app);
    int startups = 0;
    Context* handed = nullptr;
    bool pageExistedAtStartup = true;
    settings.OnStartup = [&](Context* ctx) {
        ++startups;
        handed = ctx;
        // Assigning OnStartup replaces whatever hook the settings held, so this one has to hand
        // the context to the app itself.
        app.startup(ctx);
        pageExistedAtStartup = false;
    };
    WindowDriver driver(settings);
    EXPECT_EQ(startups, 1);
    EXPECT_NE(handed, nullptr);
    EXPECT_EQ(handed, driver.shell().context());
    EXPECT_FALSE(pageExistedAtStartup);
    ASSERT_TRUE(driver.waitForLoad());
    // Counted again after the load, because a page load that called the hook a second time would
    // not show in the first check.
    EXPECT_EQ(startups, 1);

    GtkWindow* window = driver.shell().window();
    EXPECT_STREQ(gtk_window_get_title(window), "Tarnwick");
    EXPECT_TRUE(gtk_window_get_resizable(window));
    // A widget has no width until GTK has laid it out, so the size can be compared only after this
    // wait.
    ASSERT_TRUE(iterateUntil([&] { return gtk_widget_get_width(GTK_WIDGET(window)) > 0; }));
    EXPECT_EQ(gtk_widget_get_width(GTK_WIDGET(window)), 1280);
    EXPECT_EQ(gtk_widget_get_height(GTK_WIDGET(window)), 820);
    int minimum = 0;
    // The -1 measures without fixing the other direction. The minimum is the least that the layout
    // accepts, apart from the opening size checked above.
    gtk_widget_measure(GTK_WIDGET(window), GTK_ORIENTATION_HORIZONTAL, -1, &minimum, nullptr, nullptr, nullptr);
    EXPECT_EQ(minimum, 860);
    gtk_widget_measure(GTK_WIDGET(window), GTK_ORIENTATION_VERTICAL, -1, &minimum, nullptr, nullptr, nullptr);
    EXPECT_EQ(minimum, 560);

    GdkRGBA behindPage;
    webkit_web_view_get_background_color(driver.view(), &behindPage);
    // The channels are floats from 0 to 1. Adding 0.5 before the cast rounds to the nearest step:
    // a 27 that comes back as 26.99999 would otherwise be cut to 26.
    std::array<int, 4> behind{int(behindPage.red * 255 + 0.5), int(behindPage.green * 255 + 0.5),
                              int(behindPage.blue * 255 + 0.5), int(behindPage.alpha * 255 + 0.5)};
    EXPECT_EQ(behind, (std::array<int, 4>{27, 31, 39, 255}));
    // The file dialogs take their theme from the display's settings.
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_for_display(gtk_widget_get_display(GTK_WIDGET(window))),
                 "gtk-application-prefer-dark-theme", &dark, nullptr);
    EXPECT_TRUE(dark) << "the file dialogs would open light beside the dark page";
    // What shows where the page has not painted: the window's own background.
    gtk_widget_set_visible(GTK_WIDGET(driver.view()), FALSE);
    iterateFor(300);  // lets GTK lay out and draw the window without its child
    // The middle of the 1280 by 820 window, with the web view hidden. The colour must equal the
    // web view's own background checked above, or a seam would flash between the two while the
    // page is being painted.
    EXPECT_EQ(renderedPixel(GTK_WIDGET(window), 640, 410), (std::array<int, 3>{27, 31, 39}));
    gtk_widget_set_visible(GTK_WIDGET(driver.view()), TRUE);
}

TEST(ShellWindow, KeepsTheWebViewDataInTheProgramsOwnFolders) {
    app::App app = app::NewApp();
    WindowDriver driver(programSettings(app));
    WebKitWebsiteDataManager* data =
        webkit_network_session_get_website_data_manager(webkit_web_view_get_network_session(driver.view()));
    // The folders carry the name of the running executable, here the test's own binary. The data
    // and cache folders they lie in are the throwaway ones that main() puts into the environment
    // before GTK starts.
    std::string name = program_invocation_short_name;
    EXPECT_EQ(webkit_website_data_manager_get_base_data_directory(data),
              std::string(g_get_user_data_dir()) + "/" + name);
    EXPECT_EQ(webkit_website_data_manager_get_base_cache_directory(data),
              std::string(g_get_user_cache_dir()) + "/" + name);
    // An ephemeral session would keep nothing on disk, whatever folders it was given.
    EXPECT_FALSE(webkit_network_session_is_ephemeral(webkit_web_view_get_network_session(driver.view())));
}

TEST(ShellWindow, ServesTheCompiledPageFromItsRootWithMimeTypes) {
    app::App app = app::NewApp();
    auto driver = WindowDriver::loaded(programSettings(app));
    ASSERT_TRUE(driver);
    EXPECT_STREQ(webkit_web_view_get_uri(driver->view()), "tarnwick://app/");
    // Some web interfaces exist only in a secure context, and a page from a custom scheme counts
    // as one only if the scheme is registered that way.
    EXPECT_EQ(driver->run("return document.contentType + ' ' + document.characterSet + ' ' + isSecureContext").value(),
              "text/html UTF-8 true");

    // Runs in the page with path passed in as an argument and answers status, type and length in
    // one text, such as "200 text/javascript 1". The length is counted in bytes, not characters,
    // so it can be compared with the size of the compiled asset.
    const std::string fetchOne = R"(
        const response = await fetch(path);
        const bytes = (await response.arrayBuffer()).byteLength;
        return response.status + " " + response.headers.get("Content-Type") + " " + bytes;)";
    int assetsSeen = 0;
    for (const Asset& asset : CompiledPage()) {
        // Asset paths carry the build folder in front: "frontend/dist/assets/a.js" becomes
        // "assets/a.js" and is asked for as "/assets/a.js".
        std::string relative(asset.Path.substr(std::string_view("frontend/dist/").size()));
        std::string expected = "200 " + std::string(asset.MimeType) + " " + std::to_string(asset.Bytes.size());
        EXPECT_EQ(driver->run(fetchOne, {{"path", "/" + relative}}).value(), expected) << relative;
        if (relative == "index.html") {
            // The start page must answer under its own name and under the bare root, with the same
            // type and length.
            EXPECT_EQ(driver->run(fetchOne, {{"path", "/"}}).value(), expected);
        }
        if (relative.starts_with("assets/")) ++assetsSeen;
    }
    // Without this, a compiled page made of index.html alone would pass the loop and leave the
    // subfolder untested.
    EXPECT_GE(assetsSeen, 2);
    // A folder, an unknown name, the path with its build folder, and dot segments. The page's URL
    // parser turns the last one into "/index.html2" before the request is made. None of them may
    // be answered with the start page instead of a 404.
    for (const char* missing : {"/assets/", "/missing.js", "/frontend/dist/index.html", "/assets/../index.html2"}) {
        EXPECT_EQ(driver->run(fetchOne, {{"path", missing}}).value().substr(0, 4), "404 ") << missing;
    }
}

TEST(Bridge, OffersExactlyThePageOperationsAsPromises) {
    app::App app = app::NewApp();
    auto driver = WindowDriver::loaded(programSettings(app));
    ASSERT_TRUE(driver);
    // Sorted, so that the order of binding does not matter; an operation added to or missing from
    // the bridge changes the text. Because the object is frozen, no script in the page can replace
    // an operation.
    EXPECT_EQ(driver->run("return Object.keys(window.app).sort().join(',') + ' ' + Object.isFrozen(window.app)").value(),
              "CancelGeneration,GenerateModels,GeneratedCode,HoldSample,HoldSamples,LoadSettings,OpenDroppedFile,OpenJSONFile,PasteClipboard,"
              "ReleaseHeldSample,SaveSettings,SaveTextFile,ValidateJSON true");
    EXPECT_EQ(driver->run("return String(app.ValidateJSON('{}') instanceof Promise)").value(), "true");
}

TEST(Bridge, CarriesArgumentsAndResultsAsJson) {
    app::App app = app::NewApp();
    auto driver = WindowDriver::loaded(programSettings(app));
    ASSERT_TRUE(driver);
    // The sample goes in as an argument, so it needs no quoting inside the script. Its accented
    // letter on the way in and the long dash in the answer show that text outside ASCII survives
    // in both directions.
    EXPECT_EQ(driver->run("return JSON.stringify(await app.ValidateJSON(sample))", {{"sample", "{\"caf\u00e9\": [1, 2]}"}})
                  .value(),
              "{\"valid\":true,\"message\":\"Valid JSON \u2014 1 model detected.\"}");
    EXPECT_EQ(driver->run("return JSON.stringify(await app.ValidateJSON('{\\n}}'))").value(),
              R"({"valid":false,"error":"line 2, column 2: invalid character '}' looking for beginning of value","line":2,"column":2})");

    // The nested owner object makes a second model beside Order, hence the 2 after each file name.
    // Testing "error" in r checks that a success leaves the member out altogether, which a
    // comparison with an empty value would not tell.
    auto generated = driver->run(R"(
        const r = await app.GenerateModels({json: '{"id": 1, "owner": {"name": "x"}}', rootName: "Order"});
        return [r.success, "error" in r, r.files.map(f => f.label + ":" + f.fileName + ":" + f.modelCount).join(" ")]
            .join("|");)");
    ASSERT_TRUE(generated.ok()) << generated.error().text();
    EXPECT_EQ(generated.value(),
              "true|false|C#:Order.cs:2 TypeScript:Order.ts:2 Kotlin:Order.kt:2 Python:Order.py:2 Go:Order.go:2");
}

TEST(Bridge, RejectsOnlyWhenTheCallItselfFails) {
    app::App app = app::NewApp();
    auto driver = WindowDriver::loaded(programSettings(app));
    ASSERT_TRUE(driver);
    // Turns either outcome of the promise into text that the test can compare. Each script puts
    // its own definition of call in front of it.
    const std::string settle = R"(
        try { return "resolved " + JSON.stringify(await call()); }
        catch (e) { return "rejected " + e.kind + " " + String(e); })";
    auto rejected = driver->run("const call = () => app.ValidateJSON(42);" + settle);
    EXPECT_EQ(rejected.value(), "rejected refused Error: ValidateJSON: argument 1 must be a string");
    // Blank input is a result the page has to show, so the promise resolves with success false.
    // Only a call with unusable arguments, like the number above, rejects. The test compares just
    // the beginning, leaving the wording of the error free.
    auto failedButAnswered = driver->run("const call = () => app.GenerateModels({json: '  ', rootName: ''});" + settle);
    EXPECT_EQ(failedButAnswered.value().rfind("resolved {\"success\":false,\"error\":", 0), 0u) << failedButAnswered.value();
}

TEST(Bridge, OpensSavesAndCancelsThroughTheNativeDialogs) {
    TempFolder folder;
    std::ofstream(folder.file("orders.json"), std::ios::binary) << "{\"id\": 7}";
    app::App app = app::NewApp();
    auto driver = WindowDriver::loaded(programSettings(app));
    ASSERT_TRUE(driver);
    gtk::DialogBroker& dialogs = driver->shell().dialogs();

    // Started without waiting for its result: the script cannot end until this test answers the
    // dialog, so waiting here would block both.
    auto opening = driver->start("return JSON.stringify(await app.OpenJSONFile())");
    ASSERT_TRUE(iterateUntil([&] { return dialogs.openDialog() != nullptr; }));
    GtkNativeDialog* dialog = dialogs.openDialog();
    EXPECT_STREQ(gtk_native_dialog_get_title(dialog), "Open JSON file");
    EXPECT_TRUE(gtk_native_dialog_get_modal(dialog));
    EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)), GTK_FILE_CHOOSER_ACTION_OPEN);
    GListModel* filters = gtk_file_chooser_get_filters(GTK_FILE_CHOOSER(dialog));
    ASSERT_EQ(g_list_model_get_n_items(filters), 2u);
    // The list hands out a new reference with each item, and the filter list itself is a new
    // reference too, so all three are released below.
    auto* first = GTK_FILE_FILTER(g_list_model_get_item(filters, 0));
    auto* second = GTK_FILE_FILTER(g_list_model_get_item(filters, 1));
    EXPECT_STREQ(gtk_file_filter_get_name(first), "JSON Files (*.json)");
    EXPECT_STREQ(gtk_file_filter_get_name(second), "All Files (*.*)");
    g_object_unref(first);
    g_object_unref(second);
    g_object_unref(filters);
    dialogs.answer(dialog, folder.file("orders.json"));
    EXPECT_EQ(driver->wait(opening).value(), R"({"cancelled":false,"content":"{\"id\": 7}","fileName":"orders.json"})");

    auto saving = driver->start("return JSON.stringify(await app.SaveTextFile('Order.cs', code))",
                                {{"code", "public class Order {}\n"}});
    ASSERT_TRUE(iterateUntil([&] { return dialogs.openDialog() != nullptr; }));
    dialog = dialogs.openDialog();
    EXPECT_STREQ(gtk_native_dialog_get_title(dialog), "Save generated code");
    EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)), GTK_FILE_CHOOSER_ACTION_SAVE);
    char* suggested = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
    EXPECT_STREQ(suggested, "Order.cs");
    g_free(suggested);
    dialogs.answer(dialog, folder.file("Order.cs"));
    EXPECT_EQ(driver->wait(saving).value(), R"({"cancelled":false,"path":")" + folder.file("Order.cs") + R"("})");
    // The answer alone would not prove that anything was written. The Order.cs saved here is also
    // the existing file that the name "Order" runs into further down.
    EXPECT_EQ(readFile(folder.file("Order.cs")), "public class Order {}\n");

    // Names typed in GTK's own dialog without an extension get the selected
    // type's; one that would then replace a file is asked for again.
    // The whole path is typed, as GTK's name field allows, so that no
    // change of folder is pending when the dialog answers.
    auto typeAndAccept = [&](const std::string& name) {
        // The dialog broker may know the dialog before GTK has put its window up, and the response
        // below needs that window.
        EXPECT_TRUE(iterateUntil([&] { return dialogWindowOf(driver->shell().window()) != nullptr; }));
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialogs.openDialog()), folder.file(name).c_str());
        gtk_dialog_response(GTK_DIALOG(dialogWindowOf(driver->shell().window())), GTK_RESPONSE_ACCEPT);
    };
    saving = driver->start("return JSON.stringify(await app.SaveTextFile('Order.cs', 'class Line {}'))");
    ASSERT_TRUE(iterateUntil([&] { return dialogs.openDialog() != nullptr; }));
    // The suggested name was Order.cs, so "Line" has to come out as Line.cs, both in the answer
    // and on disk.
    typeAndAccept("Line");
    EXPECT_EQ(driver->wait(saving).value(), R"({"cancelled":false,"path":")" + folder.file("Line.cs") + R"("})");
    EXPECT_EQ(readFile(folder.file("Line.cs")), "class Line {}");

    saving = driver->start("return JSON.stringify(await app.SaveTextFile('Order.cs', 'class Other {}'))");
    ASSERT_TRUE(iterateUntil([&] { return dialogs.openDialog() != nullptr; }));
    // Completed, this is Order.cs, which was saved above. GTK had nothing to warn about when it
    // saw the bare name, so the dialog has to come back with the full name before that file may be
    // replaced.
    typeAndAccept("Order");
    // GTK looks the typed name up before it answers.
    EXPECT_TRUE(iterateUntil([&] {
        // Either of them can be null while one dialog closes and the next one opens, and this
        // condition is tried again and again during that time.
        if (dialogs.openDialog() == nullptr || dialogWindowOf(driver->shell().window()) == nullptr) return false;
        char* again = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialogs.openDialog()));
        const bool completed = again != nullptr && std::string(again) == "Order.cs";
        g_free(again);
        return completed;
    })) << "the dialog was not shown again with the completed name";
    // The page must not hear of the rejected first name: its call is still waiting for the second
    // dialog.
    EXPECT_FALSE(saving->done);
    gtk_dialog_response(GTK_DIALOG(dialogWindowOf(driver->shell().window())), GTK_RESPONSE_CANCEL);
    EXPECT_EQ(driver->wait(saving).value(), R"({"cancelled":true})");
    // Still the first save's text, so neither the uncompleted name nor the cancel has touched the
    // file.
    EXPECT_EQ(readFile(folder.file("Order.cs")), "public class Order {}\n");

    auto cancelling = driver->start("return JSON.stringify(await app.OpenJSONFile())");
    ASSERT_TRUE(iterateUntil([&] { return dialogs.openDialog() != nullptr; }));
    // Cancelled in GTK's own dialog window, as on a desktop without a portal.
    GtkWindow* shown = dialogWindowOf(driver->shell().window());
    ASSERT_NE(shown, nullptr);
    gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_CANCEL);
    EXPECT_EQ(driver->wait(cancelling).value(), R"({"cancelled":true})");
}

// Each open dialog starts in the folder of the file chosen in the one before.
TEST(Bridge, TheOpenDialogStartsInTheFolderOfTheFileChosenLast) {
    TempFolder folder;
    for (const char* sub : {"first", "second"}) {
        std::filesystem::create_directory(folder.file(sub));
        std::ofstream(folder.file(sub) + "/a.json", std::ios::binary) << "{}";
    }
    app::App app = app::NewApp();
    auto driver = WindowDriver::loaded(programSettings(app));
    ASSERT_TRUE(driver);
    gtk::DialogBroker& dialogs = driver->shell().dialogs();
    // The chooser may have no folder yet, and a folder need not have a local path; both read as
    // "(none)". g_free accepts null but g_object_unref does not, hence the single check.
    auto startsIn = [](GtkNativeDialog* dialog) {
        GFile* current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
        char* path = current != nullptr ? g_file_get_path(current) : nullptr;
        std::string text = path != nullptr ? path : "(none)";
        g_free(path);
        if (current != nullptr) g_object_unref(current);
        return text;
    };
    // Each step holds the file to choose and the folder in which its dialog must open. The first
    // chooses from "first", so the second opens there and chooses from "second"; the third opens
    // in "second" and is cancelled, and the fourth must open in "second" again.
    const std::pair<std::string, std::string> steps[] = {
        {folder.file("first") + "/a.json", ""},  // "": wherever the platform starts
        {folder.file("second") + "/a.json", folder.file("first")},
        {"", folder.file("second")},
        {"", folder.file("second")},  // a cancel leaves the folder as it was
    };
    for (const auto& [chosen, expected] : steps) {
        SCOPED_TRACE(expected);
        auto opening = driver->start("return JSON.stringify(await app.OpenJSONFile())");
        ASSERT_TRUE(iterateUntil([&] { return dialogs.openDialog() != nullptr; }));
        // GTK's chooser moves to a folder on its own time.
        if (!expected.empty()) {
            // The result of the wait is dropped on purpose, as the comparison below fails with the
            // folder that was really shown.
            iterateUntil([&] { return startsIn(dialogs.openDialog()) == expected; }, 10);
            EXPECT_EQ(startsIn(dialogs.openDialog()), expected);
        }
        dialogs.answer(dialogs.openDialog(), chosen);
        EXPECT_TRUE(driver->wait(opening).ok());
    }
}

// Where the page asks for several files, GTK's own dialog lets the user
// select more than one, and answers all of them; the same chooser asked for
// one file again lets the user select only one.
TEST(Bridge, TheOpenDialogForSeveralFilesAnswersEverySelectedFile) {
    TempFolder folder;
    std::ofstream(folder.file("a.json"), std::ios::binary) << "{\"id\": 7}";
    std::ofstream(folder.file("b.json"), std::ios::binary) << "{\"id\": 8, \"note\": \"x\"}";
    app::App app = app::NewApp();
    auto driver = WindowDriver::loaded(programSettings(app));
    ASSERT_TRUE(driver);
    gtk::DialogBroker& dialogs = driver->shell().dialogs();

    auto opening = driver->start("return JSON.stringify(await app.OpenJSONFile({multiple: true}))");
    ASSERT_TRUE(iterateUntil([&] { return dialogWindowOf(driver->shell().window()) != nullptr; }));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialogs.openDialog());
    EXPECT_TRUE(gtk_file_chooser_get_select_multiple(chooser));
    // The trailing slash from the empty name does no harm: GFile names the folder either way.
    GFile* dir = g_file_new_for_path(folder.file("").c_str());
    gtk_file_chooser_set_current_folder(chooser, dir, nullptr);
    g_object_unref(dir);
    // The folder loads on GTK's own time; then both files are selected in
    // its list, as a person would with Ctrl+A.
    GtkTreeView* list = nullptr;
    // The list view is looked up afresh on each try, since the dialog builds and fills it while
    // the main loop runs. Selecting before both rows are there would select too few files.
    EXPECT_TRUE(iterateUntil([&] {
        GtkWidget* view = findDescendant(GTK_WIDGET(dialogWindowOf(driver->shell().window())), GTK_TYPE_TREE_VIEW);
        list = view != nullptr ? GTK_TREE_VIEW(view) : nullptr;
        GtkTreeModel* rows = list != nullptr ? gtk_tree_view_get_model(list) : nullptr;
        return rows != nullptr && gtk_tree_model_iter_n_children(rows, nullptr) == 2;
    })) << "GTK's dialog did not list the two files";
    // The expectation above does not stop the test, and the selection below needs a list.
    ASSERT_NE(list, nullptr);
    gtk_tree_selection_select_all(gtk_tree_view_get_selection(list));
    GListModel* selected = gtk_file_chooser_get_files(chooser);
    EXPECT_EQ(g_list_model_get_n_items(selected), 2u);
    g_object_unref(selected);
    gtk_dialog_response(GTK_DIALOG(dialogWindowOf(driver->shell().window())), GTK_RESPONSE_ACCEPT);
    const std::string opened = driver->wait(opening).value();
    // The id of the held sample is not fixed, so the text is checked on both sides of it. For
    // several files the answer carries a count and a handle in place of the content that a single
    // file returns.
    EXPECT_EQ(opened.rfind(R"({"cancelled":false,"fileName":"2 files","held":{"id":)", 0), 0u) << opened;
    EXPECT_NE(opened.find(R"("files":2}})"), std::string::npos) << opened;

    opening = driver->start("return JSON.stringify(await app.OpenJSONFile())");
    ASSERT_TRUE(iterateUntil([&] { return dialogs.openDialog() != nullptr; }));
    // Asked again through the same bridge call, now without the option: a multiple selection left
    // over from the last dialog would show here.
    EXPECT_FALSE(gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(dialogs.openDialog())));
    dialogs.answer(dialogs.openDialog(), std::string());
    EXPECT_EQ(driver->wait(opening).value(), R"({"cancelled":true})");
}

TEST(Bridge, ACallWaitingOnADialogDoesNotHoldUpAnother) {
    app::App app = app::NewApp();
    auto driver = WindowDriver::loaded(programSettings(app));
    ASSERT_TRUE(driver);
    gtk::DialogBroker& dialogs = driver->shell().dialogs();
    auto opening = driver->start("return JSON.stringify(await app.OpenJSONFile())");
    ASSERT_TRUE(iterateUntil([&] { return dialogs.openDialog() != nullptr; }));
    // Finishes while the dialog is still open. A top-level array without objects is an answer with
    // valid false, not a rejection.
    EXPECT_EQ(driver->run("return JSON.stringify(await app.ValidateJSON('[]'))").value(),
              R"({"valid":false,"error":"root JSON array must contain objects to generate models from"})");
    // Shows that the validation really overtook the open dialog, and did not merely follow its
    // end.
    EXPECT_FALSE(opening->done);
    dialogs.answer(dialogs.openDialog(), std::string());
    EXPECT_EQ(driver->wait(opening).value(), R"({"cancelled":true})");
}

TEST(ShellWindow, ClosingWhileADialogIsOpenAnswersItCancelled) {
    app::App app = app::NewApp();
    auto driver = WindowDriver::loaded(programSettings(app));
    ASSERT_TRUE(driver);
    gtk::DialogBroker& dialogs = driver->shell().dialogs();
    driver->start("return JSON.stringify(await app.OpenJSONFile())");  // the page goes away with the window
    // Starts as an error, so a call that returns without an answer cannot pass for a cancel, which
    // is a success with an empty path.
    Result<std::string> direct = Error::internal("not answered");
    // OpenFileDialog holds its caller until there is an answer, and this thread has to keep the
    // window running meanwhile.
    std::thread task([&] { direct = OpenFileDialog(driver->shell().context(), DialogOptions{"Direct", "", "", {}}); });
    // The page's call opens a dialog too, titled "Open JSON file". Waiting for this title makes
    // sure that the task's own request is the one on screen when the window closes.
    ASSERT_TRUE(iterateUntil([&] {
        return dialogs.openDialog() != nullptr && std::string(gtk_native_dialog_get_title(dialogs.openDialog())) == "Direct";
    }));
    driver->shell().close();
    ASSERT_TRUE(iterateUntil([&] { return driver->shell().closed(); }));
    EXPECT_TRUE(driver->shell().finish().ok());
    // The task writes into direct by reference, so the value may be read only after the join.
    task.join();
    ASSERT_TRUE(direct.ok()) << direct.error().text();
    EXPECT_EQ(direct.value(), "");
    // Once closed, a dialog is refused at once instead of waiting for nobody.
    std::thread late([&] { direct = OpenFileDialog(driver->shell().context(), DialogOptions{}); });
    // Joined without running the main loop: if the refusal needed the window's thread, this line
    // would never return.
    late.join();
    EXPECT_EQ(direct.value(), "");
}

// The clipboard's text as a bridge task reads it, while the window's thread
// goes on. A read that never answers fails the test, and closing the window
// then lets the task go.
Result<std::string> readClipboardFromTask(WindowDriver& driver) {
    Result<std::string> read = Error::internal("not answered");
    std::atomic<bool> done = false;
    // The context is fetched here, on the window's thread, and copied into the task, which
    // therefore does not touch the driver.
    std::thread task([&, context = driver.shell().context()] {
        read = ReadClipboardText(context);
        done = true;
    });
    if (!iterateUntil([&] { return done.load(); })) {
        ADD_FAILURE() << "the clipboard read never answered";
        driver.shell().close();
        iterateUntil([&] { return done.load(); });
    }
    // Also makes the task's write to read visible to this thread, and has to come before the
    // locals it refers to go away.
    task.join();
    return read;
}

// A bridge task reads the clipboard while the window's thread goes on; the
// read never waits for a window that is gone.
TEST(ShellWindow, ReadsTheClipboardsTextForATask) {
    app::App app = app::NewApp();
    auto driver = WindowDriver::loaded(programSettings(app));
    ASSERT_TRUE(driver);
    Context* context = driver->shell().context();
    auto readFromTask = [&] { return readClipboardFromTask(*driver); };
    GdkClipboard* clipboard = gtk_widget_get_clipboard(GTK_WIDGET(driver->view()));
    const std::string text = "[{\"name\": \"\u20ac\"}]\n";
    gdk_clipboard_set_text(clipboard, text.c_str());
    Result<std::string> read = readFromTask();
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(read.value(), text);

    // Taking the content away empties the clipboard. That is a successful read of an empty text,
    // unlike the closed window further down, which is an error.
    gdk_clipboard_set_content(clipboard, nullptr);
    read = readFromTask();
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(read.value(), "") << "an empty clipboard holds no text";

    // Called directly, not through a task. The answer arrives through the main loop of this very
    // thread, so the call has to fail at once instead of waiting.
    EXPECT_FALSE(ReadClipboardText(context).ok()) << "the window's own thread would wait for itself";

    driver->shell().close();
    ASSERT_TRUE(iterateUntil([&] { return driver->shell().closed(); }));
    EXPECT_TRUE(driver->shell().finish().ok());
    read = readFromTask();
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().text(), "the window closed before the clipboard answered");
}

// Text another program holds arrives in pieces (X11 hands a large text over
// in steps), and is read as it comes instead of through GDK's text read.
TEST(ShellWindow, ReadsAnotherProgramsLargeTextWhole) {
    app::App app = app::NewApp();
    auto driver = WindowDriver::loaded(programSettings(app));
    ASSERT_TRUE(driver);
    std::string text = "[";
    // Nearly 3 MB, with characters of two, three and four bytes in each record, so that a piece
    // can end inside one. The running id makes the records differ, and a lost or swapped piece
    // changes the text.
    for (int i = 0; text.size() < 3'000'000; ++i) {
        text += "{\"id\": " + std::to_string(i) + ", \"name\": \"caf\u00e9 \u20ac \U0001F600\"},\n";
    }
    // The last record ends in a comma, so an empty object closes the list as valid JSON.
    text += "{}]\n";

    // xclip stays in the foreground and owns the clipboard until it is killed.
    const char* argv[] = {"xclip", "-selection", "clipboard", "-i", "-quiet", nullptr};
    GPid owner = 0;
    int input = -1;
    GError* error = nullptr;
    ASSERT_TRUE(g_spawn_async_with_pipes(nullptr, const_cast<char**>(argv), nullptr,
                                         GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                                     G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                                         nullptr, nullptr, &owner, &input, nullptr, nullptr, &error))
        << (error != nullptr ? error->message : "");
    // A pipe holds far less than this text, so a write may take only a part; the loop goes on from
    // there.
    for (size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(input, text.data() + written, text.size() - written);
        ASSERT_GT(n, 0) << std::strerror(errno);
        written += size_t(n);
    }
    ::close(input);
    // xclip claims the clipboard only after it has read its input to the end. Reading before GDK
    // sees the foreign owner could return what the clipboard held earlier.
    GdkClipboard* clipboard = gtk_widget_get_clipboard(GTK_WIDGET(driver->view()));
    ASSERT_TRUE(iterateUntil([&] {
        return !gdk_clipboard_is_local(clipboard) &&
               gdk_content_formats_contain_mime_type(gdk_clipboard_get_formats(clipboard), "text/plain;charset=utf-8");
    }));

    // xclip serves the text itself for as long as the read lasts, so it may be stopped only
    // afterwards.
    Result<std::string> read = readClipboardFromTask(*driver);
    ::kill(owner, SIGTERM);
    g_spawn_close_pid(owner);
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(read.value().size(), text.size());
    // A plain comparison, because a failed EXPECT_EQ would print both texts of 3 MB.
    EXPECT_TRUE(read.value() == text) << "the pieces arrived in another order, or some were lost";
}

TEST(ShellWindow, DoesNotLeaveTheProgramsOwnPage) {
    app::App app = app::NewApp();
    auto driver = WindowDriver::loaded(programSettings(app));
    ASSERT_TRUE(driver);
    // The refused window shows as null, which is what window.open returns when no window was
    // opened.
    EXPECT_EQ(driver->run("return String(window.open('http://127.0.0.1:9/'))").value(), "null");
    // Setting the address only asks for the navigation, so the script still returns. The pause
    // after it gives a navigation that was wrongly allowed the time to show.
    EXPECT_EQ(driver->run("location.href = 'http://127.0.0.1:9/'; return 'asked'").value(), "asked");
    iterateFor(1500);
    EXPECT_STREQ(webkit_web_view_get_uri(driver->view()), "tarnwick://app/");
    // The address alone could stay the same over a broken page; the bridge object shows that the
    // page itself is still alive.
    EXPECT_EQ(driver->run("return typeof window.app").value(), "object");
}

TEST(ShellWindow, StopsWithAnErrorWhenTheWebViewProcessEnds) {
    app::App app = app::NewApp();
    auto driver = WindowDriver::loaded(programSettings(app));
    ASSERT_TRUE(driver);
    // Ends the page's process from outside, as a crash would. The window has to close by itself,
    // and the reason comes out of finish() rather than being lost with the window.
    webkit_web_view_terminate_web_process(driver->view());
    ASSERT_TRUE(iterateUntil([&] { return driver->shell().closed(); }));
    Result<void> finished = driver->shell().finish();
    ASSERT_FALSE(finished.ok());
    EXPECT_EQ(finished.error().text(), "the web view's process was stopped");
}

TEST(Run, ReturnsSuccessWhenTheUserClosesTheWindow) {
    app::App app = app::NewApp();
    Settings settings = programSettings(app);
    int startups = 0;
    settings.OnStartup = [&](Context* ctx) {
        ++startups;
        app.startup(ctx);
        // Plays the user: closes the window once the page has loaded.
        g_timeout_add(50, [](gpointer) -> gboolean {
            GListModel* windows = gtk_window_get_toplevels();
            for (guint i = 0; i < g_list_model_get_n_items(windows); ++i) {
                auto* window = GTK_WINDOW(g_list_model_get_item(windows, i));
                // The toplevel list still holds the window, so the pointer stays good after this
                // reference is given back. Released here, it needs no care at the several exits
                // below.
                g_object_unref(window);
                GtkWidget* child = gtk_window_get_child(window);
                if (!WEBKIT_IS_WEB_VIEW(child)) continue;
                // Comes back at the next tick while the page is loading, so that the close meets a
                // finished page.
                if (webkit_web_view_is_loading(WEBKIT_WEB_VIEW(child))) return G_SOURCE_CONTINUE;
                gtk_window_close(window);
                return G_SOURCE_REMOVE;
            }
            return G_SOURCE_CONTINUE;
        }, nullptr);
    };
    Result<void> run = shell::Run(settings);
    EXPECT_TRUE(run.ok()) << run.error().text();
    EXPECT_EQ(startups, 1);
}

TEST(Run, RefusesSettingsNoPlatformCouldServe) {
    app::App app = app::NewApp();
    const Asset noIndex[] = {{"frontend/dist/assets/a.js", "text/javascript", "1"}};
    std::vector<std::pair<Settings, std::string>> cases;
    Settings s = programSettings(app);
    s.Assets = noIndex;
    cases.emplace_back(s, "the compiled-in page has no index.html");
    // Each case starts from fresh settings, so that exactly one thing is wrong in it and the
    // message can be told apart.
    s = programSettings(app);
    // The repeated entry is the first bound operation, GenerateModels, which the message has to
    // name.
    s.Bound.push_back(s.Bound.front());
    cases.emplace_back(s, "operation bound twice: GenerateModels");
    s = programSettings(app);
    // Operations become members of window.app and are called as app.Name(), which a name with a
    // dot in it could not be.
    s.Bound.front().Name = "window.close";
    cases.emplace_back(s, "operation name is not an identifier: window.close");
    for (const auto& [settings, message] : cases) {
        // The refusal has to come before a window opens, since nothing here would close one and
        // Run would not return.
        Result<void> run = shell::Run(settings);
        ASSERT_FALSE(run.ok()) << message;
        EXPECT_EQ(run.error().text(), message);
    }
}

}  // namespace
}  // namespace tarnwick::shell::testing
