// Reading folded with inference: the reader that merges every value into the
// model as it reads it, and the steps that turn a folded tree into a Schema.
// Infer reads one sample with it; InferSamples reads many into one tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/cancel.h"
#include "common/result.h"
#include "schema/jsonvalue.h"
#include "schema/merge.h"
#include "schema/model.h"
#include "schema/string_format.h"

namespace tarnwick::schema {

// True when text holds nothing but Unicode white space.
bool isBlank(std::string_view text);

// Reads JSON values one input at a time and folds each into a slot of its
// fold tree. One Folder serves any number of inputs, one after another.
class Folder {
public:
    // stampsAfter: where the tree's visit numbers start (see FoldTree).
    Folder(const InferOptions& options, const CancelFlag* cancel, uint64_t stampsAfter = 0)
        : tree_(options.detectUnions, stampsAfter), reader_({}, /*decodeStrings=*/false),
          emptyArraysUnknown_(options.emptyArraysUnknown), detectEnums_(options.detectEnums),
          detectDates_(options.detectDates),
          cancel_(cancel), nextPoll_(cancel != nullptr ? 0 : INT64_MAX) {
        reader_.indexWith(index::foldReading(), /*onlyWherePays=*/index::foldReadingIsDefault());
    }

    // Reads input, which must hold exactly one JSON value, and folds the
    // value into the target, a slot of tree() (or none, to only read it).
    // Fails with: parse (a reading error, positioned within input, or a root
    // that gives no models), cancelled.
    Result<void> fold(std::string_view input, Target into);

    // How many objects the last input's value held directly: the elements
    // that were objects, when it was an array.
    uint64_t topLevelObjects() const { return topLevelObjects_; }

    // The tree every input was folded into.
    FoldTree& tree() { return tree_; }

private:
    // How an open container takes its contents.
    enum class Mode : uint8_t {
        Build,  // the container is new at this position: members are plain
        Merge,  // merged into an object seen before: new members are nullable
        Skip,   // the position already clashed: only read, keep nothing
    };

    struct Frame {
        FoldNode* node;
        // An object's members usually come in the order of the last visit,
        // so each lookup starts after the member the last one found. Both
        // point into node->fields, which only this frame's own new members
        // move while it is open; the frame holds them so that a lookup
        // waits on one load, not on the node's.
        FoldField* nextField;
        FoldField* fieldsEnd;
        uint64_t stamp;
        uint32_t requiredSeen;
        Mode mode;
        bool isObject;
        bool sawValue;
        // The reader keeps the place to go back to once this container
        // closes. The folding loop over the index leaves that to the reader
        // only on its way to the exact reading (keepPlaces()), so the
        // frames whose place is kept are always the lowest ones.
        bool placeKept;
    };

    // What folding one token leaves to do.
    enum class Step : uint8_t {
        Continue,
        Finished,  // the input's value is complete
        Failed,    // see failure_
    };

    // Read and fold the input's one value, and check that nothing follows:
    // byte by byte, or through the index.
    Result<void> readExactly();
    Result<void> readIndexed();
    // The part of reading every token shares: folds the token just read.
    // top is the innermost open container's frame (none at the top level).
    Step foldToken(const Token& t, TokenReader::ReadCursor& cursor, Frame*& top);
    // What readIndexed() does with each token it does not read itself: reads
    // one with nextIndexed() and folds it, the cursor given back before and
    // after.
    [[gnu::noinline]] Step foldTokenExactly();
    Result<void> nothingFollows(TokenReader::ReadCursor cursor);
    // Has the reader keep the places of the open containers it lacks.
    void keepPlaces();
    static TokenReader::Place placeInside(const Frame* frame);
    // Where a value goes, in the frame of the innermost open container.
    Target valueTarget(Frame* top);
    static Target elementTarget(const Frame& array);
    // At a poll's offset: whether the cancel flag is set; when it is not,
    // the next poll is set further on.
    bool cancelledAt(size_t offset);
    // Returns the new innermost frame.
    Frame* open(Target t, bool isObject);
    [[gnu::noinline]] Frame* openAny(Target t, bool isObject);
    Frame* innermost() { return depth_ == 0 ? nullptr : &frames_[depth_ - 1]; }
    void close(bool isObject);
    // Sets into to where the member's value goes. False when the object has
    // the name already; the caller words the failure.
    // With loadable, sixteen bytes from the name's start may be loaded.
    bool onName(Frame& f, std::string_view name, bool loadable, Target& into);
    [[gnu::noinline]] bool onOtherName(Frame& f, std::string_view name, bool loadable, Target& into);
    // The member is the one named: false when this visit has seen it.
    bool found(Frame& f, FoldField& field, Target& into);
    bool nameLoadable(std::string_view name) const;
    void foldScalar(Target target, Kind scalar, std::string_view text);
    // Out of the reading loop, which stays as small as without dates.
    [[gnu::noinline]] void mergeDated(Target target, std::string_view raw) {
        // The raw text: one with an escape is simply no date.
        tree_.mergeString(target, FormatOf(raw));
    }
    ParseError fail(std::string message) {
        return wrapDecodeError(ReaderError{std::move(message), -1}, input_, reader_.inputOffset());
    }

    FoldTree tree_;
    std::string_view input_;
    TokenReader reader_;
    bool emptyArraysUnknown_;
    bool detectEnums_;
    bool detectDates_;
    const CancelFlag* cancel_;
    // The reader offset at which the cancel flag is looked at next; carried
    // from one input to the next, so that many short inputs poll as rarely
    // as one long one.
    int64_t nextPoll_;
    Target root_{nullptr, false};
    uint64_t topLevelObjects_ = 0;
    // The open containers' frames, outermost first: the first depth_ of
    // frames_, which never shrinks.
    std::vector<Frame> frames_;
    size_t frameRoom_ = 0;  // frames_.size(), without a division
    size_t depth_ = 0;
    Target pending_{nullptr, false};
    // Why the last Step::Failed failed.
    std::optional<Error> failure_;
    // Member names of the objects being skipped, one set per skipped level,
    // kept only to refuse duplicates.
    std::vector<std::unordered_set<std::string>> skipNames_;
    size_t skipDepth_ = 0;
};

// The error for a folded root that cannot produce models, or none.
std::optional<Error> validateRootKind(const FoldNode* root);

// The finished model of a folded root that passed validateRootKind: exported,
// named after rootName ("Root" when blank) and, by the options, with maps
// detected and identical types merged. tree is the one root's nodes were
// folded in (map detection merges in it); every tree that holds nodes of
// root must still be alive. Once cancel is set, it stops early with
// Error::cancellation().
Result<Schema> finishModel(FoldNode* root, FoldTree& tree, std::string_view rootName, const InferOptions& options,
                           const CancelFlag* cancel = nullptr);

}  // namespace tarnwick::schema
