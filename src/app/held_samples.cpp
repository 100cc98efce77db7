#include "app/held_samples.h"

namespace tarnwick::app {

HeldInfo HeldSamples::hold(FileBytes bytes) {
    std::shared_ptr<const HeldSample> sample;
    std::shared_ptr<const HeldSample> replaced;
    {
        std::lock_guard lock(mutex_);
        sample = std::make_shared<const HeldSample>(++lastId_, std::move(bytes));
        replaced = std::exchange(held_, sample);
    }
    // The preview reads a mapping's first pages; outside the lock, like the
    // unmapping of the replaced sample when its last reader lets go.
    replaced.reset();
    HeldInfo info;
    info.Id = sample->id();
    info.Size = int64_t(sample->bytes().size());
    info.Preview = previewOf(sample->bytes());
    return info;
}

Result<std::shared_ptr<const HeldSample>> HeldSamples::find(int64_t id) const {
    std::lock_guard lock(mutex_);
    if (!held_ || held_->id() != id) {
        return Error("the held sample " + std::to_string(id) + " is no longer held; load or paste it again");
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

std::string previewOf(std::string_view sample) {
    if (sample.size() <= kPreviewBytes) return std::string(sample);
    size_t end = kPreviewBytes;
    // Back to the first byte of a character: continuation bytes are 10xxxxxx,
    // and a character has at most three of them (more are not UTF-8 anyway).
    for (int i = 0; i < 3 && (static_cast<unsigned char>(sample[end]) & 0xC0) == 0x80; ++i) --end;
    size_t lineEnd = sample.rfind('\n', end - 1);
    if (lineEnd != std::string_view::npos && lineEnd >= kPreviewBytes - kPreviewBytes / 4) end = lineEnd + 1;
    return std::string(sample.substr(0, end));
}

}  // namespace tarnwick::app
