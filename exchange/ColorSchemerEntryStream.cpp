// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorSchemerEntryStream.h"

#include <algorithm>
#include <string_view>

namespace tw {
inline namespace exchange {

namespace {

// Roughly the number of colors of a document, to make room for their entries at once: the
// color elements it seems to hold, but no more than fit in it, so that a document of mere
// "<color" texts cannot have room made for millions of entries.
std::size_t estimatedColorsOf(std::string_view document) {
    constexpr std::string_view kSmallestColor =
        "<color><component>0</component><component>0</component><component>0</component></color>";
    std::size_t count = 0;
    for (std::size_t at = document.find("<color"); at != std::string_view::npos;
         at = document.find("<color", at + 6)) {
        ++count;
    }
    return std::min(count, document.size() / kSmallestColor.size());
}

} // namespace

ColorSchemerEntryStream::ColorSchemerEntryStream(std::vector<std::array<float, 3>> colors,
                                                 library::Date now,
                                                 std::function<std::string()> newUniqueID)
    : ColorSchemerEntryStream(std::move(colors), std::nullopt, now, std::move(newUniqueID)) {}

ColorSchemerEntryStream::ColorSchemerEntryStream(std::string document, library::Date now,
                                                 std::function<std::string()> newUniqueID)
    : ColorSchemerEntryStream({}, std::move(document), now, std::move(newUniqueID)) {}

ColorSchemerEntryStream::ColorSchemerEntryStream(std::vector<std::array<float, 3>> colors,
                                                 std::optional<std::string> document,
                                                 library::Date now,
                                                 std::function<std::string()> newUniqueID)
    : colors_(std::move(colors)), document_(document ? std::move(*document) : std::string()),
      parser_(document ? std::make_unique<ColorSchemerXMLParser>() : nullptr),
      expected_(parser_ ? estimatedColorsOf(document_) : colors_.size()),
      maker_(now, std::move(newUniqueID)),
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

bool ColorSchemerEntryStream::readMoreColors() {
    const std::size_t known = colors_.size();
    while (parser_ && colors_.size() == known) {
        const std::string_view piece =
            std::string_view(document_).substr(documentRead_, kDocumentPiece);
        documentRead_ += piece.size();
        const bool last = documentRead_ == document_.size();
        const bool good = parser_->parse(piece, last);
        parser_->takeColors(colors_);
        if (!good || last) {
            const ColorSchemerDocument status = parser_->status();
            parser_.reset();
            if (status.status != ColorSchemerDocument::Status::ok) {
                throw ColorSchemerDocumentError(status);
            }
        }
    }
    return colors_.size() > known;
}

void ColorSchemerEntryStream::make() {
    std::size_t releasedSeen = 0;
    std::size_t handedOver = 0;
    std::size_t i = 0;
    const auto handOver = [&] {
        const std::lock_guard lock(mutex_);
        made_ = handedOver = i;
        releasedSeen = released_;
        changed_.notify_all();
        return !stopping_;
    };
    try {
        for (;;) {
            if (i == colors_.size()) {
                // What is made is handed over before the document is read on.
                if (i > handedOver && !handOver()) {
                    return;
                }
                if (!readMoreColors()) {
                    break;
                }
            }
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
            ++i;
            if (i - handedOver >= kBatch && !handOver()) {
                return;
            }
        }
        const std::lock_guard lock(mutex_);
        made_ = i;
        ended_ = true;
        changed_.notify_all();
    } catch (...) {
        const std::lock_guard lock(mutex_);
        made_ = i; // the entries before the one that failed are good
        failure_ = std::current_exception();
        changed_.notify_all();
    }
}

std::size_t ColorSchemerEntryStream::size() {
    const std::lock_guard lock(mutex_);
    return ended_ ? made_ : expected_;
}

std::optional<library::FlatRecord> ColorSchemerEntryStream::entry(std::size_t index) {
    if (index != next_) {
        throw std::logic_error("entries are asked for in order, each once");
    }
    if (index >= madeSeen_ || index % kBatch == 0) {
        std::unique_lock lock(mutex_);
        released_ = index > 0 ? index - 1 : 0; // the entries before the previous one are written
        changed_.notify_all();
        changed_.wait(lock, [&] { return failure_ || ended_ || index < made_; });
        if (index >= made_) {
            if (failure_) {
                std::rethrow_exception(failure_);
            }
            return std::nullopt;
        }
        madeSeen_ = made_;
    }
    ++next_;
    return drafts_[index % kAhead].record();
}

} // namespace exchange
} // namespace tw
