// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorSchemerEntryStream.h"

#include <stdexcept>

namespace tw {
inline namespace exchange {

ColorSchemerEntryStream::ColorSchemerEntryStream(std::vector<std::array<float, 3>> colors,
                                                 library::Date now,
                                                 std::function<std::string()> newUniqueID)
    : colors_(std::move(colors)), maker_(now, std::move(newUniqueID)),
      drafts_(std::make_unique<ColorSchemerEntryDraft[]>(kAhead)),
      makerThread_([this] { make(); }) {}

ColorSchemerEntryStream::~ColorSchemerEntryStream() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    makerThread_.join();
}

void ColorSchemerEntryStream::make() {
    std::size_t releasedSeen = 0;
    std::size_t handedOver = 0;
    std::size_t i = 0;
    try {
        for (; i < colors_.size(); ++i) {
            // The draft of entry i takes the place of entry i - kAhead's.
            if (i >= releasedSeen + kAhead) {
                std::unique_lock lock(mutex_);
                made_ = handedOver = i;
                changed_.notify_all();
                changed_.wait(lock, [&] { return stopping_ || i < released_ + kAhead; });
                if (stopping_) {
                    return;
                }
                releasedSeen = released_;
            }
            maker_.makeDraft(colors_[i], drafts_[i % kAhead]);
            if (i + 1 - handedOver >= kBatch || i + 1 == colors_.size()) {
                const std::lock_guard lock(mutex_);
                made_ = handedOver = i + 1;
                releasedSeen = released_;
                if (stopping_) {
                    return;
                }
                changed_.notify_all();
            }
        }
    } catch (...) {
        const std::lock_guard lock(mutex_);
        made_ = i; // the entries before the one that failed are good
        failure_ = std::current_exception();
        changed_.notify_all();
    }
}

library::FlatRecord ColorSchemerEntryStream::entry(std::size_t index) {
    if (index != next_ || index >= colors_.size()) {
        throw std::logic_error("entries are asked for in order, each once");
    }
    ++next_;
    if (index >= madeSeen_ || index % kBatch == 0) {
        std::unique_lock lock(mutex_);
        released_ = index > 0 ? index - 1 : 0; // the entries before the previous one are written
        changed_.notify_all();
        changed_.wait(lock, [&] { return failure_ || index < made_; });
        if (index >= made_) {
            std::rethrow_exception(failure_);
        }
        madeSeen_ = made_;
    }
    return drafts_[index % kAhead].record();
}

} // namespace exchange
} // namespace tw
