// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorSchemerImport.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tw {
inline namespace exchange {

// A ColorSchemer Studio document found faulty while its entries were being made.
class ColorSchemerDocumentError : public std::runtime_error {
public:
    explicit ColorSchemerDocumentError(ColorSchemerDocument document)
        : std::runtime_error("the ColorSchemer Studio document cannot be imported"),
          document_(std::move(document)) {}
    // Its status and what is wrong; no colors.
    const ColorSchemerDocument& document() const { return document_; }

private:
    ColorSchemerDocument document_;
};

// The entries of an imported palette made on a thread of their own, ahead of the one that
// writes them: the making and the writing of a large palette take about the same time. They
// are made in batches that change hands whole: the making thread fills the next batches while
// the writing thread reads one. size() and entry() are the writing thread's; an entry stays
// valid as long as ItemsMadeWhileWriting asks. A failure while making is raised by the call
// that asks for the entry that could not be made.
class ColorSchemerEntryStream {
public:
    // The entries of colors read already.
    ColorSchemerEntryStream(std::vector<std::array<float, 3>> colors, library::Date now,
                            std::function<std::string()> newUniqueID);
    // The entries of a ColorSchemer Studio document's colors, read on the same thread as they
    // are made. A faulty document (see readColorSchemerXML) raises ColorSchemerDocumentError
    // from the call that asks for the first entry it cannot give.
    ColorSchemerEntryStream(std::string document, library::Date now,
                            std::function<std::string()> newUniqueID);
    // Stops the making thread, whether or not every entry was asked for.
    ~ColorSchemerEntryStream();
    ColorSchemerEntryStream(const ColorSchemerEntryStream&) = delete;
    ColorSchemerEntryStream& operator=(const ColorSchemerEntryStream&) = delete;

    // The number of entries: exact for colors read already, else an estimate until entry()
    // has said there are no more.
    std::size_t size() const;
    // The entry of the index-th color; none after the last. index is the one after the
    // previous call's (0 at first).
    std::optional<library::FlatRecord> entry(std::size_t index);

private:
    // Batches in turn, and the entries of each: the making may run kBatches - 2 batches
    // ahead of the writing.
    static constexpr std::size_t kBatches = 8;
    static constexpr std::size_t kBatchEntries = 128;
    // The pieces in which a document is read.
    static constexpr std::size_t kDocumentPiece = 64u << 10;

    // Entries made and handed over together. Only a last batch, or one whose making failed,
    // holds fewer than kBatchEntries.
    struct Batch {
        std::array<ColorSchemerEntryDraft, kBatchEntries> drafts;
        std::size_t count = 0;
        bool last = false;          // no entries follow
        std::exception_ptr failure; // why the entry after these could not be made
    };

    // The colors read already, or none and the document to read them from.
    ColorSchemerEntryStream(std::vector<std::array<float, 3>> colors,
                            std::optional<std::string> document, library::Date now,
                            std::function<std::string()> newUniqueID);
    // The making thread.
    void make();
    void fill(Batch& batch);
    // Reads the document on until more colors are known or it ends; false at its end.
    bool readMoreColors();
    // The writing thread: takes the next batch once it is ready; false when none follows.
    bool takeNextBatch();
    // Hands back the batch before the one being read once its last entry is no longer needed.
    void giveBackDone(std::size_t index);

    // Batch k is batches_[k % kBatches]. The only state both threads change: whose each batch
    // is, ready_[k % kBatches] being true from when the making thread hands it over until the
    // writing thread gives it back; and whether to stop.
    std::unique_ptr<Batch[]> batches_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<bool, kBatches> ready_{};
    bool stopping_ = false;

    // The making thread's own.
    std::vector<std::array<float, 3>> colors_;
    const std::string document_;
    std::unique_ptr<ColorSchemerXMLParser> parser_; // while the document is read
    std::size_t documentRead_ = 0;
    std::size_t colorsMade_ = 0;
    ColorSchemerEntryMaker maker_;

    // The writing thread's own.
    const std::size_t expected_;
    std::size_t next_ = 0;      // the entry asked for next
    std::size_t taken_ = 0;     // batches taken
    std::size_t givenBack_ = 0; // batches given back
    std::size_t start_ = 0;     // the first entry of the batch being read
    std::size_t end_ = 0;       // the entry after its last
    bool ended_ = false;        // every entry was given

    std::thread makerThread_; // last: it starts once everything else is made
};

} // namespace exchange
} // namespace tw
