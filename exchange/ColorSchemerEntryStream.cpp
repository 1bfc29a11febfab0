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
    // The shortest color element there can be; dividing the document size by its length caps the
    // estimate.
    constexpr std::string_view kSmallestColor =
        "<color><component>0</component><component>0</component><component>0</component></color>";
    std::size_t count = 0;
    // The search resumes 6 bytes on, past "<color", so every "<color"-prefixed tag counts,
    // including ones that are not colors.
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

// makerThread_ must be initialized after every member make() reads, because the thread starts
// running at once; parser_ exists only when a document was given.
ColorSchemerEntryStream::ColorSchemerEntryStream(std::vector<std::array<float, 3>> colors,
                                                 std::optional<std::string> document,
                                                 library::Date now,
                                                 std::function<std::string()> newUniqueID)
    : batches_(std::make_unique<Batch[]>(kBatches)), colors_(std::move(colors)),
      document_(document ? std::move(*document) : std::string()),
      parser_(document ? std::make_unique<ColorSchemerXMLParser>() : nullptr),
      maker_(now, std::move(newUniqueID)),
      expected_(parser_ ? estimatedColorsOf(document_) : colors_.size()),
      makerThread_([this] { make(); }) {}

// stopping_ is set under the lock and every waiter is woken, so a maker waiting for a free batch
// returns; the join finishes before any member is destroyed.
ColorSchemerEntryStream::~ColorSchemerEntryStream() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    makerThread_.join();
}

// Feeds the parser pieces of up to kDocumentPiece bytes until at least one new color appears or
// parsing ends; with no parser it returns false at once.
bool ColorSchemerEntryStream::readMoreColors() {
    const std::size_t known = colors_.size();
    while (parser_ && colors_.size() == known) {
        const std::string_view piece =
            std::string_view(document_).substr(documentRead_, kDocumentPiece);
        documentRead_ += piece.size();
        // last tells the parser the piece is final; an empty document gives one empty, final
        // piece.
        const bool last = documentRead_ == document_.size();
        const bool good = parser_->parse(piece, last);
        parser_->takeColors(colors_);
        if (!good || last) {
            // The parser is dropped when it fails or finishes; a bad status throws only after the
            // colors parsed so far were taken.
            const ColorSchemerDocument status = parser_->status();
            parser_.reset();
            if (status.status != ColorSchemerDocument::Status::ok) {
                throw ColorSchemerDocumentError(status);
            }
        }
    }
    return colors_.size() > known;
}

// Producer over a ring of kBatches slots: it waits until slot k is free, fills it outside the
// lock, marks it ready, and stops after a final or failed batch.
void ColorSchemerEntryStream::make() {
    for (std::size_t k = 0;; ++k) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || !ready_[k % kBatches]; });
            if (stopping_) {
                return;
            }
        }
        Batch& batch = batches_[k % kBatches];
        // Filling is done without the lock because the consumer reads no slot until it is marked
        // ready.
        fill(batch);
        {
            const std::lock_guard lock(mutex_);
            ready_[k % kBatches] = true;
        }
        changed_.notify_all();
        if (batch.last || batch.failure) {
            return;
        }
    }
}

void ColorSchemerEntryStream::fill(Batch& batch) {
    batch.count = 0;
    batch.last = false;
    batch.failure = nullptr;
    try {
        while (batch.count < kBatchEntries) {
            // The document is read further only when every known color has become a draft; after
            // construction only this thread touches colors_.
            if (colorsMade_ == colors_.size() && !readMoreColors()) {
                batch.last = true;
                return;
            }
            maker_.makeDraft(colors_[colorsMade_], batch.drafts[batch.count]);
            ++colorsMade_;
            ++batch.count;
        }
    } catch (...) {
        // An exception ends the batch and is rethrown to the reader only after the entries made
        // before it.
        batch.failure = std::current_exception(); // the entries before it are good
    }
}

std::size_t ColorSchemerEntryStream::size() const {
    // Before the end, the estimate; after it, the number of entries actually given.
    return ended_ ? next_ : expected_;
}

bool ColorSchemerEntryStream::takeNextBatch() {
    // The previous batch is checked for a failure or the end before waiting for the next one.
    if (taken_ > 0) {
        const Batch& read = batches_[(taken_ - 1) % kBatches];
        if (read.failure) {
            std::rethrow_exception(read.failure);
        }
        if (read.last) {
            return false;
        }
    }
    {
        std::unique_lock lock(mutex_);
        // Waits until the maker has marked the next slot ready.
        changed_.wait(lock, [&] { return ready_[taken_ % kBatches]; });
    }
    const Batch& taken = batches_[taken_++ % kBatches];
    start_ = end_;
    end_ += taken.count;
    // An empty batch still carries last or failure, and the recursive call's check reports it.
    return taken.count > 0 || takeNextBatch(); // an empty batch says why it is empty
}

void ColorSchemerEntryStream::giveBackDone(std::size_t index) {
    // The batch before the one being read holds entry start_ - 1, needed until the entry after
    // start_ is asked for.
    if (taken_ >= 2 && givenBack_ + 2 == taken_ && index > start_) {
        {
            const std::lock_guard lock(mutex_);
            ready_[givenBack_ % kBatches] = false;
        }
        ++givenBack_;
        changed_.notify_all();
    }
}

std::optional<library::FlatRecord> ColorSchemerEntryStream::entry(std::size_t index) {
    // Entries must be asked for strictly in order, each once.
    if (index != next_) {
        throw std::logic_error("entries are asked for in order, each once");
    }
    if (ended_) {
        return std::nullopt;
    }
    giveBackDone(index);
    // index == end_ means the current batch is used up, so the next one is taken.
    if (index == end_ && !takeNextBatch()) {
        ended_ = true;
        return std::nullopt;
    }
    ++next_;
    // index - start_ is the entry's position within the batch just taken.
    return batches_[(taken_ - 1) % kBatches].drafts[index - start_].record();
}

} // namespace exchange
} // namespace tw
