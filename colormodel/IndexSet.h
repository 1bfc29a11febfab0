// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <set>

namespace tw {
inline namespace colormodel {

// An ordered set of row indexes.
class IndexSet {
public:
    IndexSet() = default;
    IndexSet(std::initializer_list<std::size_t> indexes) : indexes_(indexes) {}

    void addIndex(std::size_t index) { indexes_.insert(index); }
    void removeIndex(std::size_t index) { indexes_.erase(index); }
    bool containsIndex(std::size_t index) const { return indexes_.contains(index); }
    std::size_t count() const { return indexes_.size(); }
    bool empty() const { return indexes_.empty(); }
    std::optional<std::size_t> firstIndex() const;
    std::optional<std::size_t> lastIndex() const;
    // The first index at or after the given one.
    std::optional<std::size_t> indexGreaterThanOrEqualToIndex(std::size_t index) const;
    std::optional<std::size_t> indexGreaterThanIndex(std::size_t index) const;

    // How many indexes lie in start ..< start + length.
    std::size_t countOfIndexesInRange(std::size_t start, std::size_t length) const;

    const std::set<std::size_t>& indexes() const { return indexes_; }
    bool operator==(const IndexSet&) const = default;

private:
    std::set<std::size_t> indexes_;
};

} // namespace colormodel
} // namespace tw
