// Sits between the bridge and the real App's operations: counts the calls the
// page makes and keeps their arguments, and on a test's request holds a call
// back (to make it slow on purpose) or fails it (as a broken bridge would).
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app_interface/app_interface.h"

namespace tarnwick::page::testing {

class CallGate : public std::enable_shared_from_this<CallGate> {
public:
    // The same operations, each passing through this gate first.
    std::vector<shell::Operation> wrap(std::vector<shell::Operation> operations);

    int started(const std::string& name) const;
    int finished(const std::string& name) const;
    int finishedTotal() const;
    // How many calls of that name found their cancel flag set when they
    // reached the App (after any hold).
    int cancelled(const std::string& name) const;
    // What the App answered to each finished call of that name, in order of
    // finishing ("<kind> error: " and the text for a failed call).
    std::vector<std::string> answers(const std::string& name) const;
    // The JSON argument list of the latest call of that name ("" if none).
    std::string lastArguments(const std::string& name) const;

    // The next call of that name waits in its task until released. Answers
    // the hold's number: 1 for the first hold of the session, and so on.
    int holdNext(const std::string& name);
    // True while that held call (every held call when 0) has arrived and waits.
    bool holding(int hold = 0) const;
    // Lets that held call go on (every hold, arrived or not, when 0).
    void release(int hold = 0);
    // The next call of that name answers this error instead of calling the
    // App, so the page's promise is rejected with its text and kind.
    void failNext(const std::string& name, Error error);

private:
    Result<std::string> pass(const shell::Operation& operation, std::string_view arguments, const CancelFlag& cancel);

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, int> started_;
    std::map<std::string, int> finished_;
    std::map<std::string, int> cancelled_;
    std::map<std::string, std::vector<std::string>> answers_;
    std::map<std::string, std::string> lastArguments_;
    std::string holdName_;  // the operation whose next call takes hold number nextHold_
    int nextHold_ = 0;
    std::map<int, bool> waiting_;  // arrived holds: number -> still waiting
    std::map<std::string, Error> failures_;
};

}  // namespace tarnwick::page::testing
