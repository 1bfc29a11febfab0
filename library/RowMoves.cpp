// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowMoves.h"

#include "KeyedArchive.h"
#include "KeyedArchiveError.h"

#include <algorithm>

namespace tw::library {

// The drop target is clamped to the list's size, so a target past the end appends the moved rows.
IndexSet moveRows(std::vector<Value>& rows, const IndexSet& indexes, std::size_t targetRow) {
    const std::size_t target = std::min(targetRow, rows.size());
    IndexSet valid;
    for (const std::size_t index : indexes.indexes()) {
        if (index < rows.size()) {
            valid.addIndex(index);
        }
    }
    // Worked example: rows 0..5, indexes {1,4}, target 3. One moved row lies above 3, so first is
    // 2. The remaining rows [0,2,3,5] take [1,4] at 2, giving [0,2,1,4,3,5] and the result {2,3}.
    const std::size_t above = valid.countOfIndexesInRange(0, target);
    const std::size_t first = target - above;

    std::vector<Value> moved;
    moved.reserve(valid.count());
    for (const std::size_t index : valid.indexes()) {
        // The moved rows are copied out here. The rows that stay are moved out in the next pass.
        moved.push_back(rows[index]);
    }
    std::vector<Value> remaining;
    remaining.reserve(rows.size() - moved.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!valid.containsIndex(i)) {
            remaining.push_back(std::move(rows[i]));
        }
    }
    // first never exceeds the remaining size. The rows moved from at or below the target number at
    // most size − target, so target − above ≤ size − count.
    remaining.insert(remaining.begin() + static_cast<std::ptrdiff_t>(first),
                     std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    rows = std::move(remaining);

    IndexSet result;
    for (std::size_t i = 0; i < valid.count(); ++i) {
        result.addIndex(first + i);
    }
    return result;
}

std::optional<IndexSet> performMoveDrop(std::vector<Value>& rows,
                                        const std::vector<std::uint8_t>& payload, long dropRow) {
    IndexSet indexes;
    try {
        // A payload that fails to decode returns before moveRows, so the rows stay untouched.
        indexes = decodeIndexSetArchive(payload.data(), payload.size());
    } catch (const KeyedArchiveError&) {
        return std::nullopt;
    }
    // A negative drop row is read as row 0.
    return moveRows(rows, indexes, dropRow < 0 ? 0 : static_cast<std::size_t>(dropRow));
}

} // namespace tw::library
