#include "schema/fold.h"

#include <utility>

#include "schema/identical.h"
#include "schema/names.h"
#include "schema/quote.h"
#include "schema/similar.h"
#include "unicode/unicode.h"

namespace tarnwick::schema {

namespace {

// How much is read between two looks at the cancel flag: rare enough to cost
// nothing per token, often enough to stop within milliseconds.
constexpr int64_t kCancelPollBytes = int64_t(4) << 20;

}  // namespace

bool isBlank(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        unicode::Rune r = unicode::decode(text, i);
        if (!unicode::isWhiteSpace(r.cp)) return false;
        i += r.length;
    }
    return true;
}

[[gnu::always_inline]] inline Target Folder::valueTarget(Frame* top) {
    if (top == nullptr) return root_;
    Frame& f = *top;
    if (f.isObject) return pending_;
    f.sawValue = true;
    if (f.mode == Mode::Skip) return Target{nullptr, false};
    return Target{&f.node->element, false};
}

void Folder::open(bool isObject) {
    Target t = valueTarget(stack_.empty() ? nullptr : &stack_.back());
    const Kind kind = isObject ? KindObject : KindArray;
    if (isObject && stack_.size() == 1) ++topLevelObjects_;
    Frame f{nullptr, tree_.nextStamp(), 0, Mode::Skip, isObject, false};
    if (t.slot != nullptr) {
        FoldNode* n = *t.slot;
        if (n == nullptr) {
            n = *t.slot = tree_.make(kind, t.nullableIfNew);
            f.mode = Mode::Build;
        } else if (n->kind == KindNull) {
            n->kind = kind;
            f.mode = Mode::Build;
        } else if (n->kind == kind || (n->kind == KindUnion && (n->kinds & unionBit(kind)) != 0)) {
            f.mode = isObject ? Mode::Merge : Mode::Build;
            // A new visit names its members from the first again.
            n->cursor = 0;
        } else if (n->kind == KindAny) {
            n->clash = FoldTree::kindsOf(n) | kindBit(kind);
        } else {
            tree_.clash(n, kind);
            // A union's new alternative starts empty: its first visit builds it.
            if (n->kind == KindUnion) f.mode = Mode::Build;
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

[[gnu::always_inline]] inline void Folder::close(bool isObject) {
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

// Runs once per member read: kept inside fold()'s loop (as close() is), since
// GCC does not inline a member function called from one place on its own.
// False when the object has the name already; the caller words the failure.
[[gnu::always_inline]] inline bool Folder::onName(Frame& f, std::string_view name) {
    if (f.mode == Mode::Skip) {
        if (!skipNames_[skipDepth_ - 1].emplace(name).second) return false;
        pending_ = Target{nullptr, false};
        return true;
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
        if (field.stamp == f.stamp) return false;
        field.stamp = f.stamp;
        if (field.required) ++f.requiredSeen;
        obj->cursor = static_cast<uint32_t>(idx) + 1;
        pending_ = Target{&field.node, false};
        return true;
    }
    const bool fresh = f.mode == Mode::Build;
    uint32_t added = addField(tree_, obj, name, f.stamp, /*required=*/fresh);
    if (fresh) ++f.requiredSeen;
    obj->cursor = added + 1;
    pending_ = Target{&obj->fields[added].node, /*nullableIfNew=*/!fresh};
    return true;
}

Result<void> Folder::fold(std::string_view input, Target into) {
    if (nextPoll_ != INT64_MAX) nextPoll_ -= reader_.inputOffset();
    input_ = input;
    reader_.reset(input);
    root_ = into;
    topLevelObjects_ = 0;
    stack_.clear();
    skipDepth_ = 0;
    pending_ = Target{nullptr, false};
    // One loop for each way of reading, so that neither carries the other.
    return reader_.indexed() ? readValue<true>() : readValue<false>();
}

template <bool indexed>
Result<void> Folder::readValue() {
    // The reader's cursor lives here, in registers, for the whole loop; the
    // reader gets it back before anything asks it for its offset.
    TokenReader::ReadCursor cursor = reader_.cursor();
    // So is the next poll's offset, which changes only when it is reached.
    int64_t nextPoll = nextPoll_;
    // And the innermost open container's frame (none at the top): the
    // stack's own pointers are reloaded only when it grows or shrinks.
    Frame* top = nullptr;
    for (;;) {
        if (static_cast<int64_t>(cursor.pos) >= nextPoll) [[unlikely]] {
            if (cancel_->cancelled()) return Error::cancellation();
            nextPoll = nextPoll_ = static_cast<int64_t>(cursor.pos) + kCancelPollBytes;
        }
        Token t = indexed ? reader_.nextIndexed(cursor) : reader_.nextExact(cursor);
        Kind scalar = KindAny;
        switch (t.kind) {
            case TokenKind::Name:
                if (!onName(*top, t.text)) [[unlikely]] {
                    reader_.keep(cursor);
                    return fail("duplicate JSON property " + GoQuote(t.text));
                }
                continue;
            case TokenKind::BeginObject:
                open(true);
                top = &stack_.back();
                continue;
            case TokenKind::BeginArray:
                open(false);
                top = &stack_.back();
                continue;
            case TokenKind::EndObject:
            case TokenKind::EndArray:
                close(t.kind == TokenKind::EndObject);
                top = stack_.empty() ? nullptr : &stack_.back();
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
                reader_.keep(cursor);
                return fail("EOF");
            case TokenKind::Error:
                reader_.keep(cursor);
                return wrapDecodeError(reader_.error(), input_, reader_.inputOffset());
        }
        if (t.kind != TokenKind::EndObject && t.kind != TokenKind::EndArray) {
            Target target = valueTarget(top);
            if (target.slot == nullptr) {
            } else if (detectDates_ && scalar == KindString) [[unlikely]] {
                mergeDated(target, t.text);
            } else {
                tree_.mergeScalar(target, scalar);
            }
            if (detectEnums_ && target.slot != nullptr && scalar == KindString && (*target.slot)->kind == KindString) {
                FoldTree::tallyString(*target.slot, t.text);
            }
        }
        if (top == nullptr) break;
    }
    // Exactly one value: anything but white space after it is refused.
    Token extra = indexed ? reader_.nextIndexed(cursor) : reader_.nextExact(cursor);
    reader_.keep(cursor);
    if (extra.kind == TokenKind::Error) return wrapDecodeError(reader_.error(), input_, reader_.inputOffset());
    if (extra.kind != TokenKind::End) return fail("unexpected content after the JSON value");
    return {};
}

std::optional<Error> validateRootKind(const FoldNode* root) {
    if (root->kind == KindObject) return std::nullopt;
    if (root->kind == KindArray) {
        if (root->element != nullptr && root->element->kind == KindObject) return std::nullopt;
        return Error(ErrorKind::Parse, "root JSON array must contain objects to generate models from");
    }
    return Error(ErrorKind::Parse, "root JSON value must be an object or an array of objects");
}

Result<Schema> finishModel(FoldNode* root, FoldTree& tree, std::string_view rootName, const InferOptions& options,
                           const CancelFlag* cancel) {
    Schema schema;
    schema.arena = std::make_shared<NodeArena>();
    schema.Root = exportTree(root, *schema.arena, tree, options.detectMaps, options.detectEnums);
    if (isCancelled(cancel)) return Error::cancellation();

    const std::string_view name = isBlank(rootName) ? std::string_view("Root") : rootName;
    typeNames table = reservedTypeNames();
    // A type named Map or Record would hide the generic map types of Kotlin
    // and TypeScript.
    if (options.detectMaps) reserveMapTypeNames(table);
    // An enum prints as a Literal alias in Python, which a type of that name
    // would hide.
    if (options.detectEnums) table.enter("Literal", nullptr);
    if (options.detectDates) reserveDateTypeNames(table);
    // Similar types merge before naming, so that a merged type is named once,
    // by the role most of its uses have.
    RoleNames roles;
    const bool similar = options.mergeSimilar && mergeSimilarTypes(schema.Root, name, *schema.arena, roles);
    if (isCancelled(cancel)) return Error::cancellation();
    if (!assignNames(schema.Root, name, table, similar ? &roles : nullptr, cancel)) return Error::cancellation();
    if ((options.mergeIdentical || options.mergeSimilar) && !similar) mergeIdenticalTypes(schema.Root);
    if (isCancelled(cancel)) return Error::cancellation();
    return schema;
}

}  // namespace tarnwick::schema
