#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "schema/identical.h"
#include "schema/jsonvalue.h"
#include "schema/merge.h"
#include "schema/model.h"
#include "schema/names.h"
#include "schema/quote.h"
#include "schema/string_format.h"
#include "unicode/unicode.h"

namespace tarnwick::schema {

namespace {

bool isBlank(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        unicode::Rune r = unicode::decode(text, i);
        if (!unicode::isWhiteSpace(r.cp)) return false;
        i += r.length;
    }
    return true;
}

// How an open container takes its contents.
enum class Mode : uint8_t {
    Build,  // the container is new at this position: members are plain
    Merge,  // merged into an object seen before: new members are nullable
    Skip,   // the position already clashed: only read, keep nothing
};

struct Frame {
    FoldNode* node;
    uint64_t stamp;
    uint32_t requiredSeen;
    Mode mode;
    bool isObject;
    bool sawValue;
};

// How much is read between two looks at the cancel flag: rare enough to cost
// nothing per token, often enough to stop within milliseconds.
constexpr int64_t kCancelPollBytes = int64_t(4) << 20;

// Reads the sample once and folds every value into the model as it goes.
class Folder {
public:
    Folder(std::string_view input, const InferOptions& options, const CancelFlag* cancel)
        : input_(input), reader_(input, /*decodeStrings=*/false), emptyArraysUnknown_(options.emptyArraysUnknown),
          detectDates_(options.detectDates), cancel_(cancel), nextPoll_(cancel != nullptr ? 0 : INT64_MAX) {}

    // The root of the folded tree, or the reading error.
    Result<FoldNode*> run();
    FoldTree& tree() { return tree_; }

private:
    Target valueTarget();
    void open(bool isObject);
    void close(bool isObject);
    std::optional<ParseError> onName(std::string_view name);
    // Out of the reading loop, which stays as small as without dates.
    [[gnu::noinline]] void mergeDated(Target target, std::string_view raw) {
        // The raw text: one with an escape is simply no date.
        tree_.mergeString(target, FormatOf(raw));
    }
    ParseError fail(std::string message) {
        return wrapDecodeError(ReaderError{std::move(message), -1}, input_, reader_.inputOffset());
    }

    std::string_view input_;
    TokenReader reader_;
    bool emptyArraysUnknown_;
    bool detectDates_;
    const CancelFlag* cancel_;
    int64_t nextPoll_;
    FoldTree tree_;
    FoldNode* root_ = nullptr;
    std::vector<Frame> stack_;
    Target pending_{nullptr, false};
    // Member names of the objects being skipped, one set per skipped level,
    // kept only to refuse duplicates.
    std::vector<std::unordered_set<std::string>> skipNames_;
    size_t skipDepth_ = 0;
};

Target Folder::valueTarget() {
    if (stack_.empty()) return Target{&root_, false};
    Frame& f = stack_.back();
    if (f.isObject) return pending_;
    f.sawValue = true;
    if (f.mode == Mode::Skip) return Target{nullptr, false};
    return Target{&f.node->element, false};
}

void Folder::open(bool isObject) {
    Target t = valueTarget();
    const Kind kind = isObject ? KindObject : KindArray;
    Frame f{nullptr, tree_.nextStamp(), 0, Mode::Skip, isObject, false};
    if (t.slot != nullptr) {
        FoldNode* n = *t.slot;
        if (n == nullptr) {
            n = *t.slot = tree_.make(kind, t.nullableIfNew);
            f.mode = Mode::Build;
        } else if (n->kind == KindNull) {
            n->kind = kind;
            f.mode = Mode::Build;
        } else if (n->kind == kind) {
            f.mode = isObject ? Mode::Merge : Mode::Build;
            // A new visit names its members from the first again.
            n->cursor = 0;
        } else if (n->kind == KindAny) {
            n->clash = FoldTree::kindsOf(n) | kindBit(kind);
        } else {
            FoldTree::becomeAny(n, kindBit(kind));
        }
        f.node = n;
    }
    if (isObject && f.mode == Mode::Skip) {
        if (skipNames_.size() <= skipDepth_) skipNames_.emplace_back();
        auto& names = skipNames_[skipDepth_++];
        // A huge set would make every later clear() pay for its buckets.
        if (names.bucket_count() > 1024) names = {};
        names.clear();
    }
    stack_.push_back(f);
}

void Folder::close(bool isObject) {
    Frame f = stack_.back();
    stack_.pop_back();
    if (isObject) {
        if (f.mode == Mode::Merge) markMissingNullable(f.node, f.stamp, f.requiredSeen);
        if (f.mode == Mode::Skip) --skipDepth_;
    } else if (f.mode != Mode::Skip && !f.sawValue && !emptyArraysUnknown_) {
        // An empty array contributes an element of undetermined kind. When
        // empty arrays carry no evidence, the element stays absent until a
        // value arrives; one still absent at the end is exported as any.
        // An element that clashed already keeps what it stood for.
        FoldNode* element = f.node->element;
        if (element != nullptr && element->kind == KindAny) {
            element->clash = FoldTree::kindsOf(element) | kindBit(KindAny);
        } else {
            tree_.mergeScalar(Target{&f.node->element, false}, KindAny);
        }
    }
}

std::optional<ParseError> Folder::onName(std::string_view name) {
    Frame& f = stack_.back();
    if (f.mode == Mode::Skip) {
        if (!skipNames_[skipDepth_ - 1].emplace(name).second) {
            return fail("duplicate JSON property " + GoQuote(name));
        }
        pending_ = Target{nullptr, false};
        return std::nullopt;
    }
    FoldNode* obj = f.node;
    int64_t idx = -1;
    const size_t at = obj->cursor;
    if (at < obj->fields.size() && sameName(obj->fields[at].name, name)) {
        idx = int64_t(at);
    } else if (at + 1 < obj->fields.size() && sameName(obj->fields[at + 1].name, name)) {
        // The usual miss: this visit lacks one optional member.
        idx = int64_t(at + 1);
    } else {
        idx = findField(obj, name);
    }
    if (idx >= 0) {
        FoldField& field = obj->fields[static_cast<size_t>(idx)];
        if (field.stamp == f.stamp) return fail("duplicate JSON property " + GoQuote(name));
        field.stamp = f.stamp;
        if (field.required) ++f.requiredSeen;
        obj->cursor = static_cast<uint32_t>(idx) + 1;
        pending_ = Target{&field.node, false};
        return std::nullopt;
    }
    const bool fresh = f.mode == Mode::Build;
    uint32_t added = addField(tree_, obj, name, f.stamp, /*required=*/fresh);
    if (fresh) ++f.requiredSeen;
    obj->cursor = added + 1;
    pending_ = Target{&obj->fields[added].node, /*nullableIfNew=*/!fresh};
    return std::nullopt;
}

Result<FoldNode*> Folder::run() {
    for (;;) {
        if (reader_.inputOffset() >= nextPoll_) [[unlikely]] {
            if (cancel_->cancelled()) return Error::cancellation();
            nextPoll_ = reader_.inputOffset() + kCancelPollBytes;
        }
        Token t = reader_.next();
        Kind scalar = KindAny;
        switch (t.kind) {
            case TokenKind::Name:
                if (auto err = onName(t.text)) return *err;
                continue;
            case TokenKind::BeginObject:
                open(true);
                continue;
            case TokenKind::BeginArray:
                open(false);
                continue;
            case TokenKind::EndObject:
            case TokenKind::EndArray:
                close(t.kind == TokenKind::EndObject);
                break;
            case TokenKind::Null:
                scalar = KindNull;
                break;
            case TokenKind::True:
            case TokenKind::False:
                scalar = KindBool;
                break;
            case TokenKind::Number:
                scalar = t.numberIsFloat ? KindFloat : KindInteger;
                break;
            case TokenKind::String:
                scalar = KindString;
                break;
            case TokenKind::End:
                return fail("EOF");
            case TokenKind::Error:
                return wrapDecodeError(reader_.error(), input_, reader_.inputOffset());
        }
        if (t.kind != TokenKind::EndObject && t.kind != TokenKind::EndArray) {
            Target target = valueTarget();
            if (target.slot == nullptr) {
            } else if (detectDates_ && scalar == KindString) [[unlikely]] {
                mergeDated(target, t.text);
            } else {
                tree_.mergeScalar(target, scalar);
            }
        }
        if (stack_.empty()) break;
    }
    // Exactly one value: anything but white space after it is refused.
    Token extra = reader_.next();
    if (extra.kind == TokenKind::Error) return wrapDecodeError(reader_.error(), input_, reader_.inputOffset());
    if (extra.kind != TokenKind::End) return fail("unexpected content after the JSON value");
    return root_;
}

std::optional<Error> validateRootKind(const FoldNode* root) {
    if (root->kind == KindObject) return std::nullopt;
    if (root->kind == KindArray) {
        if (root->element != nullptr && root->element->kind == KindObject) return std::nullopt;
        return Error("root JSON array must contain objects to generate models from");
    }
    return Error("root JSON value must be an object or an array of objects");
}

}  // namespace

Result<Schema> Infer(std::string_view sample, std::string_view rootName, const InferOptions& options,
                     const CancelFlag* cancel) {
    if (isBlank(sample)) return Error("JSON input is empty");

    Folder folder(sample, options, cancel);
    Result<FoldNode*> folded = folder.run();
    if (!folded) return folded.error();
    if (isCancelled(cancel)) return Error::cancellation();
    if (auto err = validateRootKind(folded.value())) return *err;

    Schema schema;
    schema.arena = std::make_shared<NodeArena>();
    schema.Root = exportTree(folded.value(), *schema.arena, folder.tree(), options.detectMaps);

    const std::string_view name = isBlank(rootName) ? std::string_view("Root") : rootName;
    typeNames table = reservedTypeNames();
    // A type named Map or Record would hide the generic map types of Kotlin
    // and TypeScript.
    if (options.detectMaps) reserveMapTypeNames(table);
    if (options.detectDates) reserveDateTypeNames(table);
    assignNames(schema.Root, name, table);
    if (options.mergeIdentical) mergeIdenticalTypes(schema.Root);
    return schema;
}

}  // namespace tarnwick::schema
