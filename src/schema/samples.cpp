#include "schema/samples.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "schema/fold.h"

namespace tarnwick::schema {

namespace {

// A contiguous part of one sample that one worker reads: the whole sample,
// or for JSON Lines a run of whole lines.
struct Piece {
    size_t sample;
    size_t begin, end;      // bytes of the sample
    bool sawValue = false;  // JSON Lines: a line that is not blank was read
};

// Cuts the samples, in order, into at most `workers` shares of about equal
// size. Only JSON Lines can be cut inside a sample, at a line end; any other
// sample goes whole to one share.
std::vector<std::vector<Piece>> splitWork(std::span<const Sample> samples, size_t workers) {
    size_t total = 0;
    for (const Sample& s : samples) total += s.bytes.size();
    const size_t share = workers <= 1 ? std::numeric_limits<size_t>::max() : std::max<size_t>(1, (total + workers - 1) / workers);
    std::vector<std::vector<Piece>> shares(1);
    size_t filled = 0;  // always below share while a sample is being placed
    const auto nextShare = [&] {
        shares.emplace_back();
        filled = 0;
    };
    for (size_t i = 0; i < samples.size(); ++i) {
        const std::string_view bytes = samples[i].bytes;
        size_t begin = 0;
        while (samples[i].jsonLines && shares.size() < workers && bytes.size() - begin > share - filled) {
            // The share ends with the line that reaches its size.
            const size_t last = begin + (share - filled) - 1;
            const void* lf = std::memchr(bytes.data() + last, '\n', bytes.size() - last);
            if (lf == nullptr) break;
            const size_t end = size_t(static_cast<const char*>(lf) - bytes.data()) + 1;
            if (end == bytes.size()) break;
            shares.back().push_back(Piece{i, begin, end});
            nextShare();
            begin = end;
        }
        shares.back().push_back(Piece{i, begin, bytes.size()});
        filled += bytes.size() - begin;
        if (filled >= share && i + 1 < samples.size() && shares.size() < workers) nextShare();
    }
    return shares;
}

// The first byte of text that is not JSON white space, or 0.
unsigned char firstByte(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return static_cast<unsigned char>(c);
    }
    return 0;
}

// What names a failure: the sample, and for JSON Lines the line.
std::string placeOf(const Sample& sample, int64_t line) {
    std::string place = sample.name.empty() ? std::string() : sample.name + ": ";
    if (sample.jsonLines && line > 0) place += "line " + std::to_string(line) + ": ";
    return place;
}

// A failure of Infer on a sample, named after it.
Error namedAfter(const Error& error, const Sample& sample) {
    if (error.cancelled()) return error;
    if (const ParseError* parse = error.parse()) {
        ParseError named = *parse;
        named.Source = sample.name;
        return named;
    }
    return Error(error.kind(), placeOf(sample, 0) + error.message());
}

// One worker: folds its share of the samples, in order, into a tree of its
// own, under an array node whose element takes every sample's objects.
class Partial {
public:
    Partial(std::span<const Sample> samples, size_t index, const InferOptions& options, const CancelFlag* cancel,
            std::atomic<size_t>& firstFailed)
        : samples_(samples), index_(index), firstFailed_(firstFailed),
          // Visits are numbered apart per worker (see FoldTree).
          folder_(options, cancel, uint64_t(index) << 40),
          root_(folder_.tree().make(KindArray, false)) {}

    void run(std::vector<Piece>& share);

    FoldTree& tree() { return folder_.tree(); }
    FoldNode* root() const { return root_; }
    // The first failure of the share, with the index of its sample.
    const std::optional<std::pair<size_t, Error>>& failure() const { return failure_; }

private:
    // Once a worker before this one has failed, this one's work cannot
    // change the answer.
    bool pointless() const { return firstFailed_.load(std::memory_order_relaxed) < index_; }
    void foldOne(const Piece& piece, std::string_view text, size_t at, int64_t line);
    void fail(const Piece& piece, size_t at, int64_t line, const Error& error);

    std::span<const Sample> samples_;
    size_t index_;
    std::atomic<size_t>& firstFailed_;
    Folder folder_;
    FoldNode* root_;
    std::optional<std::pair<size_t, Error>> failure_;
};

void Partial::run(std::vector<Piece>& share) {
    for (Piece& piece : share) {
        if (pointless()) return;
        const Sample& sample = samples_[piece.sample];
        if (!sample.jsonLines) {
            if (isBlank(sample.bytes)) {
                fail(piece, 0, 0, Error(ErrorKind::Parse, "JSON input is empty"));
                return;
            }
            foldOne(piece, sample.bytes, 0, 0);
            if (failure_) return;
            continue;
        }
        const char* data = sample.bytes.data();
        int64_t line = 0;  // within the piece
        for (size_t pos = piece.begin; pos < piece.end;) {
            const void* lf = std::memchr(data + pos, '\n', piece.end - pos);
            const size_t stop = lf != nullptr ? size_t(static_cast<const char*>(lf) - data) : piece.end;
            ++line;
            const std::string_view text(data + pos, stop - pos);
            if (!isBlank(text)) {
                piece.sawValue = true;
                if (pointless()) return;
                foldOne(piece, text, pos, line);
                if (failure_) return;
            }
            pos = stop + 1;
        }
    }
}

// Folds one sample (or one line) that begins at byte `at` of its sample:
// an object as an element, an array's elements as elements.
void Partial::foldOne(const Piece& piece, std::string_view text, size_t at, int64_t line) {
    const unsigned char first = firstByte(text);
    // A value that is neither is refused once it has been read, so that a
    // reading error in it still comes first; it is read into nothing.
    const Target into = first == '['   ? Target{&root_, false}
                        : first == '{' ? Target{&root_->element, false}
                                       : Target{nullptr, false};
    Result<void> folded = folder_.fold(text, into);
    if (!folded) return fail(piece, at, line, folded.error());
    if (first == '[') {
        // The element folded so far stays an object only while every sample's
        // elements are objects or null; this array must hold one itself.
        const FoldNode* element = root_->element;
        if (folder_.topLevelObjects() == 0 || element == nullptr || element->kind != KindObject) {
            return fail(piece, at, line,
                        Error(ErrorKind::Parse, "root JSON array must contain objects to generate models from"));
        }
    } else if (first != '{') {
        return fail(piece, at, line,
                    Error(ErrorKind::Parse, "root JSON value must be an object or an array of objects"));
    }
}

void Partial::fail(const Piece& piece, size_t at, int64_t line, const Error& error) {
    const Sample& sample = samples_[piece.sample];
    if (sample.jsonLines && line > 0) {
        // The line within the sample: those before the piece, then this one.
        const char* data = sample.bytes.data();
        line += std::count(data, data + piece.begin, '\n');
    }
    if (error.cancelled()) {
        failure_.emplace(piece.sample, error);
    } else if (const ParseError* parse = error.parse()) {
        // A line holds no line feed, so its reading errors stand on line 1 of it.
        ParseError named = *parse;
        named.Source = sample.name;
        named.Offset += int64_t(at);
        if (sample.jsonLines) named.Line = line;
        failure_.emplace(piece.sample, named);
    } else {
        failure_.emplace(piece.sample, Error(error.kind(), placeOf(sample, line) + error.message()));
    }
    size_t seen = firstFailed_.load();
    while (index_ < seen && !firstFailed_.compare_exchange_weak(seen, index_)) {
    }
}

}  // namespace

Result<Schema> InferSamples(std::span<const Sample> samples, std::string_view rootName, const InferOptions& options,
                            const CancelFlag* cancel, unsigned threads) {
    if (samples.empty()) return Error(ErrorKind::Parse, "JSON input is empty");
    if (samples.size() == 1 && !samples[0].jsonLines) {
        Result<Schema> one = Infer(samples[0].bytes, rootName, options, cancel);
        if (!one) return namedAfter(one.error(), samples[0]);
        return one;
    }

    const size_t workers = threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::vector<Piece>> shares = splitWork(samples, workers);
    std::atomic<size_t> firstFailed{std::numeric_limits<size_t>::max()};
    std::vector<std::unique_ptr<Partial>> partials;
    partials.reserve(shares.size());
    for (size_t i = 0; i < shares.size(); ++i) {
        partials.push_back(std::make_unique<Partial>(samples, i, options, cancel, firstFailed));
    }
    std::vector<std::thread> running;
    std::vector<size_t> left;  // shares no thread could be started for
    for (size_t i = 1; i < shares.size(); ++i) {
        try {
            running.emplace_back([&partials, &shares, i] { partials[i]->run(shares[i]); });
        } catch (const std::system_error&) {
            left.push_back(i);
        }
    }
    partials[0]->run(shares[0]);
    for (std::thread& t : running) t.join();
    for (size_t i : left) partials[i]->run(shares[i]);

    if (isCancelled(cancel)) return Error::cancellation();
    // Shares follow the samples' order, so the first failing share holds the
    // first failing sample, unless a JSON Lines sample before it had no line.
    const std::pair<size_t, Error>* failure = nullptr;
    for (const auto& partial : partials) {
        if (partial->failure()) {
            failure = &*partial->failure();
            break;
        }
    }
    std::vector<bool> sawValue(samples.size(), false);
    for (const auto& share : shares) {
        for (const Piece& piece : share) sawValue[piece.sample] = sawValue[piece.sample] || piece.sawValue;
    }
    const size_t failedAt = failure != nullptr ? failure->first : samples.size();
    for (size_t i = 0; i < failedAt; ++i) {
        if (samples[i].jsonLines && !sawValue[i]) {
            return Error(ErrorKind::Parse, placeOf(samples[i], 0) + "JSON input is empty");
        }
    }
    if (failure != nullptr) return failure->second;

    FoldTree& tree = partials[0]->tree();
    FoldNode* root = partials[0]->root();
    for (size_t i = 1; i < partials.size(); ++i) mergeFolded(tree, &root, partials[i]->root());
    if (auto err = validateRootKind(root)) return *err;
    return finishModel(root, tree, rootName, options, cancel);
}

}  // namespace tarnwick::schema
