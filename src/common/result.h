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

// Any failure: a plain message, a ParseError (callers tell them apart with
// parse()), or the answer of work that was asked to stop (cancelled()).
class Error {
public:
    Error() = default;
    explicit Error(std::string message) : message_(std::move(message)) {}
    Error(ParseError parse) : message_(parse.Message), parse_(std::move(parse)) {}  // NOLINT

    // What work answers when its CancelFlag stopped it before it was done.
    static Error cancellation() {
        Error error("cancelled");
        error.cancelled_ = true;
        return error;
    }

    // The text shown to a user: the ParseError's text form, or the message.
    std::string text() const { return parse_ ? parse_->Error() : message_; }
    const std::string& message() const { return message_; }
    const ParseError* parse() const { return parse_ ? &*parse_ : nullptr; }
    bool cancelled() const { return cancelled_; }

private:
    std::string message_;
    std::optional<ParseError> parse_;
    bool cancelled_ = false;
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

}  // namespace tarnwick
