#include "schema/fold.h"

#include <algorithm>
#include <cstring>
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
    return elementTarget(f);
}

[[gnu::always_inline]] inline Target Folder::elementTarget(const Frame& array) {
    return array.mode == Mode::Skip ? Target{nullptr, false} : Target{&array.node->element, false};
}

[[gnu::always_inline]] inline bool Folder::cancelledAt(size_t offset) {
    if (cancel_->cancelled()) return true;
    nextPoll_ = static_cast<int64_t>(offset) + kCancelPollBytes;
    return false;
}

// The usual container: one of the kind its position held before, with room
// for its frame. The rest goes to openAny(), so that this path saves no
// registers and calls nothing.
Folder::Frame* Folder::open(Target t, bool isObject) {
    const Kind kind = isObject ? KindObject : KindArray;
    FoldNode* const n = t.slot != nullptr ? *t.slot : nullptr;
    if (n == nullptr || n->kind != kind || depth_ == frameRoom_) [[unlikely]] return openAny(t, isObject);
    topLevelObjects_ += isObject && depth_ == 1;
    Frame& f = frames_[depth_++];
    f = Frame{n, n->fields.data(), n->fields.data() + n->fields.size(), tree_.nextStamp(), 0,
              isObject ? Mode::Merge : Mode::Build, isObject, false, false};
    return &f;
}

Folder::Frame* Folder::openAny(Target t, bool isObject) {
    const Kind kind = isObject ? KindObject : KindArray;
    if (isObject && depth_ == 1) ++topLevelObjects_;
    Frame f{nullptr, nullptr, nullptr, tree_.nextStamp(), 0, Mode::Skip, isObject, false, false};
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
        } else if (n->kind == KindAny) {
            n->clash = FoldTree::kindsOf(n) | kindBit(kind);
        } else {
            tree_.clash(n, kind);
            // A union's new alternative starts empty: its first visit builds it.
            if (n->kind == KindUnion) f.mode = Mode::Build;
        }
        f.node = n;
        // A new visit looks for its members from the first again.
        f.nextField = n->fields.data();
        f.fieldsEnd = n->fields.data() + n->fields.size();
    }
    if (isObject && f.mode == Mode::Skip) {
        if (skipNames_.size() <= skipDepth_) skipNames_.emplace_back();
        auto& names = skipNames_[skipDepth_++];
        // A huge set would make every later clear() pay for its buckets.
        if (names.bucket_count() > 1024) names = {};
        names.clear();
    }
    // The frames only grow, by doubling: a frame's address stays valid
    // until the next open.
    if (depth_ == frameRoom_) {
        frameRoom_ = std::max<size_t>(16, frameRoom_ * 2);
        frames_.resize(frameRoom_);
    }
    Frame& placed = frames_[depth_++];
    placed = f;
    return &placed;
}

[[gnu::always_inline]] inline void Folder::close(bool isObject) {
    const Frame& f = frames_[--depth_];
    if (isObject) {
        // Members it lacked become nullable: only members every visit had
        // so far can, so a visit that had them all changes nothing.
        if (f.mode == Mode::Merge && f.requiredSeen != f.node->required.size()) {
            markMissingNullable(f.node, f.stamp, f.requiredSeen);
        }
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

// Runs once per member read: kept inside the reading loops (as close() is),
// since GCC does not inline a member function called from one place on its
// own. Only the usual member is looked at here: the one after the member
// found last. A skipped object's frame has no members to look at.
[[gnu::always_inline]] inline bool Folder::onName(Frame& f, std::string_view name, bool loadable, Target& into) {
    FoldField* const here = f.nextField;
    if (here < f.fieldsEnd && isNamed(*here, name, loadable)) [[likely]] return found(f, *here, into);
    return onOtherName(f, name, loadable, into);
}

[[gnu::always_inline]] inline bool Folder::found(Frame& f, FoldField& field, Target& into) {
    if (field.stamp == f.stamp) return false;
    field.stamp = f.stamp;
    f.requiredSeen += field.required;
    f.nextField = &field + 1;
    into = Target{&field.node, false};
    return true;
}

bool Folder::onOtherName(Frame& f, std::string_view name, bool loadable, Target& into) {
    if (f.mode == Mode::Skip) {
        if (!skipNames_[skipDepth_ - 1].emplace(name).second) return false;
        into = Target{nullptr, false};
        return true;
    }
    FoldField* const here = f.nextField;
    // The usual miss: this visit lacks one optional member.
    // A difference, not here + 1: both are null while the object has no
    // members.
    if (f.fieldsEnd - here > 1 && isNamed(here[1], name, loadable)) return found(f, here[1], into);
    FoldNode* obj = f.node;
    if (const int64_t idx = findField(obj, name); idx >= 0) return found(f, obj->fields[static_cast<size_t>(idx)], into);
    const bool fresh = f.mode == Mode::Build;
    uint32_t added = addField(tree_, obj, name, f.stamp, /*required=*/fresh);
    if (fresh) ++f.requiredSeen;
    // The new member may have moved them all.
    f.nextField = obj->fields.data() + added + 1;
    f.fieldsEnd = obj->fields.data() + obj->fields.size();
    into = Target{&obj->fields[added].node, /*nullableIfNew=*/!fresh};
    return true;
}

// Whether sixteen bytes from the name's start may be loaded: a name read
// from the input (not decoded elsewhere) far enough from its end.
bool Folder::nameLoadable(std::string_view name) const {
    const auto offset = reinterpret_cast<uintptr_t>(name.data()) - reinterpret_cast<uintptr_t>(input_.data());
    return input_.size() >= 16 && offset <= input_.size() - 16;
}

[[gnu::always_inline]] inline void Folder::foldScalar(Target target, Kind scalar, std::string_view text) {
    if (target.slot == nullptr) return;
    if (detectDates_ && scalar == KindString) [[unlikely]] {
        mergeDated(target, text);
    } else {
        tree_.mergeScalar(target, scalar);
    }
    if (detectEnums_ && scalar == KindString && (*target.slot)->kind == KindString) {
        FoldTree::tallyString(*target.slot, text);
    }
}

Result<void> Folder::fold(std::string_view input, Target into) {
    if (nextPoll_ != INT64_MAX) nextPoll_ -= reader_.inputOffset();
    input_ = input;
    reader_.reset(input);
    root_ = into;
    topLevelObjects_ = 0;
    depth_ = 0;
    skipDepth_ = 0;
    pending_ = Target{nullptr, false};
    return reader_.indexed() ? readIndexed() : readExactly();
}

[[gnu::always_inline]] inline Folder::Step Folder::foldToken(const Token& t, TokenReader::ReadCursor& cursor, Frame*& top) {
    Kind scalar = KindAny;
    switch (t.kind) {
        case TokenKind::Name:
            if (!onName(*top, t.text, nameLoadable(t.text), pending_)) [[unlikely]] {
                reader_.keep(cursor);
                failure_ = fail("duplicate JSON property " + GoQuote(t.text));
                return Step::Failed;
            }
            return Step::Continue;
        case TokenKind::BeginObject:
        case TokenKind::BeginArray:
            open(valueTarget(top), t.kind == TokenKind::BeginObject);
            top = innermost();
            top->placeKept = true;
            return Step::Continue;
        case TokenKind::EndObject:
        case TokenKind::EndArray:
            close(t.kind == TokenKind::EndObject);
            top = innermost();
            return top == nullptr ? Step::Finished : Step::Continue;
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
            failure_ = fail("EOF");
            return Step::Failed;
        case TokenKind::Error:
            reader_.keep(cursor);
            failure_ = wrapDecodeError(reader_.error(), input_, reader_.inputOffset());
            return Step::Failed;
    }
    foldScalar(valueTarget(top), scalar, t.text);
    return top == nullptr ? Step::Finished : Step::Continue;
}

Result<void> Folder::readExactly() {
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
            if (cancelledAt(cursor.pos)) return Error::cancellation();
            nextPoll = nextPoll_;
        }
        const Step step = foldToken(reader_.nextExact(cursor), cursor, top);
        if (step == Step::Finished) break;
        if (step == Step::Failed) [[unlikely]] return std::move(*failure_);
    }
    return nothingFollows(cursor);
}

Result<void> Folder::nothingFollows(TokenReader::ReadCursor cursor) {
    // Exactly one value: anything but white space after it is refused.
    Token extra = reader_.indexed() ? reader_.nextIndexed(cursor) : reader_.nextExact(cursor);
    reader_.keep(cursor);
    if (extra.kind == TokenKind::Error) return wrapDecodeError(reader_.error(), input_, reader_.inputOffset());
    if (extra.kind != TokenKind::End) return fail("unexpected content after the JSON value");
    return {};
}

// Where a value inside the container of frame (none at the top level) is
// read: an array's first value reads the same as any later one.
TokenReader::Place Folder::placeInside(const Frame* frame) {
    using Place = TokenReader::Place;
    return frame == nullptr ? Place::TopValue : frame->isObject ? Place::ObjectValue : Place::ArrayValue;
}

void Folder::keepPlaces() {
    size_t first = depth_;
    while (first > 0 && !frames_[first - 1].placeKept) --first;
    for (size_t k = first; k < depth_; ++k) {
        reader_.enter(placeInside(k == 0 ? nullptr : &frames_[k - 1]));
        frames_[k].placeKept = true;
    }
}

Folder::Step Folder::foldTokenExactly() {
    TokenReader::ReadCursor cursor = reader_.cursor();
    Frame* top = innermost();
    const Step step = foldToken(reader_.nextIndexed(cursor), cursor, top);
    reader_.keep(cursor);
    return step;
}

namespace {

// Between the end of one token and the next token start the index leaves
// only white space and separators (a scalar run into any other byte is
// read byte by byte). These look at that gap for a loop that knows which
// separator its place takes.

// No separator in [from, to).
[[gnu::always_inline]] inline bool noSeparator(const char* data, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (data[i] == ',' || data[i] == ':') return false;
    }
    return true;
}

// Exactly one separator in [from, to), and it is sep.
[[gnu::always_inline]] inline bool oneSeparator(const char* data, size_t from, size_t to, char sep) {
    // Compact input has the separator alone.
    if (to - from == 1) [[likely]] return data[from] == sep;
    bool seen = false;
    for (size_t i = from; i < to; ++i) {
        if (data[i] == ',' || data[i] == ':') {
            if (data[i] != sep || seen) return false;
            seen = true;
        }
    }
    return seen;
}

// Whether the four bytes at p spell word.
[[gnu::always_inline]] inline bool spells(const char* p, const char (&word)[5]) {
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, word, 4);
    return a == b;
}

}  // namespace

// The loop over the index. It follows the grammar with one label for each
// place of the reader, so that the place is where the code stands rather
// than a value to keep and test, and reads the plain tokens (names and
// strings the index shows need no care, numbers that one load holds,
// literals, brackets, separators) itself. Any other token, and any byte out
// of place, goes to foldTokenExactly() with the place set, as the token
// would have been read without this loop: so every failure, its message
// and its position are the reader's own.
Result<void> Folder::readIndexed() {
    using Place = TokenReader::Place;
    TokenReader::ReadCursor cursor = reader_.cursor();
    Frame* top = nullptr;
    const char* const data = input_.data();
    const size_t size = input_.size();
    // Where the value about to be read goes.
    Target target = root_;
    size_t at = 0;
    // As few values as these live from one label to the next, so that all
    // of them stay in registers; the next poll's offset is looked up, and
    // the cursor's place is set only on the way to the exact reading.
    const auto cancelledNow = [&] { return static_cast<int64_t>(cursor.pos) >= nextPoll_ && cancelledAt(cursor.pos); };

topValue:
    if (!reader_.hasStart(cursor)) goto exactlyAtTop;
    at = TokenReader::startAhead(cursor);
    if (!noSeparator(data, cursor.pos, at)) goto exactlyAtTop;
    cursor.pos = at;
    target = root_;
    goto value;

arrayFirst:
    if (!reader_.hasStart(cursor)) goto exactlyAtArrayStart;
    at = TokenReader::startAhead(cursor);
    if (!noSeparator(data, cursor.pos, at)) goto exactlyAtArrayStart;
    cursor.pos = at;
    if (data[at] == ']') goto closeContainer;
    // What valueTarget() notes, once for the array rather than once a value.
    top->sawValue = true;
    goto element;

arrayAfter:
    if (!reader_.hasStart(cursor)) goto exactlyAtArrayComma;
    at = TokenReader::startAhead(cursor);
    if (oneSeparator(data, cursor.pos, at, ',')) {
        // The rest of the gap is white space.
        cursor.pos = at;
        goto element;
    }
    if (data[at] != ']' || !noSeparator(data, cursor.pos, at)) goto exactlyAtArrayComma;
    cursor.pos = at;
    goto closeContainer;

arrayValue:
    if (!reader_.hasStart(cursor)) goto exactlyAtArrayValue;
    at = TokenReader::startAhead(cursor);
    if (!noSeparator(data, cursor.pos, at)) goto exactlyAtArrayValue;
    cursor.pos = at;
    goto element;

element:
    // valueTarget() for the array top is, which has seen a value.
    if (cancelledNow()) [[unlikely]] return Error::cancellation();
    target = elementTarget(*top);
    goto value;

objectFirst:
    if (!reader_.hasStart(cursor)) goto exactlyAtObjectStart;
    at = TokenReader::startAhead(cursor);
    if (!noSeparator(data, cursor.pos, at)) goto exactlyAtObjectStart;
    cursor.pos = at;
    if (data[at] == '"') goto name;
    if (data[at] == '}') goto closeContainer;
    goto exactlyAtObjectStart;

objectAfter:
    if (!reader_.hasStart(cursor)) goto exactlyAtObjectComma;
    at = TokenReader::startAhead(cursor);
    if (oneSeparator(data, cursor.pos, at, ',')) {
        cursor.pos = at;
        if (data[at] == '"') goto name;
        goto exactlyAtObjectKey;
    }
    if (data[at] != '}' || !noSeparator(data, cursor.pos, at)) goto exactlyAtObjectComma;
    cursor.pos = at;
    goto closeContainer;

objectKey:
    if (!reader_.hasStart(cursor)) goto exactlyAtObjectKey;
    at = TokenReader::startAhead(cursor);
    if (!noSeparator(data, cursor.pos, at)) goto exactlyAtObjectKey;
    cursor.pos = at;
    if (data[at] == '"') goto name;
    goto exactlyAtObjectKey;

name:
    // at: the opening quote of a member name.
    TokenReader::takeStart(cursor);
    if (!reader_.plainStringAhead(cursor, /*decoded=*/true)) [[unlikely]] {
        TokenReader::untakeStart(cursor);
        // Read the same way after a '{' as after a ','.
        goto exactlyAtObjectKey;
    }
    {
        const size_t close = TokenReader::startAhead(cursor);
        TokenReader::takeStart(cursor);
        const std::string_view name(data + at + 1, close - at - 1);
        cursor.pos = close + 1;
        // Sixteen bytes from the name's start lie inside the input.
        if (!onName(*top, name, size - at > 16, target)) [[unlikely]] {
            cursor.place = Place::ObjectColon;
            reader_.keep(cursor);
            return fail("duplicate JSON property " + GoQuote(name));
        }
    }
    if (cancelledNow()) [[unlikely]] return Error::cancellation();
    goto objectColon;

objectColon:
    if (!reader_.hasStart(cursor)) goto exactlyAtObjectColon;
    at = TokenReader::startAhead(cursor);
    if (!oneSeparator(data, cursor.pos, at, ':')) goto exactlyAtObjectColon;
    cursor.pos = at;
    goto value;

objectValue:
    if (!reader_.hasStart(cursor)) goto exactlyAtObjectValue;
    at = TokenReader::startAhead(cursor);
    if (!noSeparator(data, cursor.pos, at)) goto exactlyAtObjectValue;
    cursor.pos = at;
    goto value;

value:
    // at: a token start where a value may start; target: where it goes.
    // The kinds in the order samples hold them most.
    if (data[at] == '"') {
        TokenReader::takeStart(cursor);
        if (!reader_.plainStringAhead(cursor, reader_.decodesStrings())) [[unlikely]] {
            TokenReader::untakeStart(cursor);
            goto exactlyAtValue;
        }
        const size_t close = TokenReader::startAhead(cursor);
        TokenReader::takeStart(cursor);
        cursor.pos = close + 1;
        foldScalar(target, KindString, std::string_view(data + at + 1, close - at - 1));
        goto afterValue;
    }
    if (scan::isDigit(static_cast<unsigned char>(data[at])) || data[at] == '-') {
        if (size - at < 16) goto exactlyAtValue;
        bool isFloat = false;
        const size_t length = scan::numberInWindow(data + at, isFloat);
        if (length == 0 || !scan::endsToken(static_cast<unsigned char>(data[at + length]))) goto exactlyAtValue;
        TokenReader::takeStart(cursor);
        cursor.pos = at + length;
        foldScalar(target, isFloat ? KindFloat : KindInteger, {});
        goto afterValue;
    }
    if (data[at] == '{' || data[at] == '[') {
        TokenReader::takeStart(cursor);
        cursor.pos = at + 1;
        if (data[at] == '{') {
            top = open(target, true);
            goto objectFirst;
        }
        top = open(target, false);
        goto arrayFirst;
    }
    if (data[at] == 't' || data[at] == 'n') {
        // Four letters and the byte after them.
        if (size - at < 5 || !spells(data + at, data[at] == 't' ? "true" : "null") ||
            !scan::endsToken(static_cast<unsigned char>(data[at + 4]))) {
            goto exactlyAtValue;
        }
        TokenReader::takeStart(cursor);
        cursor.pos = at + 4;
        foldScalar(target, data[at] == 't' ? KindBool : KindNull, {});
        goto afterValue;
    }
    if (data[at] == 'f') {
        if (size - at < 6 || !spells(data + at + 1, "alse") || !scan::endsToken(static_cast<unsigned char>(data[at + 5]))) {
            goto exactlyAtValue;
        }
        TokenReader::takeStart(cursor);
        cursor.pos = at + 5;
        foldScalar(target, KindBool, {});
        goto afterValue;
    }
    goto exactlyAtValue;

closeContainer:
    // at: the bracket that closes the innermost container, in its place.
    TokenReader::takeStart(cursor);
    cursor.pos = at + 1;
    if (top->placeKept) reader_.leave();
    close(top->isObject);
    // The frame below, found from top rather than from the stack's end,
    // which close() has just moved.
    top = top == frames_.data() ? nullptr : top - 1;
    goto afterValue;

afterValue:
    if (top == nullptr) {
        cursor.place = Place::TopValue;
        return nothingFollows(cursor);
    }
    if (top->isObject) goto objectAfter;
    goto arrayAfter;

    // The way to the exact reading from each place.
exactlyAtTop:
    cursor.place = Place::TopValue;
    goto exactly;
exactlyAtArrayStart:
    cursor.place = Place::ArrayStart;
    goto exactly;
exactlyAtArrayComma:
    cursor.place = Place::ArrayComma;
    goto exactly;
exactlyAtArrayValue:
    cursor.place = Place::ArrayValue;
    goto exactly;
exactlyAtObjectStart:
    cursor.place = Place::ObjectStart;
    goto exactly;
exactlyAtObjectComma:
    cursor.place = Place::ObjectComma;
    goto exactly;
exactlyAtObjectKey:
    cursor.place = Place::ObjectKey;
    goto exactly;
exactlyAtObjectColon:
    cursor.place = Place::ObjectColon;
    goto exactly;
exactlyAtObjectValue:
    cursor.place = Place::ObjectValue;
    goto exactly;
exactlyAtValue:
    cursor.place = placeInside(top);
    goto exactly;

exactly:
    // The next token read the careful way, from the place set, and the
    // tokens after it while the reader has to read them byte by byte.
    pending_ = target;
    keepPlaces();
    do {
        if (cancelledNow()) [[unlikely]] return Error::cancellation();
        reader_.keep(cursor);
        const Step step = foldTokenExactly();
        cursor = reader_.cursor();
        if (step == Step::Failed) return std::move(*failure_);
        top = innermost();
        if (step == Step::Finished) return nothingFollows(cursor);
    } while (reader_.readsNextExactly());
    target = pending_;
    switch (cursor.place) {
        case Place::TopValue: goto topValue;
        case Place::ArrayStart: goto arrayFirst;
        case Place::ArrayValue: goto arrayValue;
        case Place::ArrayComma: goto arrayAfter;
        case Place::ObjectStart: goto objectFirst;
        case Place::ObjectKey: goto objectKey;
        case Place::ObjectColon: goto objectColon;
        case Place::ObjectValue: goto objectValue;
        case Place::ObjectComma: goto objectAfter;
    }
    goto exactly;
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
