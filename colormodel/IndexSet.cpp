// SPDX-License-Identifier: GPL-3.0-or-later
#include "IndexSet.h"

namespace tw {
inline namespace colormodel {

std::optional<std::size_t> IndexSet::firstIndex() const {
    if (indexes_.empty()) {
        return std::nullopt;
    }
    return *indexes_.begin();
}

std::optional<std::size_t> IndexSet::lastIndex() const {
    if (indexes_.empty()) {
        return std::nullopt;
    }
    return *indexes_.rbegin();
}

std::optional<std::size_t> IndexSet::indexGreaterThanOrEqualToIndex(std::size_t index) const {
    const auto it = indexes_.lower_bound(index);
    if (it == indexes_.end()) {
        return std::nullopt;
    }
    return *it;
}

std::optional<std::size_t> IndexSet::indexGreaterThanIndex(std::size_t index) const {
    const auto it = indexes_.upper_bound(index);
    if (it == indexes_.end()) {
        return std::nullopt;
    }
    return *it;
}

std::size_t IndexSet::countOfIndexesInRange(std::size_t start, std::size_t length) const {
    // The end is computed without overflow: a range that reaches past the largest index counts
    // everything from start on.
    std::size_t count = 0;
    for (auto i = indexGreaterThanOrEqualToIndex(start); i && *i - start < length;
         i = indexGreaterThanIndex(*i)) {
        ++count;
    }
    return count;
}

} // namespace colormodel
} // namespace tw
