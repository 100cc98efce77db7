// Reading a whole sample into a DecodedDocument. Open arrays and objects are
// kept on an explicit stack rather than the call stack, so nesting is bounded
// by memory alone.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "schema/jsonvalue.h"

namespace tarnwick::schema {

namespace {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using NameIndex = std::unordered_set<std::string, NameHash, std::equal_to<>>;

// Below this many members a linear look through the names is cheaper than
// keeping a hash set.
constexpr size_t kIndexedFrom = 16;

struct OpenContainer {
    uint32_t index;
    bool object;
    std::unique_ptr<NameIndex> names;  // built once the object is large
};

class Decoder {
public:
    explicit Decoder(std::string_view input) : input_(input), reader_(input) {}

    Result<DecodedDocument> run() {
        if (!value()) return error_;
        while (!open_.empty()) {
            if (reader_.more()) {
                if (!(open_.back().object ? member() : value())) return error_;
                continue;
            }
            // The reader only gives the closer that matches, or fails.
            const Token closer = reader_.next();
            if (closer.kind == TokenKind::Error || closer.kind == TokenKind::End) return fail(reader_.error());
            open_.pop_back();
        }
        const Token extra = reader_.next();
        if (extra.kind == TokenKind::End) return std::move(doc_);
        if (extra.kind == TokenKind::Error) return fail(reader_.error());
        return fail("unexpected content after the JSON value");
    }

private:
    ParseError fail(const ReaderError& err) {
        error_ = wrapDecodeError(err, input_, reader_.inputOffset());
        return error_;
    }
    ParseError fail(std::string message) { return fail(ReaderError{std::move(message), -1}); }

    bool value() {
        const Token token = reader_.next();
        if (token.kind == TokenKind::Error || token.kind == TokenKind::End) {
            fail(reader_.error());
            return false;
        }
        return tokenValue(token);
    }

    // The value a token begins. An array or object is only opened here; its
    // contents are read by run()'s loop.
    bool tokenValue(const Token& token) {
        switch (token.kind) {
        case TokenKind::Null: add(DecodedValue::Null); return true;
        case TokenKind::True: add(DecodedValue::Bool).boolean = true; return true;
        case TokenKind::False: add(DecodedValue::Bool); return true;
        case TokenKind::Number: add(DecodedValue::Number).text = token.text; return true;
        case TokenKind::String: add(DecodedValue::String).text = token.text; return true;
        case TokenKind::BeginArray:
        case TokenKind::BeginObject: {
            const bool object = token.kind == TokenKind::BeginObject;
            add(object ? DecodedValue::Object : DecodedValue::Array);
            open_.push_back({static_cast<uint32_t>(doc_.values.size() - 1), object, nullptr});
            return true;
        }
        default: return unexpected(token);
        }
    }

    // Where the reader itself refuses anything but a value or a name, so
    // this only guards against a reader that does not.
    bool unexpected(const Token& token) {
        if (token.kind == TokenKind::EndArray) {
            fail("unexpected delimiter ']'");
        } else if (token.kind == TokenKind::EndObject) {
            fail("unexpected delimiter '}'");
        } else {
            fail("unexpected token " + std::string(token.text));
        }
        return false;
    }

    // One member of the innermost open object: its name, then its value.
    bool member() {
        const Token name = reader_.next();
        if (name.kind == TokenKind::Error || name.kind == TokenKind::End) {
            fail(reader_.error());
            return false;
        }
        if (name.kind != TokenKind::Name) return unexpected(name);
        OpenContainer& object = open_.back();
        std::vector<std::string>& keys = doc_.values[object.index].keys;
        // Checked before the value is read, so the error points at the name.
        if (hasName(object, keys, name.text)) {
            fail("duplicate JSON property " + GoQuote(name.text));
            return false;
        }
        keys.emplace_back(name.text);
        if (object.names) {
            object.names->emplace(name.text);
        } else if (keys.size() == kIndexedFrom) {
            object.names = std::make_unique<NameIndex>(keys.begin(), keys.end());
        }
        return value();
    }

    static bool hasName(const OpenContainer& object, const std::vector<std::string>& keys, std::string_view name) {
        if (object.names) return object.names->find(name) != object.names->end();
        for (const std::string& key : keys) {
            if (key == name) return true;
        }
        return false;
    }

    // Appends a value and makes it the next item of the innermost open
    // container.
    DecodedValue& add(DecodedValue::Type type) {
        const auto index = static_cast<uint32_t>(doc_.values.size());
        if (!open_.empty()) doc_.values[open_.back().index].items.push_back(index);
        DecodedValue& added = doc_.values.emplace_back();
        added.type = type;
        return added;
    }

    std::string_view input_;
    TokenReader reader_;
    DecodedDocument doc_;
    std::vector<OpenContainer> open_;
    ParseError error_;
};

}  // namespace

Result<DecodedDocument> decodeJSON(std::string_view input) { return Decoder(input).run(); }

}  // namespace tarnwick::schema
