// Failures are values: every operation that can fail returns a Result holding
// either its value or an Error. Nothing is thrown across module boundaries,
// and a Result itself never throws: reading the value of an error, or the
// error of a value, is a programming error that stops the program with a
// message, in every build.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tarnwick {

// A reading failure with its position. Line and column count from 1; columns
// count bytes. Offset is the byte offset the position was computed from.
// Source names the sample the position is in when there are several (a file
// name); the position is then within that sample.
struct ParseError {
    ParseError() = default;
    ParseError(std::string message, int64_t line, int64_t column, int64_t offset, std::string source = {})
        : Message(std::move(message)), Line(line), Column(column), Offset(offset), Source(std::move(source)) {}

    std::string Message;
    int64_t Line = 0;
    int64_t Column = 0;
    int64_t Offset = 0;
    std::string Source;

    // "line %d, column %d: %s", or the message alone when Line is below 1;
    // with a Source, "<source>: " in front of either.
    std::string Error() const;
};

// What sort of failure an Error is. Callers branch on the kind, never on the
// text, which is for people.
enum class ErrorKind {
    Parse,      // the sample is not JSON that gives models: malformed (a ParseError), empty, or of the wrong root
    IO,         // the system could not do what was asked: a file, a folder, the clipboard, the display, the web view
    Cancelled,  // work that was asked to stop, or whose answer a newer call replaced
    Refused,    // a request that is not valid: its arguments, an option, a name, a sample no longer held
    Internal,   // a fault of the program itself: a broken bridge message, an exception out of an operation
};

// The kind's name as the page receives it: "parse", "io", "cancelled",
// "refused" or "internal".
const char* KindName(ErrorKind kind) noexcept;

// Any failure: a kind with a message, or a ParseError (kind Parse; parse()
// gives its position). Every Error says what went wrong: there is no empty
// one, and making one with an empty message stops the program as reading
// the wrong side of a Result does.
class Error {
public:
    Error() = delete;
    Error(ErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) { requireMessage(); }
    Error(ParseError parse) : kind_(ErrorKind::Parse), message_(parse.Message), parse_(std::move(parse)) {  // NOLINT
        requireMessage();
    }

    static Error io(std::string message) { return Error(ErrorKind::IO, std::move(message)); }
    static Error refused(std::string message) { return Error(ErrorKind::Refused, std::move(message)); }
    static Error internal(std::string message) { return Error(ErrorKind::Internal, std::move(message)); }
    // What work answers when its CancelFlag stopped it before it was done.
    static Error cancellation() { return Error(ErrorKind::Cancelled, "cancelled"); }

    ErrorKind kind() const { return kind_; }
    // The text shown to a user: the ParseError's text form, or the message.
    std::string text() const { return parse_ ? parse_->Error() : message_; }
    const std::string& message() const { return message_; }
    const ParseError* parse() const { return parse_ ? &*parse_ : nullptr; }
    bool cancelled() const { return kind_ == ErrorKind::Cancelled; }

private:
    void requireMessage() const;

    ErrorKind kind_;
    std::string message_;
    std::optional<ParseError> parse_;
};

// Stops the program with a message on standard error; for a Result read the
// wrong way, which no input can cause.
[[noreturn]] void resultMisused(const char* what) noexcept;

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT
    Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT
    Result(ParseError error) : v_(std::in_place_index<1>, Error(std::move(error))) {}  // NOLINT

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return *valuePointer(); }
    const T& value() const& { return *valuePointer(); }
    T&& value() && { return std::move(*valuePointer()); }
    T* operator->() { return valuePointer(); }
    const T* operator->() const { return valuePointer(); }
    const Error& error() const {
        const Error* error = std::get_if<1>(&v_);
        if (error == nullptr) [[unlikely]] resultMisused("the error of a Result that holds a value was read");
        return *error;
    }

private:
    T* valuePointer() {
        T* value = std::get_if<0>(&v_);
        if (value == nullptr) [[unlikely]] resultMisused("the value of a Result that holds an error was read");
        return value;
    }
    const T* valuePointer() const { return const_cast<Result*>(this)->valuePointer(); }

    std::variant<T, Error> v_;
};

// The answer of work that gives nothing back but may fail: `return {};` on
// success.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}  // NOLINT
    Result(ParseError error) : error_(Error(std::move(error))) {}  // NOLINT

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const {
        if (!error_) [[unlikely]] resultMisused("the error of a Result that succeeded was read");
        return *error_;
    }

private:
    std::optional<Error> error_;
};

}  // namespace tarnwick
