// Failures are values: every operation that can fail returns a Result holding
// either its value or an Error. Nothing is thrown across module boundaries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tarnwick {

// A reading failure with its position. Line and column count from 1; columns
// count bytes. Offset is the byte offset the position was computed from.
struct ParseError {
    std::string Message;
    int64_t Line = 0;
    int64_t Column = 0;
    int64_t Offset = 0;

    // "line %d, column %d: %s", or the message alone when Line is below 1.
    std::string Error() const;
};

// Any failure: a plain message, or a ParseError (callers tell them apart with
// parse()).
class Error {
public:
    Error() = default;
    explicit Error(std::string message) : message_(std::move(message)) {}
    Error(ParseError parse) : message_(parse.Message), parse_(std::move(parse)) {}  // NOLINT

    // The text shown to a user: the ParseError's text form, or the message.
    std::string text() const { return parse_ ? parse_->Error() : message_; }
    const std::string& message() const { return message_; }
    const ParseError* parse() const { return parse_ ? &*parse_ : nullptr; }

private:
    std::string message_;
    std::optional<ParseError> parse_;
};

template <typename T>
class Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT
    Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT
    Result(ParseError error) : v_(std::in_place_index<1>, Error(std::move(error))) {}  // NOLINT

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const Error& error() const { return std::get<1>(v_); }

private:
    std::variant<T, Error> v_;
};

}  // namespace tarnwick
