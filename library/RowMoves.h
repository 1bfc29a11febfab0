// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Value.h"
#include "colormodel/IndexSet.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tw::library {

// Moves the rows at the indexes so that they fall just above target row r, keeping their
// order, and returns their new indexes: |I| consecutive indexes from r − b, where b is the
// number of moved rows above r. Indexes beyond the list are ignored; r is limited to the list's
// size.
IndexSet moveRows(std::vector<Value>& rows, const IndexSet& indexes, std::size_t targetRow);

// A drop of rows dragged within their own table: decodes the index-set payload of the drag and
// moves those rows above the drop row (a negative row counts as 0). None when the payload
// cannot be decoded; the rows are then left as they were.
std::optional<IndexSet> performMoveDrop(std::vector<Value>& rows,
                                        const std::vector<std::uint8_t>& payload, long dropRow);

} // namespace tw::library
