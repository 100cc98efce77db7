// A file that is not text (an image here) is refused by name however it
// comes in, and the text area keeps what it had: picked in Load File, dropped
// from another program (the window takes it), and dropped as the page's own
// File (as WebView2's engine hands drops over).
#include <gtest/gtest.h>

#include <string>

#include "app/temp_folder.h"
#include "page_session.h"
#include "schema/quote.h"
#include "shell/gtk/file_drop.h"

namespace tarnwick::page::testing {
namespace {

// A GIF's header: text up to the NUL byte at offset 7, as most binary
// formats have one near their start.
const std::string kImage("GIF89a\x01\0\x01\0\x80\0\0", 13);
const std::string kSample = R"({"kept": true})";

enum class Way { LoadFile, DropFromProgram, DropAsFile };

struct Case {
    const char* name;
    Way way;
    bool namedByPath;  // the program names the file by its path, the page by its name
};

TEST(NotText, AnImageIsRefusedByNameHoweverItComesIn) {
    const Case cases[] = {
        {"Load File", Way::LoadFile, true},
        {"dropped from another program", Way::DropFromProgram, true},
        {"dropped as a File", Way::DropAsFile, false},
    };
    app::testing::TempFolder folder;
    folder.write("photo.gif", kImage);
    const std::string path = folder.file("photo.gif");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = PageSession::open();
        ASSERT_TRUE(page);
        page->js("document.getElementById('json-input').value = " + jsString(kSample) + "; return 'set'");
        switch (c.way) {
        case Way::LoadFile:
            page->dialogs().answer = path;
            page->click("#btn-load");
            break;
        case Way::DropFromProgram:
            shell::gtk::announceDroppedFiles(page->driver().view(), page->driver().shell().droppedFiles(), {path});
            break;
        case Way::DropAsFile:
            page->js(R"(
                const bytes = Uint8Array.from(JSON.parse(image), (c) => c.charCodeAt(0));
                const transfer = new DataTransfer();
                transfer.items.add(new File([bytes], "photo.gif", { type: "image/gif" }));
                document.getElementById("code-output")
                  .dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
                return "dropped";)",
                     {{"image", schema::QuoteString(kImage)}});
            break;
        }
        ASSERT_TRUE(page->waitFor("document.getElementById('status-text').textContent.startsWith('Could not open')"))
            << page->view()["status"];
        ASSERT_TRUE(page->waitForEveryAnswer());
        EXPECT_EQ(page->view()["status"], "error: Could not open file: read " + (c.namedByPath ? path : "photo.gif") +
                                              ": not a text file (a NUL byte at offset 7)");
        EXPECT_EQ(page->view()["input"], kSample);
        EXPECT_EQ(page->view()["busy"], "free");
    }
}

}  // namespace
}  // namespace tarnwick::page::testing
