// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/LibraryStore.h"
#include "library/Value.h"

#include <string_view>
#include <vector>

namespace tw::app {

// The history of current colors, newest first: at most 499 entries, never the same color twice
// in a row. Entries recorded before the library store has loaded the stored history wait here
// and join it when it arrives.
class HistoryLog {
public:
    explicit HistoryLog(library::LibraryStore& store) : store_(store) {}

    // The entries, newest first; before the load, those recorded so far.
    std::vector<library::RecordRef> entries() const;
    // Whether the newest entry has this HEX text (recording the color again would repeat it).
    bool newestIs(std::string_view hex) const;
    // Records the entry as the newest; false when it repeats the newest.
    bool record(library::RecordRef entry);
    // Once the store has loaded: the stored history newest first and capped, then the waiting
    // entries, oldest first, each recorded as now. False while there is no stored history.
    bool joinStoredHistory();

private:
    library::LibraryStore& store_;
    // Recorded before the load, newest first.
    std::vector<library::RecordRef> early_;
};

} // namespace tw::app
