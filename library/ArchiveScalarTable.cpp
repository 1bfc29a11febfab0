// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchiveScalarTable.h"

#include "KeyedArchiveError.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace tw::library {

namespace {

// Entries are kept in blocks of 4-byte units that never move. Blocks start small, for the many
// small archives, and double up to kBlockUnits. An entry's position is its block's number
// times kBlockUnits, plus its first unit in the block.
constexpr std::size_t kBlockUnits = 1u << 20;
constexpr std::size_t kFirstBlockUnits = 1u << 12;
constexpr std::size_t kHeaderUnits = sizeof(ArchiveScalar) / 4;
static_assert(sizeof(ArchiveScalar) % 4 == 0);

constexpr std::size_t unitsOf(std::size_t bytes) {
    return kHeaderUnits + (bytes + 3) / 4;
}
// No block is larger than kBlockUnits (or positions in it would name the next block's): the
// largest entry fits in one.
static_assert(unitsOf(ArchiveScalarTable::kLargestFound) <= kBlockUnits);

} // namespace

ArchiveScalarTable::ArchiveScalarTable() = default;
ArchiveScalarTable::~ArchiveScalarTable() = default;

ArchiveScalar& ArchiveScalarTable::entryAt(std::uint32_t position) const {
    auto* units = static_cast<std::uint32_t*>(blocks_[position / kBlockUnits].data());
    return *reinterpret_cast<ArchiveScalar*>(units + position % kBlockUnits);
}

ArchiveScalar& ArchiveScalarTable::add(std::string_view encoded, std::uint32_t object,
                                       std::uint32_t* position) {
    const std::size_t units = unitsOf(encoded.size());
    assert(units <= kBlockUnits);
    if (blocks_.empty() || blockUsed_ + units > blockCapacity_) {
        blockCapacity_ =
            std::min(kBlockUnits, kFirstBlockUnits << std::min<std::size_t>(blocks_.size(), 8));
        blockCapacity_ = std::max(blockCapacity_, units);
        blocks_.emplace_back(blockCapacity_ * sizeof(std::uint32_t));
        blockUsed_ = 0;
    }
    const std::uint64_t at = (blocks_.size() - 1) * std::uint64_t{kBlockUnits} + blockUsed_;
    if (at >= UINT32_MAX) {
        throw KeyedArchiveError("the records hold too many distinct values to be written");
    }
    auto* units0 = static_cast<std::uint32_t*>(blocks_.back().data()) + blockUsed_;
    blockUsed_ += units;
    auto* entry = reinterpret_cast<ArchiveScalar*>(units0);
    *entry = {object, 0, 0, static_cast<std::uint32_t>(encoded.size())};
    if (!encoded.empty()) { // an empty view may have no address to copy from
        std::memcpy(entry + 1, encoded.data(), encoded.size());
    }
    if (position) {
        *position = static_cast<std::uint32_t>(at);
    }
    return *entry;
}

void ArchiveScalarTable::prefetch(std::uint32_t hash) const {
    if (slotCount_ > 0) {
        __builtin_prefetch(slots() + (hash & (slotCount_ - 1)));
    }
}

void ArchiveScalarTable::reserve(std::size_t count) {
    std::size_t slotCount = slotCount_ == 0 ? 1024 : slotCount_;
    while ((used_ + count) * 10 > slotCount * 7) {
        slotCount *= 2;
    }
    if (slotCount != slotCount_) {
        grow(slotCount);
    }
}

void ArchiveScalarTable::grow(std::size_t slotCount) {
    HugePageBuffer table(slotCount * sizeof(Slot));
    auto* grown = static_cast<Slot*>(table.data());
    const std::size_t mask = slotCount - 1;
    for (std::size_t i = 0; i < slotCount_; ++i) {
        const Slot& slot = slots()[i];
        if (slot.position != 0) {
            std::size_t at = slot.hash & mask;
            while (grown[at].position != 0) {
                at = (at + 1) & mask;
            }
            grown[at] = slot;
        }
    }
    slots_ = std::move(table);
    slotCount_ = slotCount;
}

} // namespace tw::library
