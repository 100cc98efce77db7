// Text from Windows tools in the real window. A file that starts with a
// UTF-8 byte order mark reads without it however it comes in (Load File, a
// drop on the page, a drop the window takes from another program; shown or
// held), so its errors count from the character after the mark. Text pasted
// with the mark fails on it, and the status line says so; any other
// offending character that is not ASCII is shown as itself, with its column
// counted in characters, after the reader's message.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "app/temp_folder.h"
#include "clipboard.h"
#include "page_session.h"
#include "shell/gtk/file_drop.h"

namespace tarnwick::page::testing {
namespace {

// The UTF-8 form of U+FEFF: three bytes, but a single character.
const std::string kMark = "\xEF\xBB\xBF";
// The closing brace after the comma is the eighth character, which gives column 8 in the status
// below. If the mark were still in front, the brace would stand further right.
const std::string kBroken = R"({"a":1,})";
const char* const kBrokenStatus =
    "error: Invalid JSON (line 1, column 8): line 1, column 8: invalid character '}' looking for beginning of object "
    "key string";

std::string status(PageSession& page) { return page.view()["status"]; }

// Looks at the element's own text, which lacks the "error: " that status() puts before a failure;
// prefixes are therefore given without it.
bool waitForStatus(PageSession& page, const std::string& prefix) {
    return page.waitFor("document.getElementById('status-text').textContent.startsWith(" + jsString(prefix) + ")");
}

// Builds the drop inside the page from the bytes alone, with no file on disk. The event bubbles,
// so a handler on an ancestor of the output element receives it too.
void dropOnPage(PageSession& page, const std::string& name, const std::string& bytes) {
    page.js(R"(
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], name, { type: "application/json" }));
        document.getElementById("code-output").dispatchEvent(
            new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
        return "";)",
            {{"bytes", bytes}, {"name", name}});
}

enum class Way { Load, PageDrop, ProgramDrop };

// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct FileRow {
    const char* name;
    Way way;
    bool held;
};

class MarkedFile : public ::testing::TestWithParam<FileRow> {};

TEST_P(MarkedFile, ReadsWithoutTheMarkAndCountsFromAfterIt) {
    const FileRow& row = GetParam();
    // Declared before the page and so destroyed after it: the folder outlasts the page that reads
    // from it.
    app::testing::TempFolder folder;
    folder.write("marked.json", kMark + kBroken);
    auto page = PageSession::open();
    ASSERT_TRUE(page) << "the page did not start";
    // Lowers the page's limit for large samples to 4 bytes, so that the short text counts as large
    // and is held as a preview. It has to be set before the file comes in.
    if (row.held) page->js("window.tarnwickLargeSampleBytes = 4; return ''");
    switch (row.way) {
    case Way::Load:
        // The answer must be in place before the click that asks for a file.
        page->dialogs().answer = folder.file("marked.json");
        page->click("#btn-load");
        break;
    case Way::PageDrop: dropOnPage(*page, "marked.json", kMark + kBroken); break;
    case Way::ProgramDrop:
        shell::gtk::announceDroppedFiles(page->driver().view(), page->driver().shell().droppedFiles(),
                                         {folder.file("marked.json")});
        break;
    }
    ASSERT_TRUE(waitForStatus(*page, "Loaded")) << status(*page);
    EXPECT_EQ(page->view()["inputMode"], row.held ? "preview" : "text");
    // A held text is not compared here; that its mark is gone shows in the column number at the
    // end.
    if (!row.held) {
        EXPECT_EQ(page->view()["input"], kBroken);
    }
    page->click("#btn-validate");
    // The status still starts with "Loaded" until validation answers, so this wait cannot be met
    // by the earlier message.
    ASSERT_TRUE(waitForStatus(*page, "Invalid JSON"));
    EXPECT_EQ(status(*page), kBrokenStatus);
}

INSTANTIATE_TEST_SUITE_P(Rows, MarkedFile,
                         ::testing::Values(FileRow{"LoadFile", Way::Load, false},
                                           FileRow{"LoadFileHeld", Way::Load, true},
                                           FileRow{"DropOnThePage", Way::PageDrop, false},
                                           FileRow{"DropOnThePageHeld", Way::PageDrop, true},
                                           FileRow{"DropFromAnotherProgram", Way::ProgramDrop, false},
                                           FileRow{"DropFromAnotherProgramHeld", Way::ProgramDrop, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PastedRow {
    const char* name;
    std::string pasted;
    std::string note;  // what the status adds to the reader's message
    bool held = false;
};

class PastedCharacter : public ::testing::TestWithParam<PastedRow> {};

TEST_P(PastedCharacter, StatusNamesTheOffendingCharacter) {
    const PastedRow& row = GetParam();
    auto page = PageSession::open();
    ASSERT_TRUE(page) << "the page did not start";
    // The held row pastes 23 bytes, 3 of them the mark, which is well over this limit of 8.
    if (row.held) page->js("window.tarnwickLargeSampleBytes = 8; return ''");
    writeClipboard(GTK_WIDGET(page->driver().view()), row.pasted);
    ASSERT_TRUE(page->focus("#json-input"));
    page->input().key("v", /*withCtrl=*/true);
    // Pasting finishes some time after the key press. Waiting for both the text and the enabled
    // button keeps the click on Validate from coming too early.
    ASSERT_TRUE(page->waitFor("document.getElementById('json-input').value !== '' && "
                              "!document.getElementById('btn-generate').disabled"));
    EXPECT_EQ(page->view()["inputMode"], row.held ? "preview" : "text");
    page->click("#btn-validate");
    ASSERT_TRUE(waitForStatus(*page, "Invalid JSON"));
    // Line, column and message come from validating the same text directly, so the test fixes only
    // what the page adds, not the reader's wording.
    const app::ValidationResult reader = app::NewApp().ValidateJSON(row.pasted);
    EXPECT_EQ(status(*page), "error: Invalid JSON (line " + std::to_string(reader.Line) + ", column " +
                                 std::to_string(reader.Column) + "): " + reader.Error + row.note);
}

const std::string kMarkNote = " \u2014 the text starts with a byte order mark (U+FEFF), which JSON does not allow";

// Columns count characters, not bytes or UTF-16 units. The second emoji is the 7th character of
// its text, though it starts at byte 10 and at UTF-16 unit 8; the curly quote is the 11th, after
// two letters of two bytes each. In the last row the offending character is an ASCII brace, so the
// note is empty.
INSTANTIATE_TEST_SUITE_P(
    Rows, PastedCharacter,
    ::testing::Values(
        PastedRow{"AByteOrderMark", kMark + "{}", kMarkNote},
        PastedRow{"AByteOrderMarkHeld", kMark + R"([{"a": 1}, {"b": 2}])", kMarkNote, true},
        PastedRow{"ALetter", "{\"a\": \u00e9}", " \u2014 the character there is \u201c\u00e9\u201d (U+00E9), column 7 in characters"},
        PastedRow{"ANoBreakSpaceOnLineTwo", "[1,\n  {\"b\":\u00a01}]",
                  " \u2014 the character there is a no-break space (U+00A0), column 8 in characters"},
        PastedRow{"ACurlyQuoteAfterLetters", "{\"\u00e9\u00e9\": 1, \u201dx\u201d: 2}",
                  " \u2014 the character there is \u201c\u201d\u201d (U+201D), column 11 in characters"},
        PastedRow{"AnEmojiAfterAnEmoji", "[\"\U0001F600\", \U0001F600]",
                  " \u2014 the character there is \u201c\U0001F600\u201d (U+1F600), column 7 in characters"},
        PastedRow{"AnAsciiCharacterAddsNothing", "{\"\u00e9\":1,}", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick::page::testing
