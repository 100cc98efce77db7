// What a person does with the page and what they then see, one scenario per
// row: each opens the real window afresh and drives it with real clicks and
// key presses. A step that changes the status waits for the status it names
// (a prefix); a step that should change nothing waits until the page has
// seen its input and the answers to the calls it made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/error_location.h"
#include "app/temp_folder.h"
#include "clipboard.h"
#include "page_session.h"
#include "schema/quote.h"
#include "shell/gtk/file_drop.h"

namespace tarnwick::page::testing {
namespace {

using shell::testing::iterateUntil;

// One flat object, so a single model: the list of strings adds no type. Several rows spell this
// text out in escaped form inside the arguments they expect, so a change here has to be repeated
// in those rows. At 39 bytes it stays well below kLimit.
const std::string kOneModel = R"({"id": 1, "name": "Ada", "tags": ["a"]})";
// Three nested objects, the root, owner and address, give three models. The text is 59 bytes long,
// is written to the folder as orders.json, and is the first file in the rows that hold several
// files together.
const std::string kThreeModels = R"({"id": 7, "owner": {"name": "x", "address": {"city": "y"}}})";
// Line 2, column 7 is the 1 where a colon belongs.
const std::string kMissingColon = "{\n  \"a\" 1}";
// Well-formed JSON whose root is neither an object nor an array. The error it causes has no line
// or column, so the status for it lacks the bracketed position that kMissingColon gets.
const std::string kNumberRoot = "42";
// Blank to the web platform's trimming, though not to a JSON reader: no-break
// space, byte-order mark, em space.
const std::string kBlank = " \n\t \u00a0\ufeff\u2003\n";
// The "code" a view reports while there is no output: at load, after Clear and after a generation
// that ended in an error. It is compared in full, so it must match the page's own wording to the
// last character.
const std::string kPlaceholder = "// Generated code will appear here after you click Generate.";
// The status text itself, without the "success: " that a view puts in front of it. Waits compare
// against the bare text, expected views against the prefixed one.
const std::string kOneGenerated = "Generated 5 language outputs \u2014 1 model.";
const std::string kNoOutput = "";  // the tab strip of a page without output
// kOneModel's code on show, current, and then marked as the previous sample's.
const PageView kCurrentOutput = {{"output", "current"}, {"copy", "on"}, {"save", "on"}, {"count", "1 model"}};
// The count and the tabs are still those of the earlier sample, because stale output stays on show
// and only Copy and Save go off. The brackets sit on the first tab, so a row using this view must
// not have chosen another one.
const PageView kStaleOutput = {{"output", "stale"}, {"copy", "off"}, {"save", "off"}, {"count", "1 model"},
                               {"tabs", "[C#] TypeScript Kotlin Python Go"}};

// The large-sample rows lower the page's limit so that small fixtures count
// as large: kTwoModelsLarge is above it, kOneModel below.
const std::string kLimit = "1000";
std::string recordLines(int count) {
    std::string sample = "[";
    for (int i = 0; i < count; ++i) {
        // The separator goes in front of each record, so the last one is not followed by a comma,
        // which JSON would not allow.
        sample += i > 0 ? ",\n" : "\n";
        // The index serves as both id and name, which keeps the lines distinct: record 3 becomes
        // {"id": 3, "owner": {"name": "n3"}} after two blanks.
        sample += R"(  {"id": )" + std::to_string(i) + R"(, "owner": {"name": "n)" + std::to_string(i) + "\"}}";
    }
    return sample + "\n]\n";
}
// Forty records come to 1583 bytes, above kLimit's 1000, and would still be far below the 262144
// that rows without a limit step expect as holdAbove. A smaller count has to keep the total above
// kLimit or the large-sample rows lose their meaning.
const std::string kTwoModelsLarge = recordLines(40);
// The plural form of the status, for the two types that recordLines gives: the root and its owner.
const std::string kTwoGenerated = "Generated 5 language outputs \u2014 2 models.";
// Line 3 lacks the colon after "id".
const std::string kBrokenLarge = [] {
    std::string sample = recordLines(40);
    sample.erase(sample.find(':', sample.find("\"id\"", sample.find("\"id\"") + 1)), 1);
    return sample;
}();

// What the text area shows for a held sample: a line naming it, then its
// beginning (the whole of these small fixtures).
std::string heldPreview(const std::string& name, const std::string& sample) {
    char size[32];
    // A KB is 1000 bytes here, not 1024, and one decimal is kept: the 1583 bytes of
    // kTwoModelsLarge read "1.6 KB". The page has to divide and round the same way for the texts
    // to match.
    std::snprintf(size, sizeof size, "%.1f KB", double(sample.size()) / 1e3);
    // The name decides the noun: "pasted text" is called a text, any other name a file. The
    // heading ends in a line break and the sample follows unchanged to the end, which heldExcerpt
    // relies on when it cuts the sample off again.
    return "\u2014 " + name + ", " + size + ": a preview of its beginning; Generate and Validate use the whole " +
           (name == "pasted text" ? "text" : "file") + ". Type or Clear to edit. \u2014\n" + sample;
}

// What the text area shows after a reading error in a held sample: the
// lines around it (as the App cuts them) under the line naming the sample.
std::string heldExcerpt(const std::string& name, const std::string& sample) {
    // The expected position comes from running the inference on the same text, so the row needs no
    // line numbers of its own. The sample must be one that fails to read, since the error is taken
    // from the result without a check.
    auto excerpt = app::excerptAroundError(sample, schema::Infer(sample, "Root").error());
    // A missing excerpt becomes a readable text, so that the row fails on a comparison instead of
    // reading an empty optional.
    if (!excerpt) return "(no excerpt)";
    const int64_t last = excerpt->FirstLine + std::count(excerpt->Text.begin(), excerpt->Text.end(), '\n');
    std::string preview = heldPreview(name, sample);
    // heldPreview ends with the whole sample, so dropping that many bytes leaves exactly the
    // heading and its line break.
    preview.resize(preview.size() - sample.size());
    // 26 is the length of the phrase being replaced. Both the phrase and the number follow the
    // wording in heldPreview: if the phrase is no longer found there, replace() gets npos as its
    // position and throws.
    preview.replace(preview.find("a preview of its beginning"), 26,
                    "lines " + std::to_string(excerpt->FirstLine) + "\u2013" + std::to_string(last) + " around the error");
    // The excerpt goes where the sample was, so the heading line stays first and still gives the
    // size of the whole sample, not that of the excerpt.
    return preview + excerpt->Text;
}

// Several files held together: the line naming them ("2 files, 0.1 KB"),
// then each one's beginning as the App previews them.
std::string heldFilesHeading(const std::vector<std::pair<std::string, std::string>>& files, const std::string& shown) {
    size_t size = 0;
    // The bytes are added up before rounding. orders.json and lines.json have 59 and 50 bytes,
    // together 109, which reads "0.1 KB"; rounding each one first would have given 0.2.
    for (const auto& file : files) size += file.second.size();
    char sizeText[32];
    std::snprintf(sizeText, sizeof sizeText, "%.1f KB", double(size) / 1e3);
    // The caller supplies the middle part, which says what is shown under the heading:
    // heldFilesPreview names the beginnings, heldFilesExcerpt the lines around an error.
    return "\u2014 " + std::to_string(files.size()) + " files, " + sizeText + ": " + shown +
           "; Generate and Validate use all the files. Type or Clear to edit. \u2014\n";
}

std::string heldFilesPreview(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<app::HeldFile> held;
    // The order of the files is kept, so the caller must list them as the step picks or drops
    // them.
    for (const auto& [name, content] : files) held.push_back({name, content});
    // The part below the heading comes from the App's own previewOf, so a row checks that the page
    // shows that text under the right heading, not how the App cuts the files.
    return heldFilesHeading(files, "a preview of each one's beginning") + app::previewOf(held);
}

// The status the page shows for an answer of the App on the sample as text.
std::string generateStatusOf(const std::string& sample) {
    // Asks a fresh App directly, with the sample as plain text, so a row can demand that a held
    // sample fails with the same words as a typed one. The root name matters little here, as the
    // sample is expected to fail.
    app::GenerateResponse answer = app::NewApp().GenerateModels({sample, "Root"});
    // The position is always put in brackets, so this fits only errors that have one. The error of
    // kNumberRoot has none and its status reads "Invalid JSON: " followed directly by the message.
    return "error: Invalid JSON (line " + std::to_string(answer.Line) + ", column " + std::to_string(answer.Column) +
           "): " + answer.Error;
}

// One entry of a scenario. What the fields mean depends on the kind of step, so rows build steps
// with the functions below instead of filling the fields by hand.
struct Step {
    // Each kind is handled by a case of ScenarioRun::run. That switch has no default, so a kind
    // added here without a case there would be passed over and its row could succeed without
    // having done the step.
    enum class Do {
        Paste, Click, ClickHeld, Tab, CtrlEnterIn, CommitRoot, DialogAnswers, DialogFails, Reject, Cancel, Hold, Release,
        Expect, ExpectCalls, ExpectArguments, ExpectCodeContains, ExpectSavedFileIsCode, ExpectSaveName,
        ExpectClipboardIsCode, ExpectFocus, Limit, RealPaste, RealPasteHeld, MenuPaste, PasteKey, ReleaseQuietly, Key, Drop, ExpectCallsSoon,
    } what;
    std::string target;  // selector, tab label, operation, key or file
    // For steps that go through ScenarioRun::act an empty text is a signal of its own: no status
    // is awaited, and input events, answers and calls are counted instead.
    std::string text;    // pasted text, status prefix, answer
    // Drop steps use it too: "on" holds the selector of the element dropped on, and the presence
    // of "from" means that the files come through the window.
    PageView view;       // Expect; CommitRoot: the "root" to type
    // ExpectCalls and ExpectCallsSoon take it as the exact number of finished calls, and
    // ReleaseQuietly as the number of answers the page must still receive.
    int calls = 0;       // steps that should leave the status alone: calls to wait for

    // Left without explicit because the functions below return braced lists, which could not build
    // a Step through an explicit constructor.
    Step(Do what, std::string target = {}, std::string text = {}, PageView view = {}, int calls = 0)
        : what(what), target(std::move(target)), text(std::move(text)), view(std::move(view)), calls(calls) {}
};

// Puts the text in place by script, without a key press or an event. It is a quick way to set up a
// sample; rows about what the page does with a paste use realPaste or menuPaste.
Step paste(std::string text) { return {Step::Do::Paste, "", std::move(text)}; }
// Clicks and waits until the status starts with untilStatus.
Step click(std::string selector, std::string untilStatus) {
    return {Step::Do::Click, std::move(selector), std::move(untilStatus)};
}
// Clicks, waits for that many calls to end, and checks that nothing follows.
Step clickQuietly(std::string selector, int calls) { return {Step::Do::Click, std::move(selector), "", {}, calls}; }
// Clicks and waits until the call that the click makes is being held.
Step clickHeld(std::string selector) { return {Step::Do::ClickHeld, std::move(selector)}; }
// The label is compared with the whole text of the active tab, so it must be written exactly as
// the tab strip shows it, as in "C#" or "Kotlin".
Step tab(std::string label) { return {Step::Do::Tab, std::move(label)}; }
Step ctrlEnterIn(std::string selector, std::string untilStatus) {
    // The element gets a real click first, so the row need not focus it. The status is required in
    // practice: the step is about a generation that ends in a new one.
    return {Step::Do::CtrlEnterIn, std::move(selector), std::move(untilStatus)};
}
// Types a new root name and commits it with the key ("Return" or "Tab").
Step commitRoot(std::string name, std::string key, std::string untilStatus) {
    Step step{Step::Do::CommitRoot, std::move(key), std::move(untilStatus)};
    // The key and the status already take up target and text, so the name to type travels in the
    // view.
    step.view["root"] = std::move(name);
    return step;
}
// Commits a root name that starts no generation: its one call is the save of
// the new name.
Step commitRootQuietly(std::string name) {
    Step step{Step::Do::CommitRoot, "Return", "", {}, 1};
    step.view["root"] = std::move(name);
    return step;
}
// The next dialog answers this file of the scenario's folder ("" = cancel).
// Names joined with '|' are picked together, where several may be picked.
Step dialogAnswers(std::string file) { return {Step::Do::DialogAnswers, std::move(file)}; }
// Makes the dialog itself fail. The page then shows the bare message, "Could not open file: no
// portal", whereas a call failed with reject() shows "Error: " in front of its message.
Step dialogFails(std::string text) { return {Step::Do::DialogFails, "", std::move(text)}; }
// Fails the next call of that operation, so it has to come before the step that makes the call.
// The text turns up in the status after "Error: ".
Step reject(std::string operation, std::string text) { return {Step::Do::Reject, std::move(operation), std::move(text)}; }
// The next call of the operation is rejected as cancelled, as the program
// answers work it stopped.
Step cancel(std::string operation) { return {Step::Do::Cancel, std::move(operation)}; }
// The next call of the operation waits until release().
Step hold(std::string operation) { return {Step::Do::Hold, std::move(operation)}; }
// Needs an earlier hold() and a step that made the held call. The prefix must differ from the
// status shown while the call is held, as with any step that waits for a status.
Step release(std::string untilStatus) { return {Step::Do::Release, "", std::move(untilStatus)}; }
// Lets the held call go and waits for the page to get that many answers,
// for a release that changes no status.
Step releaseQuietly(int answers) { return {Step::Do::ReleaseQuietly, "", "", {}, answers}; }
// Compares just the keys that are listed, so a row names what it is about and leaves the rest
// open. It does not wait: the step before it must have brought the page to rest.
Step expect(PageView view) { return {Step::Do::Expect, "", "", std::move(view)}; }
// Counts the finished calls since the page was opened, not since the previous step, and looks once
// without waiting. Zero is a useful value: it shows that the page made no such call.
Step expectCalls(std::string operation, int calls) { return {Step::Do::ExpectCalls, std::move(operation), "", {}, calls}; }
// Looks at the latest call of the operation. The arguments are compared as JSON text, so the order
// of the members and the absence of blanks count as well.
Step expectArguments(std::string operation, std::string json) {
    return {Step::Do::ExpectArguments, std::move(operation), std::move(json)};
}
// Looks in the code on show, which is that of the chosen tab. A text from another language needs a
// tab() step first.
Step expectCodeContains(std::string text) { return {Step::Do::ExpectCodeContains, "", std::move(text)}; }
// Compares the whole file with the code on show, so the tab must still be the one that was saved.
Step expectSavedFileIsCode(std::string file) { return {Step::Do::ExpectSavedFileIsCode, std::move(file)}; }
// Checks the name that was proposed to the dialog, which is independent of the file that
// dialogAnswers makes it return.
Step expectSaveName(std::string name) { return {Step::Do::ExpectSaveName, "", std::move(name)}; }
Step expectClipboardIsCode() { return {Step::Do::ExpectClipboardIsCode}; }
// Takes an id without the leading "#", unlike the steps that take a selector.
Step expectFocus(std::string id) { return {Step::Do::ExpectFocus, std::move(id)}; }
// Samples above this many bytes are held by the program.
Step limit(std::string bytes) { return {Step::Do::Limit, "", std::move(bytes)}; }
// Puts the text on the clipboard and pastes it into the text area with a real
// Ctrl+V; waits until the text area changed and the buttons are free again.
Step realPaste(std::string text) { return {Step::Do::RealPaste, "", std::move(text)}; }
// The same, but waits only until the paste is being held (see hold()) and
// the page shows that it is busy.
Step realPasteHeld(std::string text) { return {Step::Do::RealPasteHeld, "", std::move(text)}; }
// A paste event with the text, as the context menu's Paste sends it.
Step menuPaste(std::string text) { return {Step::Do::MenuPaste, "", std::move(text)}; }
// A real Ctrl+V into the focused text area; waits only until the page saw it.
Step pasteKey() { return {Step::Do::PasteKey}; }
// A real key press (X keysym name, "Ctrl+" before it for a chord) in the
// text area; waits until it changed.
Step key(std::string keysym) { return {Step::Do::Key, std::move(keysym)}; }
// Drops a file of the scenario's folder (or several, joined with '|') on the
// element as a drop event that carries them as Files, and waits for the
// status.
Step drop(std::string file, std::string selector, std::string untilStatus) {
    Step step{Step::Do::Drop, std::move(file), std::move(untilStatus)};
    // The element matters because the drop is dispatched there and has to bubble up to whatever
    // handles it; rows drop both on the code and on the text area.
    step.view["on"] = std::move(selector);
    return step;
}
// A file of the scenario's folder (or several, joined with '|') dropped from
// another program, as the window takes it before the web view; waits for the
// status.
Step dropFromProgram(std::string file, std::string untilStatus) {
    Step step{Step::Do::Drop, std::move(file), std::move(untilStatus)};
    // run() tests whether this key is present and ignores its value. Without it the step would be
    // taken as a drop inside the page and would look for "on".
    step.view["from"] = "program";
    return step;
}
// Calls the page makes without waiting for them (letting a sample go).
Step expectCallsSoon(std::string operation, int calls) {
    return {Step::Do::ExpectCallsSoon, std::move(operation), "", {}, calls};
}

// One row of the test. Its name also becomes the test's name once testName has removed blanks and
// punctuation, so two rows may not differ in those alone.
struct Scenario {
    std::string name;
    std::vector<Step> steps;

    // GoogleTest finds this through the pointer's type and prints the scenario's name for a
    // parameter, where it would otherwise print an address.
    friend void PrintTo(const Scenario* scenario, std::ostream* out) { *out << scenario->name; }
};

// Files every scenario's folder holds; "{dir}" in an expected text stands
// for the folder.
// lines.json adds to orders.json's root type a member and a type of its own.
const std::string kLines = R"([{"id": 8, "note": null, "lines": [{"sku": "x"}]}])";
// Written anew for every scenario, so a row may overwrite a file without affecting others. Names
// that rows use for failures, such as missing.json and the folder no-such-folder, must stay out of
// this list.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"orders.json", kThreeModels},
    {"empty.json", ""},
    {"big.json", kTwoModelsLarge},
    {"broken.json", kBrokenLarge},
    {"lines.json", kLines},
    {"missing-colon.json", kMissingColon},
};
// The same contents as in kFiles and in the order of "orders.json|lines.json", because the
// expected preview is built from this list while the page reads the files.
const std::vector<std::pair<std::string, std::string>> kOrdersAndLines = {{"orders.json", kThreeModels},
                                                                          {"lines.json", kLines}};
// orders.json gives the root, owner and address, and lines.json adds the type of its "lines"
// entries. The two roots are merged into one, or the count would be five.
const std::string kFourGenerated = "Generated 5 language outputs \u2014 4 models.";

// Splits at each bar and keeps empty parts. A name without a bar comes back as a list of one, so
// callers need not treat a single file differently.
std::vector<std::string> namesIn(const std::string& joined) {
    std::vector<std::string> names;
    // With "orders.json|lines.json", 22 characters long, the first round takes 0 to 11 and goes on
    // at 12; the second ends at 22 and sets from to 23, which stops the loop. The <= lets an empty
    // input give one empty name.
    for (size_t from = 0, bar; from <= joined.size(); from = bar + 1) {
        // find() returns npos after the last bar, and the minimum turns that into the end of the
        // text.
        bar = std::min(joined.find('|', from), joined.size());
        names.push_back(joined.substr(from, bar - from));
    }
    return names;
}

// A reading error in the second of orders.json and missing-colon.json: the
// lines around it, under the line naming the files and the one it is in.
std::string heldFilesExcerpt() {
    // The list repeats what the row picks, "orders.json|missing-colon.json", since the heading
    // states the number of files and their joint size.
    const std::vector<std::pair<std::string, std::string>> files = {{"orders.json", kThreeModels},
                                                                    {"missing-colon.json", kMissingColon}};
    // The inference runs on the broken file alone, so the lines are counted from the start of that
    // file and not from the start of the first one.
    auto excerpt = app::excerptAroundError(kMissingColon, schema::Infer(kMissingColon, "Root").error());
    if (!excerpt) return "(no excerpt)";
    // The range is written out because kMissingColon has just two lines. A longer fixture would
    // need it worked out as heldExcerpt does.
    return heldFilesHeading(files, "lines 1\u20132 of missing-colon.json around the error") + excerpt->Text;
}

std::string withFolder(std::string text, const std::string& folder) {
    // The 5 is the length of "{dir}". The search starts from the beginning after each replacement,
    // so the folder's path must not contain "{dir}" itself or the loop would not end.
    for (size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, folder);
    return text;
}

// Carries out the steps of one scenario on one page. It keeps no state between steps: whatever a
// later step builds on is in the page, the dialogs, the calls or the folder.
class ScenarioRun {
public:
    ScenarioRun(PageSession& page, const app::testing::TempFolder& folder) : page_(page), folder_(folder) {}

    // A failed EXPECT lets the scenario go on, so that one run can report several differences. A
    // failed ASSERT just leaves the function it stands in, here or in act(), and the test body
    // then stops the remaining steps.
    void run(const Step& step) {
        switch (step.what) {
        case Step::Do::Paste:
            // The text is handed over as an argument instead of being joined into the script, so
            // quotes and line breaks need no escaping. Setting the value from a script fires no
            // input event, so this step does not wait for one.
            page_.js("document.getElementById('json-input').value = text; return ''", {{"text", step.text}});
            return;
        case Step::Do::Click: act(step, [&] { page_.click(step.target); }); return;
        case Step::Do::ClickHeld:
            // Does not go through act(), whose quiet form waits for answers: a call that is being
            // held cannot give one before release().
            page_.click(step.target);
            EXPECT_TRUE(iterateUntil([&] { return page_.calls().holding(); })) << "no call was held";
            return;
        case Step::Do::Tab:
            // Waits for the tab to become active, so a following step reads the code of the new
            // tab and not of the old one.
            page_.clickTab(step.target);
            EXPECT_TRUE(page_.waitFor("document.querySelector('#language-tabs .active')?.textContent === " +
                                      jsString(step.target)))
                << "the tab " << step.target << " did not become active";
            return;
        case Step::Do::CtrlEnterIn:
            // Whether this engine would add a line break for Ctrl+Enter is its
            // own choice, so the page's cancelling of it is watched directly:
            // a listener on the window runs after the page's on the document.
            page_.js(R"(window.addEventListener("keydown", (event) => {
                window.lastKeyDown = event.key + (event.defaultPrevented ? " cancelled" : " allowed");
            }); return "")");
            act(step, [&] {
                // The focusing click and the key press both happen inside the action, after act()
                // has made sure that the awaited status is not on show yet.
                focus(step.target);
                page_.input().key("Return", true);
            });
            // The web platform names the key "Enter" although the key press is sent as "Return".
            // The listener overwrites its note with each key press, so what is left is the last
            // one, the Enter and not the Ctrl before it.
            EXPECT_EQ(page_.js("return window.lastKeyDown ?? 'no key'"), "Enter cancelled");
            return;
        case Step::Do::CommitRoot:
            // The name is typed before act() takes its counts, so the events of the typing cannot
            // be mistaken for that of the key that commits the name.
            EXPECT_TRUE(page_.retype("#root-name", step.view.at("root"))) << "could not type the root name";
            act(step, [&] { page_.input().key(step.target); });
            return;
        case Step::Do::DialogAnswers: {
            // An empty answer stands for a cancelled dialog. The path is not checked for
            // existence, and rows use that to name files that are missing or, for a save, not yet
            // written.
            page_.dialogs().answer = step.target.empty() ? "" : folder_.file(step.target);
            // Clears the files of an earlier step, or a dialog that should now return one file
            // could still be given several.
            page_.dialogs().answers.reset();
            if (step.target.find('|') == std::string::npos) return;
            std::vector<std::string> paths;
            for (const std::string& name : namesIn(step.target)) paths.push_back(folder_.file(name));
            // Set just for names joined with a bar; for a single name the one path in answer is
            // enough.
            page_.dialogs().answers = paths;
            return;
        }
        case Step::Do::DialogFails: page_.dialogs().answer = Error::io(step.text); return;
        case Step::Do::Reject: page_.calls().failNext(step.target, Error::internal(step.text)); return;
        case Step::Do::Cancel:
            // The kind of the error is what sets this apart from Reject: the page answers it with
            // "Generation cancelled." and an idle status, where an internal error gives
            // "Generation failed".
            page_.calls().failNext(step.target, Error(ErrorKind::Cancelled, step.target + ": cancelled"));
            return;
        // Affects the next call of that operation, so the step belongs before the click, key or
        // drop that makes the call.
        case Step::Do::Hold: page_.calls().holdNext(step.target); return;
        case Step::Do::Release:
            act(step, [&] {
                // The call may still be on its way when the step begins, for example after a drop
                // that waited for a status alone, so the release waits until there is something to
                // let go.
                EXPECT_TRUE(iterateUntil([&] { return page_.calls().holding(); })) << "no call was held";
                page_.calls().release();
            });
            return;
        case Step::Do::ReleaseQuietly: {
            // Taken before the release so that the answer it sets free is counted. act() is of no
            // use here, since it would wait for an input event and a release causes none. With two
            // pastes under way, one of them held, the row expects two answers.
            const int answersBefore = page_.answers();
            EXPECT_TRUE(iterateUntil([&] { return page_.calls().holding(); })) << "no call was held";
            page_.calls().release();
            EXPECT_TRUE(page_.waitForAnswers(answersBefore + step.calls)) << "the page got too few answers";
            return;
        }
        case Step::Do::PasteKey: {
            // Waits for the event and not for a change of text, because this paste may have to
            // stand behind one that is still held. The text area must already have the focus from
            // an earlier step.
            const int eventsBefore = page_.inputEvents();
            page_.input().key("v", true);
            EXPECT_TRUE(page_.waitForInputEvents(eventsBefore + 1)) << "the page saw no key";
            return;
        }
        case Step::Do::Expect: {
            // The page is read once and the listed keys are compared with that one view, so they
            // all describe the same moment.
            PageView seen = page_.view();
            for (const auto& [key, value] : step.view) {
                EXPECT_EQ(seen[key], withFolder(value, folder_.path().string())) << "what the page shows as " << key;
            }
            return;
        }
        // Looks once, without waiting. A call that the page makes without waiting for its answer
        // may not have finished yet; ExpectCallsSoon is for those.
        case Step::Do::ExpectCalls: EXPECT_EQ(page_.calls().finished(step.target), step.calls) << step.target; return;
        case Step::Do::ExpectArguments: EXPECT_EQ(page_.calls().lastArguments(step.target), step.text); return;
        case Step::Do::ExpectCodeContains:
            EXPECT_NE(page_.view()["code"].find(step.text), std::string::npos) << "the code lacks " << step.text;
            return;
        case Step::Do::ExpectSavedFileIsCode:
            EXPECT_EQ(app::testing::TempFolder::read(folder_.file(step.target)), page_.view()["code"]);
            return;
        case Step::Do::ExpectSaveName:
            // Stops here when no dialog was asked for, since the next line reads the optional.
            ASSERT_TRUE(page_.dialogs().saveAsked.has_value()) << "no save dialog was asked for";
            EXPECT_EQ(page_.dialogs().saveAsked->DefaultFilename, step.text);
            return;
        case Step::Do::ExpectClipboardIsCode:
            EXPECT_EQ(readClipboard(GTK_WIDGET(page_.driver().view())), page_.view()["code"]);
            return;
        case Step::Do::ExpectFocus:
            EXPECT_EQ(page_.js("return document.activeElement?.id ?? ''"), step.target);
            return;
        // The text goes into the script as it is, so it has to be a number. The step must come
        // before the sample it is meant for. Rows without it run with the page's usual limit,
        // which shows as 262144 in the arguments they expect.
        case Step::Do::Limit: page_.js("window.tarnwickLargeSampleBytes = " + step.text + "; return ''"); return;
        case Step::Do::RealPaste:
        case Step::Do::RealPasteHeld: {
            writeClipboard(GTK_WIDGET(page_.driver().view()), step.text);
            // Keeps the old value in the page, where the wait below can compare with it. A paste
            // that leaves the text area as it was, such as the same large sample twice in a row,
            // would therefore count as not arrived.
            page_.js("window.inputBefore = document.getElementById('json-input').value; return ''");
            focus("#json-input");
            page_.input().key("v", true);
            if (step.what == Step::Do::RealPasteHeld) {
                EXPECT_TRUE(iterateUntil([&] { return page_.calls().holding(); })) << "no call was held";
                // A held call does not yet show that the page has marked itself busy, so this is
                // waited for separately before the row looks at the view.
                EXPECT_TRUE(page_.waitFor("document.getElementById('btn-generate').disabled"))
                    << "the page never showed that it is reading the paste";
                return;
            }
            // Both conditions are needed: the changed value shows that the text has arrived, the
            // free button that the page has finished with it and the next click will not be lost.
            EXPECT_TRUE(page_.waitFor("document.getElementById('json-input').value !== window.inputBefore && "
                                      "!document.getElementById('btn-generate').disabled"))
                << "the paste did not arrive";
            return;
        }
        case Step::Do::MenuPaste:
            // An event made by a script does not insert text on its own, so whatever appears in
            // the text area was put there by the page's handler. The event is cancelable and
            // bubbles, as a real paste does.
            page_.js(R"(const area = document.getElementById('json-input');
                        const data = new DataTransfer();
                        data.setData('text/plain', text);
                        area.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
                        return '')",
                     {{"text", step.text}});
            EXPECT_TRUE(page_.waitFor("!document.getElementById('btn-generate').disabled")) << "the paste never ended";
            return;
        case Step::Do::Key:
            // The old value is noted before the key is sent. A key that changes nothing fails the
            // step, so this kind cannot be used to show that a key is ignored.
            page_.js("window.inputBefore = document.getElementById('json-input').value; return ''");
            focus("#json-input");
            // Tests whether the name starts with "Ctrl+", which is five characters long: "Ctrl+z"
            // is sent as z with Ctrl held, "BackSpace" as it stands.
            if (step.target.rfind("Ctrl+", 0) == 0) {
                page_.input().key(step.target.substr(5), /*withCtrl=*/true);
            } else {
                page_.input().key(step.target);
            }
            EXPECT_TRUE(page_.waitFor("document.getElementById('json-input').value !== window.inputBefore"))
                << "the key changed nothing";
            return;
        case Step::Do::Drop:
            // Files from another program do not reach the page as a drop event here: their paths
            // are announced through the window, and the page opens them by a call of its own. The
            // rest of the case builds a drop event inside the page.
            if (step.view.count("from") != 0) {
                std::vector<std::string> paths;
                for (const std::string& name : namesIn(step.target)) paths.push_back(folder_.file(name));
                act(step, [&] {
                    // Runs inside act() so that the old status is checked before the drop and the
                    // new one awaited after it.
                    shell::gtk::announceDroppedFiles(page_.driver().view(), page_.driver().shell().droppedFiles(),
                                                     paths);
                });
                return;
            }
            act(step, [&] {
                // [name, content, name, content, ...] as a JSON array.
                std::string files;
                for (const std::string& name : namesIn(step.target)) {
                    // The first name opens the array and later ones add a comma; the closing
                    // bracket is added when the text is passed on. One file gives
                    // ["orders.json","..."]. Names and contents are quoted as JSON strings, so the
                    // script can parse them whatever they contain.
                    files += (files.empty() ? "[" : ",") + schema::QuoteString(name) + "," +
                             schema::QuoteString(app::testing::TempFolder::read(folder_.file(name)));
                }
                // The script reports whether the page cancelled the event. Dispatching is
                // synchronous, so the handler's decision is known at once, while the files are
                // read afterwards and show in the status.
                EXPECT_EQ(page_.js(R"(
                    const transfer = new DataTransfer();
                    const named = JSON.parse(files);
                    for (let i = 0; i < named.length; i += 2) {
                      transfer.items.add(new File([named[i + 1]], named[i], { type: "application/json" }));
                    }
                    const drop = new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true });
                    document.querySelector(selector).dispatchEvent(drop);
                    return drop.defaultPrevented ? "prevented" : "allowed";)",
                                   {{"files", files + "]"}, {"selector", step.view.at("on")}}),
                          "prevented")
                    << "the web view would handle the drop itself";
            });
            return;
        case Step::Do::ExpectCallsSoon:
            // The wait ends as soon as enough calls have finished, and the exact comparison after
            // it catches one too many. Waiting for equality instead would run into the time limit
            // when the count had already passed it.
            EXPECT_TRUE(iterateUntil([&] { return page_.calls().finished(step.target) >= step.calls; }))
                << step.target;
            EXPECT_EQ(page_.calls().finished(step.target), step.calls) << step.target;
            return;
        }
    }

private:
    // The bare text of the status line. A view reports it with its kind in front, as in "success:
    // Saved", so prefixes to wait for are written without the kind.
    std::string status() { return page_.js("return document.getElementById('status-text').textContent"); }

    // A real click into the element, so that the keyboard goes there.
    void focus(const std::string& selector) { EXPECT_TRUE(page_.focus(selector)) << selector << " did not take the focus"; }

    // Does a step and waits for its effect, in one of two ways. With a status to wait for, that
    // status ends the step. Without one, the step is over when the page has seen an input event
    // and received step.calls answers, and exactly that many calls must then have finished.
    template <typename Action>
    void act(const Step& step, Action action) {
        const std::string& until = step.text;
        // The three counts are taken before the action: events and answers that arrive while it
        // runs must be included, and those of earlier steps must not.
        int callsBefore = page_.calls().finishedTotal();
        int answersBefore = page_.answers();
        int eventsBefore = page_.inputEvents();
        if (!until.empty()) {
            // Otherwise the wait below could end before the step has had any effect.
            ASSERT_FALSE(status().starts_with(until)) << "the status already starts with: " << until;
        }
        action();
        if (until.empty()) {
            // The page has seen the step's last key or mouse release and
            // handled the answers to the calls it made: whatever the step
            // changes has been changed by then.
            EXPECT_TRUE(page_.waitForInputEvents(eventsBefore + 1)) << "the page saw no input";
            EXPECT_TRUE(page_.waitForAnswers(answersBefore + step.calls))
                << "the page got no answer; answers " << answersBefore << " -> " << page_.answers() << ", calls "
                << callsBefore << " -> " << page_.calls().finishedTotal() << ", status: " << status()
                << ", open: " << page_.calls().finished("OpenJSONFile") << " " << page_.calls().lastArguments("OpenJSONFile")
                << ", busy: " << page_.view()["busy"] << ", answers " << page_.answers();
            // Holds the step to its number in both directions. A cancelled dialog, for instance,
            // is one call: with none the page did not ask, and with two it did something more
            // although nothing was chosen.
            EXPECT_EQ(page_.calls().finishedTotal(), callsBefore + step.calls) << "calls made";
            return;
        }
        // jsString turns the prefix into a script literal, so quotes or a dash in it cannot break
        // the expression.
        EXPECT_TRUE(page_.waitFor("document.getElementById('status-text').textContent.startsWith(" + jsString(until) +
                                  ")"))
            << "the status never started with: " << until << "; it reads: " << status();
    }

    // Both references belong to the test body, which must keep the page and the folder alive for
    // as long as this object is used.
    PageSession& page_;
    const app::testing::TempFolder& folder_;
};

// Built on the first call and unchanged from then on, so the pointers that allScenarios hands out
// stay valid. Each row starts with a fresh page and folder and may not count on another row.
// Numbers such as "heldSample":1 are therefore those of the row's own page. A step that waits for
// a status needs one that differs from the status before it, and a row that holds a call has to
// release it before it looks for the result.
const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all = {
        {"at load",
         {expect({{"status", "idle: Ready."}, {"tabs", kNoOutput}, {"count", ""}, {"code", kPlaceholder},
                  {"copy", "off"}, {"save", "off"}, {"busy", "free"}, {"root", "Root"}, {"input", ""}}),
          expectFocus("json-input")}},
        {"Generate with one model type",
         {paste(kOneModel), click("#btn-generate", "Generated"),
          expect({{"status", "success: " + kOneGenerated}, {"tabs", "[C#] TypeScript Kotlin Python Go"},
                  {"count", "1 model"}, {"copy", "on"}, {"save", "on"}, {"busy", "free"}}),
          expectArguments("GenerateModels",
                          R"([{"json":"{\"id\": 1, \"name\": \"Ada\", \"tags\": [\"a\"]}","rootName":"Root","locateError":true}])")}},
        {"Generate with three model types",
         {paste(kThreeModels), click("#btn-generate", "Generated"),
          expect({{"status", "success: Generated 5 language outputs \u2014 3 models."}, {"count", "3 models"}})}},
        {"code is shown as text, never as markup",
         {paste(kOneModel), click("#btn-generate", "Generated"), expect({{"codeElements", "0"}}),
          expectCodeContains("List<string>")}},
        {"Ctrl+Enter in the text area generates and adds no line break",
         {paste(kOneModel), ctrlEnterIn("#json-input", "Generated"),
          expect({{"status", "success: " + kOneGenerated}, {"input", kOneModel}})}},
        {"Ctrl+Enter in the root-name field generates",
         {paste(kOneModel), ctrlEnterIn("#root-name", "Generated"), expect({{"status", "success: " + kOneGenerated}})}},
        {"Generate with only white space empties the output and makes no call",
         {paste(kOneModel), click("#btn-generate", "Generated"), paste(kBlank),
          click("#btn-generate", "Enter or load"),
          expect({{"status", "error: Enter or load some JSON first."}, {"tabs", kNoOutput}, {"count", ""},
                  {"code", kPlaceholder}, {"copy", "off"}, {"save", "off"}, {"busy", "free"}}),
          expectCalls("GenerateModels", 1)}},
        {"Validate with only white space leaves the output alone",
         {paste(kOneModel), click("#btn-generate", "Generated"), paste(kBlank),
          click("#btn-validate", "Enter or load"),
          expect({{"status", "error: Enter or load some JSON first."}, {"tabs", "[C#] TypeScript Kotlin Python Go"},
                  {"output", "stale"}, {"copy", "off"}}),
          expectCalls("ValidateJSON", 0)}},
        {"a parse error on Generate shows its position twice and empties the output",
         {paste(kOneModel), click("#btn-generate", "Generated"), paste(kMissingColon),
          click("#btn-generate", "Invalid JSON"),
          expect({{"status", "error: Invalid JSON (line 2, column 7): line 2, column 7: invalid character '1' after "
                             "object key"},
                  {"tabs", kNoOutput}, {"code", kPlaceholder}, {"copy", "off"}, {"save", "off"}})}},
        {"a parse error on Validate shows its position twice",
         {paste(kMissingColon), click("#btn-validate", "Invalid JSON"),
          expect({{"status", "error: Invalid JSON (line 2, column 7): line 2, column 7: invalid character '1' after "
                             "object key"},
                  {"busy", "free"}})}},
        {"an error without a position",
         {paste(kNumberRoot), click("#btn-generate", "Invalid JSON"),
          expect({{"status", "error: Invalid JSON: root JSON value must be an object or an array of objects"}})}},
        {"Validate reports the model count and leaves the output alone",
         {paste(kThreeModels), click("#btn-validate", "Valid JSON"),
          expect({{"status", "success: Valid JSON \u2014 3 models detected."}, {"tabs", kNoOutput},
                  {"code", kPlaceholder}, {"busy", "free"}}),
          paste(kOneModel), click("#btn-validate", "Valid JSON \u2014 1 model"),
          expect({{"status", "success: Valid JSON \u2014 1 model detected."}}),
          expectArguments("ValidateJSON", R"(["{\"id\": 1, \"name\": \"Ada\", \"tags\": [\"a\"]}",{"locateError":true}])")}},
        {"the chosen tab stays chosen through the next generation",
         {paste(kOneModel), click("#btn-generate", "Generated"), tab("Kotlin"),
          expect({{"tabs", "C# TypeScript [Kotlin] Python Go"}}), expectCodeContains("data class Root("),
          paste(kThreeModels),
          click("#btn-generate", "Generated 5 language outputs \u2014 3"),
          expect({{"tabs", "C# TypeScript [Kotlin] Python Go"}, {"count", "3 models"}})}},
        {"after a failed generation the next one starts on the first tab",
         {paste(kOneModel), click("#btn-generate", "Generated"), tab("Python"), paste(kNumberRoot),
          click("#btn-generate", "Invalid JSON"), paste(kOneModel), click("#btn-generate", "Generated"),
          expect({{"tabs", "[C#] TypeScript Kotlin Python Go"}})}},
        {"a new root name before any generation does nothing",
         {paste(kOneModel), commitRootQuietly("Order"),
          expect({{"status", "idle: Ready."}, {"root", "Order"}, {"tabs", kNoOutput}}),
          expectCalls("GenerateModels", 0)}},
        {"a new root name committed with Enter regenerates",
         {paste(kOneModel), click("#btn-generate", "Generated"), click("#btn-clear", "Input cleared"), paste(kOneModel),
          commitRoot("Order", "Return", "Generated"), expect({{"status", "success: " + kOneGenerated}}),
          expectArguments("GenerateModels",
                          R"([{"json":"{\"id\": 1, \"name\": \"Ada\", \"tags\": [\"a\"]}","rootName":"Order","locateError":true}])")}},
        {"a new root name committed by leaving the field regenerates, blanks included",
         {paste(kOneModel), click("#btn-generate", "Generated"), tab("Go"), paste(kThreeModels),
          commitRoot("  ", "Tab", "Generated 5 language outputs \u2014 3"),
          expect({{"tabs", "C# TypeScript Kotlin Python [Go]"}, {"root", "  "}}),
          expectArguments("GenerateModels", "[{\"json\":" + jsString(kThreeModels) + ",\"rootName\":\"  \",\"locateError\":true}]"),
          expectCalls("GenerateModels", 2)}},
        {"a new root name after Clear ends in the blank-input error",
         {paste(kOneModel), click("#btn-generate", "Generated"), click("#btn-clear", "Input cleared"),
          commitRoot("Order", "Return", "Enter or load"),
          expect({{"status", "error: Enter or load some JSON first."}}), expectCalls("GenerateModels", 1)}},
        {"Clear empties input and output, keeps the root name and focuses the text area",
         {paste(kOneModel), commitRootQuietly("Order"), click("#btn-generate", "Generated"),
          click("#btn-clear", "Input cleared"),
          expect({{"status", "idle: Input cleared."}, {"input", ""}, {"tabs", kNoOutput}, {"code", kPlaceholder},
                  {"count", ""}, {"copy", "off"}, {"save", "off"}, {"root", "Order"}}),
          expectFocus("json-input")}},
        {"Load File puts the file into the text area and generates nothing",
         {dialogAnswers("orders.json"), click("#btn-load", "Loaded"),
          expect({{"status", "success: Loaded orders.json."}, {"input", kThreeModels}, {"tabs", kNoOutput},
                  {"busy", "free"}}),
          expectCalls("GenerateModels", 0)}},
        {"loading an empty file empties the text area",
         {paste(kOneModel), dialogAnswers("empty.json"), click("#btn-load", "Loaded"),
          expect({{"status", "success: Loaded empty.json."}, {"input", ""}})}},
        {"cancelling the open dialog changes nothing",
         {paste(kOneModel), click("#btn-validate", "Valid JSON"), dialogAnswers(""), clickQuietly("#btn-load", 1),
          expect({{"status", "success: Valid JSON \u2014 1 model detected."}, {"input", kOneModel}, {"busy", "free"}})}},
        {"a failing open dialog",
         {dialogFails("no portal"), click("#btn-load", "Could not"),
          expect({{"status", "error: Could not open file: no portal"}, {"busy", "free"}})}},
        {"a file that cannot be read",
         {dialogAnswers("missing.json"), click("#btn-load", "Could not open file: "),
          expect({{"busy", "free"}, {"input", ""}})}},
        {"Save writes the chosen tab's code under its suggested name",
         {paste(kOneModel), click("#btn-generate", "Generated"), tab("Kotlin"), dialogAnswers("Root.kt"),
          click("#btn-save", "Saved"), expect({{"status", "success: Saved to {dir}/Root.kt."}}),
          expectSaveName("Root.kt"), expectSavedFileIsCode("Root.kt")}},
        {"cancelling the save dialog changes nothing",
         {paste(kOneModel), click("#btn-generate", "Generated"), dialogAnswers(""), clickQuietly("#btn-save", 1),
          expect({{"status", "success: " + kOneGenerated}})}},
        {"a failing save",
         {paste(kOneModel), click("#btn-generate", "Generated"), dialogAnswers("no-such-folder/Root.cs"),
          click("#btn-save", "Save failed: "), dialogFails("no portal"), click("#btn-save", "Save failed: no portal")}},
        {"Copy puts the chosen tab's code on the clipboard",
         {paste(kOneModel), click("#btn-generate", "Generated"), tab("Python"), click("#btn-copy", "Copied"),
          expect({{"status", "success: Copied Python code to clipboard."}}), expectClipboardIsCode()}},
        {"a rejected generation keeps the previous output",
         {paste(kOneModel), click("#btn-generate", "Generated"), tab("Go"), reject("GenerateModels", "bridge down"),
          paste(kThreeModels), click("#btn-generate", "Generation failed"),
          expect({{"status", "error: Generation failed: Error: bridge down"}, {"tabs", "C# TypeScript Kotlin Python [Go]"},
                  {"count", "1 model"}, {"output", "stale"}, {"copy", "off"}, {"busy", "free"}})}},
        {"a cancelled generation is no failure and keeps the previous output",
         {paste(kOneModel), click("#btn-generate", "Generated"), tab("Go"), cancel("GenerateModels"),
          paste(kThreeModels), click("#btn-generate", "Generation cancelled"),
          expect({{"status", "idle: Generation cancelled."}, {"tabs", "C# TypeScript Kotlin Python [Go]"},
                  {"count", "1 model"}, {"output", "stale"}, {"copy", "off"}, {"busy", "free"}})}},
        {"a cancelled save leaves the status as it was",
         {paste(kOneModel), click("#btn-generate", "Generated"), cancel("SaveTextFile"), clickQuietly("#btn-save", 1),
          expect({{"status", "success: " + kOneGenerated}})}},
        {"a rejected validation",
         {paste(kOneModel), reject("ValidateJSON", "bridge down"), click("#btn-validate", "Validation failed"),
          expect({{"status", "error: Validation failed: Error: bridge down"}, {"busy", "free"}})}},
        {"a rejected open",
         {reject("OpenJSONFile", "bridge down"), click("#btn-load", "Could not"),
          expect({{"status", "error: Could not open file: Error: bridge down"}, {"busy", "free"}})}},
        {"a rejected save",
         {paste(kOneModel), click("#btn-generate", "Generated"), reject("SaveTextFile", "bridge down"),
          click("#btn-save", "Save failed"), expect({{"status", "error: Save failed: Error: bridge down"}})}},
        {"Generate holds Generate, Validate and Load disabled until its answer",
         {paste(kOneModel), hold("GenerateModels"), clickHeld("#btn-generate"),
          expect({{"status", "idle: Generating\u2026"}, {"busy", "busy"}, {"rootField", "on"}, {"clear", "on"}}),
          release("Generated"), expect({{"busy", "free"}, {"copy", "on"}})}},
        {"Validate holds the three buttons disabled, without an interim status",
         {paste(kOneModel), hold("ValidateJSON"), clickHeld("#btn-validate"),
          expect({{"status", "idle: Ready."}, {"busy", "busy"}}), release("Valid JSON"), expect({{"busy", "free"}})}},
        {"a large paste shows a preview and Generate and Validate use the held sample",
         {limit(kLimit), realPaste(kTwoModelsLarge),
          expect({{"input", heldPreview("pasted text", kTwoModelsLarge)}, {"inputMode", "preview"},
                  {"status", "idle: Ready."}, {"busy", "free"}}),
          click("#btn-generate", "Generated"), expect({{"status", "success: " + kTwoGenerated}, {"count", "2 models"}}),
          expectArguments("GenerateModels", R"([{"heldSample":1,"rootName":"Root"}])"),
          click("#btn-validate", "Valid JSON"), expect({{"status", "success: Valid JSON \u2014 2 models detected."}}),
          expectArguments("ValidateJSON", R"(["",{"heldSample":1}])")}},
        {"a paste below the limit goes into the text area as before",
         {limit(kLimit), realPaste(kOneModel), expect({{"input", kOneModel}, {"inputMode", "text"}}),
          click("#btn-generate", "Generated"),
          expectArguments("GenerateModels",
                          "[{\"json\":" + jsString(kOneModel) + ",\"rootName\":\"Root\",\"locateError\":true}]"),
          expectArguments("PasteClipboard",
                          R"([{"holdAbove":)" + kLimit + R"(,"before":"","after":"","name":"pasted text"}])"),
          expectCalls("HoldSample", 0)}},
        {"typing and pasting are undone and redone with the usual keys",
         {key("x"), key("Ctrl+z"), expect({{"input", ""}}), key("Ctrl+y"), expect({{"input", "x"}}),
          realPaste(kOneModel), key("Ctrl+z"), expect({{"input", "x"}})}},
        {"a paste the program takes long to read holds the buttons and says so until it is read",
         {limit(kLimit), hold("PasteClipboard"), realPasteHeld(kTwoModelsLarge),
          expect({{"status", "idle: Reading the pasted text\u2026"}, {"busy", "busy"}, {"inputMode", "text"}}),
          release("Ready"),
          expect({{"busy", "free"}, {"status", "idle: Ready."}, {"input", heldPreview("pasted text", kTwoModelsLarge)},
                  {"inputMode", "preview"}})}},
        {"pastes land in the order of their keys",
         {hold("PasteClipboard"), realPasteHeld(kOneModel), pasteKey(), releaseQuietly(2),
          expect({{"input", kOneModel + kOneModel}, {"busy", "free"}})}},
        {"a paste whose key came before Clear does not land after it",
         {hold("PasteClipboard"), realPasteHeld(kOneModel), click("#btn-clear", "Input cleared"), releaseQuietly(1),
          expect({{"input", ""}, {"status", "idle: Input cleared."}, {"busy", "free"}})}},
        {"a large paste from the context menu is handed over as the page got it",
         {limit(kLimit), menuPaste(kTwoModelsLarge),
          expect({{"input", heldPreview("pasted text", kTwoModelsLarge)}, {"inputMode", "preview"}}),
          expectCallsSoon("HoldSample", 1), click("#btn-generate", "Generated"),
          expect({{"status", "success: " + kTwoGenerated}})}},
        {"pasting again replaces the held sample, and a small paste leaves the preview",
         {limit(kLimit), realPaste(kTwoModelsLarge), realPaste(kBrokenLarge),
          expect({{"input", heldPreview("pasted text", kBrokenLarge)}}), expectCallsSoon("ReleaseHeldSample", 1),
          realPaste(kOneModel), expect({{"input", kOneModel}, {"inputMode", "text"}}),
          expectCallsSoon("ReleaseHeldSample", 2)}},
        {"Load File of a large file holds it, and a new root name regenerates from it",
         {limit(kLimit), dialogAnswers("big.json"), click("#btn-load", "Loaded"),
          expect({{"status", "success: Loaded big.json."}, {"input", heldPreview("big.json", kTwoModelsLarge)},
                  {"inputMode", "preview"}}),
          expectFocus("json-input"), click("#btn-generate", "Generated"), click("#btn-validate", "Valid JSON"),
          commitRoot("Order", "Return", "Generated"), expect({{"status", "success: " + kTwoGenerated}}),
          expectArguments("GenerateModels", R"([{"heldSample":1,"rootName":"Order"}])"),
          expectCodeContains("class Order")}},
        {"Load File focuses the text area, and a small file after a large one leaves the preview",
         {limit(kLimit), dialogAnswers("big.json"), click("#btn-load", "Loaded"), dialogAnswers("orders.json"),
          click("#btn-load", "Loaded orders"),
          expect({{"input", kThreeModels}, {"inputMode", "text"}, {"status", "success: Loaded orders.json."}}),
          expectFocus("json-input"), expectCallsSoon("ReleaseHeldSample", 1)}},
        {"Clear leaves the preview",
         {limit(kLimit), realPaste(kTwoModelsLarge), click("#btn-generate", "Generated"),
          click("#btn-clear", "Input cleared"),
          expect({{"status", "idle: Input cleared."}, {"input", ""}, {"inputMode", "text"}, {"tabs", kNoOutput}}),
          expectCallsSoon("ReleaseHeldSample", 1), click("#btn-generate", "Enter or load")}},
        {"typing into the preview replaces it by what was typed, and Backspace empties it",
         {limit(kLimit), realPaste(kTwoModelsLarge), key("x"), expect({{"input", "x"}, {"inputMode", "text"}}),
          expectCallsSoon("ReleaseHeldSample", 1), realPaste(kTwoModelsLarge), key("BackSpace"),
          expect({{"input", ""}, {"inputMode", "text"}}), expectCallsSoon("ReleaseHeldSample", 2)}},
        {"a reading error in a held sample fails Generate as with the text and shows the lines around it",
         {limit(kLimit), realPaste(kBrokenLarge), click("#btn-generate", "Invalid JSON"),
          expect({{"status", generateStatusOf(kBrokenLarge)}, {"tabs", kNoOutput},
                  {"input", heldExcerpt("pasted text", kBrokenLarge)}, {"selected", "1"}, {"inputMode", "preview"}}),
          expectFocus("json-input")}},
        {"a reading error in a held file fails Validate as with the text and shows the lines around it",
         {limit(kLimit), dialogAnswers("broken.json"), click("#btn-load", "Loaded"),
          click("#btn-validate", "Invalid JSON"),
          expect({{"status", generateStatusOf(kBrokenLarge)}, {"input", heldExcerpt("broken.json", kBrokenLarge)},
                  {"selected", "1"}})}},
        {"a file dropped on the window opens as Load File would",
         {limit(kLimit), drop("orders.json", "#code-output", "Loaded"),
          expect({{"status", "success: Loaded orders.json."}, {"input", kThreeModels}, {"inputMode", "text"}}),
          expectFocus("json-input"), drop("big.json", "#json-input", "Loaded big"),
          expect({{"status", "success: Loaded big.json."}, {"input", heldPreview("big.json", kTwoModelsLarge)},
                  {"inputMode", "preview"}}),
          click("#btn-generate", "Generated"), expectArguments("GenerateModels", R"([{"heldSample":1,"rootName":"Root"}])")}},
        {"a file the window takes from another program's drag opens as Load File would",
         {limit(kLimit), dropFromProgram("orders.json", "Loaded"),
          expect({{"status", "success: Loaded orders.json."}, {"input", kThreeModels}, {"inputMode", "text"}}),
          expectFocus("json-input"), expectArguments("OpenDroppedFile", "[1,{\"holdAbove\":" + kLimit + "}]"),
          dropFromProgram("big.json", "Loaded big"),
          expect({{"status", "success: Loaded big.json."}, {"input", heldPreview("big.json", kTwoModelsLarge)},
                  {"inputMode", "preview"}}),
          click("#btn-generate", "Generated"), expectArguments("GenerateModels", R"([{"heldSample":1,"rootName":"Root"}])")}},
        {"Load File of several files holds them together and generates one model from all of them",
         {dialogAnswers("orders.json|lines.json"), click("#btn-load", "Loaded"),
          expect({{"status", "success: Loaded 2 files."}, {"input", heldFilesPreview(kOrdersAndLines)},
                  {"inputMode", "preview"}}),
          expectArguments("OpenJSONFile", R"([{"holdAbove":262144,"multiple":true}])"), expectFocus("json-input"),
          click("#btn-generate", "Generated"), expect({{"status", "success: " + kFourGenerated}, {"count", "4 models"}}),
          expectArguments("GenerateModels", R"([{"heldSample":1,"rootName":"Root"}])"), expectCodeContains("class Line"),
          click("#btn-validate", "Valid JSON"), expect({{"status", "success: Valid JSON \u2014 4 models detected."}})}},
        {"a reading error in the second of several files names it and shows its lines around the error",
         {dialogAnswers("orders.json|missing-colon.json"), click("#btn-load", "Loaded"),
          click("#btn-generate", "Invalid JSON"),
          expect({{"status", "error: Invalid JSON (line 2, column 7): missing-colon.json: line 2, column 7: " +
                                 schema::Infer(kMissingColon, "Root").error().message()},
                  {"input", heldFilesExcerpt()}, {"selected", "1"}, {"tabs", kNoOutput}})}},
        {"files dropped together from another program open as several picked in Load File",
         {dropFromProgram("orders.json|lines.json", "Loaded"),
          expect({{"status", "success: Loaded 2 files."}, {"input", heldFilesPreview(kOrdersAndLines)}}),
          expectArguments("OpenDroppedFile", R"([1,{"holdAbove":262144}])"), click("#btn-generate", "Generated"),
          expect({{"status", "success: " + kFourGenerated}})}},
        {"files dropped together as Files are handed over once and held together",
         {drop("orders.json|lines.json", "#json-input", "Loaded"),
          expect({{"status", "success: Loaded 2 files."}, {"input", heldFilesPreview(kOrdersAndLines)},
                  {"inputMode", "preview"}}),
          expectCalls("HoldSamples", 1), click("#btn-generate", "Generated"),
          expect({{"status", "success: " + kFourGenerated}}),
          expectArguments("GenerateModels", R"([{"heldSample":1,"rootName":"Root"}])")}},
        {"files dropped together do not land over what was typed while they were handed over",
         {hold("HoldSamples"), drop("orders.json|lines.json", "#json-input", "Reading 2 files\u2026"), key("x"),
          releaseQuietly(1), expect({{"input", "x"}, {"inputMode", "text"}}), expectCallsSoon("ReleaseHeldSample", 1)}},
        {"files dropped together do not land after Clear",
         {hold("HoldSamples"), drop("orders.json|lines.json", "#json-input", "Reading 2 files\u2026"),
          click("#btn-clear", "Input cleared"), releaseQuietly(1),
          expect({{"input", ""}, {"inputMode", "text"}, {"status", "idle: Input cleared."}, {"busy", "free"}}),
          expectCallsSoon("ReleaseHeldSample", 1)}},
        // Output of the previous sample stays on show, dimmed and marked,
        // and Copy and Save wait for Generate, however the new sample came.
        {"typing marks the output as the previous sample's, and undoing the typing makes it current again",
         {paste(kOneModel), click("#btn-generate", "Generated"), expect(kCurrentOutput), key("x"),
          expect(kStaleOutput), key("Ctrl+z"), expect({{"input", kOneModel}, {"output", "current"}, {"copy", "on"}})}},
        {"Load File marks the output as the previous sample's until Generate",
         {paste(kOneModel), click("#btn-generate", "Generated"), dialogAnswers("orders.json"),
          click("#btn-load", "Loaded"), expect(kStaleOutput), click("#btn-generate", "Generated"),
          expect({{"output", "current"}, {"copy", "on"}, {"save", "on"}, {"count", "3 models"}})}},
        {"a file dropped from another program marks the output as the previous sample's",
         {paste(kOneModel), click("#btn-generate", "Generated"), dropFromProgram("orders.json", "Loaded"),
          expect(kStaleOutput)}},
        {"a paste marks the output as the previous sample's",
         {paste(kOneModel), click("#btn-generate", "Generated"), realPaste(" "), expect(kStaleOutput)}},
        {"a held sample's output is marked once another sample replaces it, and Clear leaves no output to mark",
         {limit(kLimit), realPaste(kTwoModelsLarge), click("#btn-generate", "Generated"),
          expect({{"output", "current"}, {"copy", "on"}}), key("x"),
          expect({{"output", "stale"}, {"copy", "off"}, {"save", "off"}, {"count", "2 models"}}),
          click("#btn-clear", "Input cleared"),
          expect({{"output", "current"}, {"copy", "off"}, {"save", "off"}, {"tabs", kNoOutput}})}},
        {"Load holds the three buttons disabled until the dialog answers",
         {dialogAnswers("orders.json"), hold("OpenJSONFile"), clickHeld("#btn-load"),
          expect({{"status", "idle: Ready."}, {"busy", "busy"}}), release("Loaded"), expect({{"busy", "free"}})}},
    };
    return all;
}

// "Generate with one model type" becomes GenerateWithOneModelType, so that
// one scenario can run alone: --gtest_filter='*/GenerateWithOneModelType'.
std::string testName(const std::string& scenario) {
    std::string name;
    // True at the start as well, so the first letter of the name becomes a capital.
    bool wordStart = true;
    for (char c : scenario) {
        if (c == '\'') continue;  // "tab's" stays one word
        // Plain ASCII ranges, because GoogleTest accepts just letters, digits and underscores in
        // such a name. Anything else, bytes of longer characters included, ends a word:
        // "Ctrl+Enter in the text area" becomes CtrlEnterInTheTextArea.
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            wordStart = true;
            continue;
        }
        // Raises a small letter at the start of a word and leaves digits, capitals and the rest of
        // the word as they are. An apostrophe does not end a word, so "tab's" gives Tabs and not
        // TabS.
        name.push_back(wordStart && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
        wordStart = false;
    }
    return name;
}

// The parameter is a pointer into the list of scenarios, so the steps are not copied for each
// test.
class PageScenarios : public ::testing::TestWithParam<const Scenario*> {};

TEST_P(PageScenarios, EndAsAPersonWouldExpect) {
    const Scenario& scenario = *GetParam();
    // Declared before the page and so destroyed after it: the files are there for as long as the
    // page may read or write them.
    app::testing::TempFolder folder;
    for (const auto& [name, content] : kFiles) folder.write(name, content);
    auto page = PageSession::open();
    // Has to be fatal, since the next line already uses the page.
    ASSERT_TRUE(page) << "the page did not start";
    ScenarioRun run(*page, folder);
    for (size_t i = 0; i < scenario.steps.size(); ++i) {
        // Adds the number of the step, counted from 1, to each failure reported while it runs. The
        // messages in run() name the difference but not the place in the row.
        SCOPED_TRACE("step " + std::to_string(i + 1));
        run.run(scenario.steps[i]);
        // A fatal failure has ended just the function it happened in. Going on would drive a page
        // that is not in the state the next steps expect and bury the first failure under others.
        if (::testing::Test::HasFatalFailure()) break;
    }
}

std::vector<const Scenario*> allScenarios() {
    std::vector<const Scenario*> all;
    // The loop variable must be a reference: with a copy, each pointer would refer to a variable
    // that is gone after its round.
    for (const Scenario& scenario : scenarios()) all.push_back(&scenario);
    return all;
}

// testName must give a different, non-empty name for each row, since GoogleTest refuses duplicates
// when it registers the tests.
INSTANTIATE_TEST_SUITE_P(Rows, PageScenarios, ::testing::ValuesIn(allScenarios()),
                         [](const auto& info) { return testName(info.param->name); });

}  // namespace
}  // namespace tarnwick::page::testing
