// Files to open in the page, as if dropped on the window together, that may
// come before the page's script listens for them: the files of the command
// line at start-up, or those a second start hands over while the page
// (re)loads. Until the page has started they wait; then they go in the order
// given. Each backend says when its page has started and how files reach it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tarnwick::shell {

class PageFiles {
public:
    // Window thread only, like every call below. open hands one set of paths
    // (never empty) to the started page.
    using Open = std::function<void(std::vector<std::string> paths)>;
    explicit PageFiles(Open open) : open_(std::move(open)) {}

    // Opens the paths now if the page has started, else when it has. No
    // paths: nothing to open.
    void give(std::vector<std::string> paths);
    // The page's script has called the program, so it listens for files:
    // what waited opens, oldest first. Again before the page loads anew:
    // nothing more happens.
    void pageStarted();
    // A page is loading in place of the started one: files wait again until
    // its script has started.
    void pageLoading() { started_ = false; }

private:
    Open open_;
    bool started_ = false;
    std::vector<std::vector<std::string>> waiting_;
};

}  // namespace tarnwick::shell
