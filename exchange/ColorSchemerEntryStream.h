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
#include <string>
#include <thread>
#include <vector>

namespace tw {
inline namespace exchange {

// The entries of an imported palette made on a thread of their own, ahead of the one that
// writes them: the making and the writing of a large palette take about the same time.
// Entries are asked for in document order, each once; an entry stays valid until the one after
// the next is asked for, as the archive writer needs. A failure while making is raised by the call that asks for that entry.
class ColorSchemerEntryStream {
public:
    ColorSchemerEntryStream(std::vector<std::array<float, 3>> colors, library::Date now,
                            std::function<std::string()> newUniqueID);
    // Stops the making thread, whether or not every entry was asked for.
    ~ColorSchemerEntryStream();
    ColorSchemerEntryStream(const ColorSchemerEntryStream&) = delete;
    ColorSchemerEntryStream& operator=(const ColorSchemerEntryStream&) = delete;

    std::size_t size() const { return colors_.size(); }
    // The entry of colors[index]; index is the one after the previous call's (0 at first).
    library::FlatRecord entry(std::size_t index);

private:
    // Drafts made ahead of the writer, and how many are handed over at once.
    static constexpr std::size_t kAhead = 512;
    static constexpr std::size_t kBatch = 32;

    void make();

    const std::vector<std::array<float, 3>> colors_;
    ColorSchemerEntryMaker maker_;
    std::unique_ptr<ColorSchemerEntryDraft[]> drafts_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t made_ = 0;     // entries ready (under mutex_)
    std::size_t released_ = 0; // entries the writer is done with (under mutex_)
    bool stopping_ = false;    // (under mutex_)
    std::exception_ptr failure_;
    // The writer's own copies, updated a batch at a time.
    std::size_t madeSeen_ = 0;
    std::size_t next_ = 0;
    std::thread makerThread_;
};

} // namespace exchange
} // namespace tw
