// Reading a whole sample into a DecodedDocument. Open arrays and objects are
// kept on an explicit stack rather than the call stack, so nesting is bounded
// by memory alone.
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "schema/jsonvalue.h"
#include "schema/quote.h"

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

// The items and names of an open container sit at the top of the decoder's
// shared stacks until it closes, and are then moved into it at their final
// size: one allocation per list instead of one per doubling.
struct OpenContainer {
    uint32_t index;
    bool object;
    size_t firstItem;
    size_t firstName;
    std::unique_ptr<NameIndex> names;  // built once the object is large
};

class Decoder {
public:
    explicit Decoder(std::string_view input) : input_(input), reader_(input) {}

    Result<DecodedDocument> run() {
        doc_.values.reserve(countValues(input_));
        if (!value()) return error_;
        while (!open_.empty()) {
            if (reader_.more()) {
                if (!(open_.back().object ? member() : value())) return error_;
                continue;
            }
            // The reader only gives the closer that matches, or fails.
            const Token closer = reader_.next();
            if (closer.kind == TokenKind::Error || closer.kind == TokenKind::End) return fail(reader_.error());
            closeInnermost();
        }
        const Token extra = reader_.next();
        if (extra.kind == TokenKind::End) return std::move(doc_);
        if (extra.kind == TokenKind::Error) return fail(reader_.error());
        return fail("unexpected content after the JSON value");
    }

private:
    // The number of values a quick first reading finds (up to its first
    // failure, if any). Growing the document by doubling instead would copy
    // it over and over into fresh memory, which costs far more than reading
    // the input twice.
    static size_t countValues(std::string_view input) {
        TokenReader counter(input, /*decodeStrings=*/false);
        size_t count = 0;
        for (;;) {
            switch (counter.next().kind) {
            case TokenKind::End:
            case TokenKind::Error: return count;
            case TokenKind::Name:
            case TokenKind::EndArray:
            case TokenKind::EndObject: break;
            default: ++count; break;
            }
        }
    }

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
        case TokenKind::String: add(DecodedValue::String).text = reader_.takeText(token); return true;
        case TokenKind::BeginArray:
        case TokenKind::BeginObject: {
            const bool object = token.kind == TokenKind::BeginObject;
            add(object ? DecodedValue::Object : DecodedValue::Array);
            open_.push_back({static_cast<uint32_t>(doc_.values.size() - 1), object, items_.size(), names_.size(), nullptr});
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
        // Checked before the value is read, so the error points at the name.
        if (hasName(object, name.text)) {
            fail("duplicate JSON property " + GoQuote(name.text));
            return false;
        }
        names_.emplace_back(name.text);
        if (object.names) {
            object.names->emplace(name.text);
        } else if (names_.size() - object.firstName == kIndexedFrom) {
            object.names = std::make_unique<NameIndex>(names_.begin() + static_cast<ptrdiff_t>(object.firstName), names_.end());
        }
        return value();
    }

    bool hasName(const OpenContainer& object, std::string_view name) const {
        if (object.names) return object.names->find(name) != object.names->end();
        for (size_t i = object.firstName; i < names_.size(); ++i) {
            if (names_[i] == name) return true;
        }
        return false;
    }

    void closeInnermost() {
        const OpenContainer& closed = open_.back();
        DecodedValue& value = doc_.values[closed.index];
        const auto firstItem = items_.begin() + static_cast<ptrdiff_t>(closed.firstItem);
        value.items.assign(firstItem, items_.end());
        items_.erase(firstItem, items_.end());
        if (closed.object) {
            const auto firstName = names_.begin() + static_cast<ptrdiff_t>(closed.firstName);
            value.keys.assign(std::make_move_iterator(firstName), std::make_move_iterator(names_.end()));
            names_.erase(firstName, names_.end());
        }
        open_.pop_back();
    }

    // Appends a value and makes it the next item of the innermost open
    // container.
    DecodedValue& add(DecodedValue::Type type) {
        const auto index = static_cast<uint32_t>(doc_.values.size());
        if (!open_.empty()) items_.push_back(index);
        DecodedValue& added = doc_.values.emplace_back();
        added.type = type;
        return added;
    }

    std::string_view input_;
    TokenReader reader_;
    DecodedDocument doc_;
    std::vector<OpenContainer> open_;
    std::vector<uint32_t> items_;
    std::vector<std::string> names_;
    ParseError error_;
};

}  // namespace

Result<DecodedDocument> decodeJSON(std::string_view input) { return Decoder(input).run(); }

}  // namespace tarnwick::schema
