// The large sample the page does not keep in its text area: the App holds it
// instead (a file's bytes as they were read, or a pasted text), so that it
// crosses the bridge at most once, and the page asks for Generate and
// Validate by its id. At most one sample is held; each newly held sample gets
// a new id, so a request naming an older one fails instead of silently using
// another sample. Operations run concurrently on the shell's workers, so
// every member is safe to call from several threads at once.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace tarnwick::app {

// What the page is told of a newly held sample.
struct HeldInfo {
    int64_t Id = 0;       // "id"
    int64_t Size = 0;     // "size": bytes, of all its files together
    std::string Preview;  // "preview": the sample's beginning
    int64_t Files = 0;    // "files": how many, omitted for a sample of one
};

// One of the files of a held sample: its name (which errors in it carry) and
// its bytes as they were read.
struct HeldFile {
    std::string Name;
    std::string Bytes;
};

// One held sample: one text or file, or several files read together.
// Requests keep it alive while they read it, even when it is replaced or
// released meanwhile.
class HeldSample {
public:
    HeldSample(int64_t id, std::vector<HeldFile> files) : id_(id), files_(std::move(files)) {}
    int64_t id() const { return id_; }
    // The bytes of a sample of one file (of the first, when there are several).
    std::string_view bytes() const { return files_.front().Bytes; }
    const std::vector<HeldFile>& files() const { return files_; }
    bool several() const { return files_.size() > 1; }

private:
    int64_t id_;
    std::vector<HeldFile> files_;
};

class HeldSamples {
public:
    // Holds bytes in place of any sample held before.
    HeldInfo hold(std::string bytes);
    // The same for several files (at least one) held as one sample.
    HeldInfo hold(std::vector<HeldFile> files);
    // The held sample with this id, or an error when another one (or none)
    // is held now. Fails with: refused.
    Result<std::shared_ptr<const HeldSample>> find(int64_t id) const;
    // Gives the memory back, but only when the sample with this id is the
    // one held: a release that arrives after a newer sample was held leaves
    // that one alone. True when something was released.
    bool release(int64_t id);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const HeldSample> held_;
    int64_t lastId_ = 0;
};

// The preview's length before its cut: a few screens of text.
inline constexpr size_t kPreviewBytes = 4096;

// The sample's beginning for the preview: at most limit bytes, never cut
// inside a UTF-8 character, and cut after a line end when one stands in the
// last quarter of that.
std::string previewOf(std::string_view sample, size_t limit = kPreviewBytes);

// The preview of several files: each one's name on a line of its own, then
// its beginning, the files sharing kPreviewBytes; files beyond that are only
// named.
std::string previewOf(const std::vector<HeldFile>& files);

}  // namespace tarnwick::app
