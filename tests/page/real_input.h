// A person's mouse and keyboard for the test window: real X events through
// the XTEST extension, so the web view receives them exactly as it would from
// a user (trusted events, default actions such as a line break on Enter, a
// user gesture for the clipboard). Coordinates are CSS pixels of the page.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace tarnwick::page::testing {

class RealInput {
public:
    // view: the web view whose page the coordinates refer to. Fails the
    // calling test (by returning false from available()) on a display
    // without XTEST.
    explicit RealInput(GtkWidget* view);

    bool available() const { return available_; }

    void moveTo(double x, double y);
    // Screen coordinates: for a window of another program.
    void moveToScreen(int x, int y);
    void press();
    void release();
    void click(double x, double y);
    // A key by its X keysym name ("Return", "Tab", "a"), optionally with Ctrl
    // and/or Shift held.
    void key(const std::string& keysymName, bool withCtrl = false, bool withShift = false);
    // Types printable ASCII text, with Shift where a character needs it.
    void type(const std::string& text);

private:
    void flush();
    void keyCode(unsigned keycode, bool down);

    GtkWidget* view_;
    bool available_ = false;
};

}  // namespace tarnwick::page::testing
