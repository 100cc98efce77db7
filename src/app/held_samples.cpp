#include "app/held_samples.h"

#include <algorithm>

namespace tarnwick::app {

HeldInfo HeldSamples::hold(std::string bytes) {
    std::vector<HeldFile> one;
    one.push_back({"", std::move(bytes)});
    return hold(std::move(one));
}

HeldInfo HeldSamples::hold(std::vector<HeldFile> files) {
    std::shared_ptr<const HeldSample> sample;
    std::shared_ptr<const HeldSample> replaced;
    {
        std::lock_guard lock(mutex_);
        sample = std::make_shared<const HeldSample>(++lastId_, std::move(files));
        replaced = std::exchange(held_, sample);
    }
    // Freeing the replaced sample's memory (when its last reader lets go) and
    // the preview are done outside the lock.
    replaced.reset();
    HeldInfo info;
    info.Id = sample->id();
    for (const HeldFile& file : sample->files()) info.Size += int64_t(file.Bytes.size());
    info.Preview = sample->several() ? previewOf(sample->files()) : previewOf(sample->bytes());
    info.Files = sample->several() ? int64_t(sample->files().size()) : 0;
    return info;
}

Result<std::shared_ptr<const HeldSample>> HeldSamples::find(int64_t id) const {
    std::lock_guard lock(mutex_);
    if (!held_ || held_->id() != id) {
        return Error::refused("the held sample " + std::to_string(id) + " is no longer held; load or paste it again");
    }
    return held_;
}

bool HeldSamples::release(int64_t id) {
    std::shared_ptr<const HeldSample> released;
    std::lock_guard lock(mutex_);
    if (!held_ || held_->id() != id) return false;
    released = std::move(held_);
    return true;
}

std::string previewOf(std::string_view sample, size_t limit) {
    if (sample.size() <= limit) return std::string(sample);
    size_t end = limit;
    // Back to the first byte of a character: continuation bytes are 10xxxxxx,
    // and a character has at most three of them (more are not UTF-8 anyway).
    for (int i = 0; i < 3 && end > 0 && (static_cast<unsigned char>(sample[end]) & 0xC0) == 0x80; ++i) --end;
    size_t lineEnd = end > 0 ? sample.rfind('\n', end - 1) : std::string_view::npos;
    if (lineEnd != std::string_view::npos && lineEnd >= limit - limit / 4) end = lineEnd + 1;
    return std::string(sample.substr(0, end));
}

std::string previewOf(const std::vector<HeldFile>& files) {
    // Each file gets an equal share, but never so little that its beginning
    // says nothing; once the shares are spent, the rest are only named.
    constexpr size_t kLeastShare = 512;
    const size_t share = std::max(kPreviewBytes / std::max<size_t>(files.size(), 1), kLeastShare);
    std::string preview;
    for (const HeldFile& file : files) {
        preview += file.Name + ":\n";
        if (preview.size() >= kPreviewBytes) continue;
        std::string beginning = previewOf(file.Bytes, share);
        preview += beginning;
        if (!beginning.empty() && beginning.back() != '\n') preview += '\n';
        preview += '\n';
    }
    return preview;
}

}  // namespace tarnwick::app
