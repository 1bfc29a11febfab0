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
// writes them: the making and the writing of a large palette take about the same time.
// Entries are asked for in document order, each once; an entry stays valid until the one after
// the next is asked for, as the archive writer needs. A failure while making is raised by the
// call that asks for that entry.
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
    std::size_t size();
    // The entry of the index-th color; none after the last. index is the one after the
    // previous call's (0 at first).
    std::optional<library::FlatRecord> entry(std::size_t index);

private:
    // Drafts made ahead of the writer, how many are handed over at once, and the pieces in
    // which a document is read.
    static constexpr std::size_t kAhead = 1024;
    static constexpr std::size_t kBatch = 32;
    static constexpr std::size_t kDocumentPiece = 64u << 10;

    // The colors read already, or none and the document to read them from.
    ColorSchemerEntryStream(std::vector<std::array<float, 3>> colors,
                            std::optional<std::string> document, library::Date now,
                            std::function<std::string()> newUniqueID);
    void make();
    // Reads the document on until more colors are known or it ends; false at its end.
    bool readMoreColors();

    std::vector<std::array<float, 3>> colors_;
    const std::string document_;
    std::unique_ptr<ColorSchemerXMLParser> parser_; // while the document is read
    std::size_t documentRead_ = 0;
    std::size_t expected_ = 0;
    ColorSchemerEntryMaker maker_;
    std::unique_ptr<ColorSchemerEntryDraft[]> drafts_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t made_ = 0;     // entries ready (under mutex_)
    std::size_t released_ = 0; // entries the writer is done with (under mutex_)
    bool ended_ = false;       // made_ is every entry (under mutex_)
    bool stopping_ = false;    // (under mutex_)
    std::exception_ptr failure_;
    // The writer's own copies, updated a batch at a time.
    std::size_t madeSeen_ = 0;
    std::size_t next_ = 0;
    std::thread makerThread_;
};

} // namespace exchange
} // namespace tw
