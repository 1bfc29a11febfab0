// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HugePageBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tw::library {

// A scalar of a keyed archive (a text, number, boolean or data object) as the archive writer
// keeps it: its property-list object, written once; the archive number it has once the archive
// holds it as a value (0 before: number 0 is "$null", never a scalar's); and the reference
// object to that number once the archive refers to it (0 before: object 0 is never a
// reference). Its encoding follows it.
struct ArchiveScalar {
    std::uint32_t object;
    std::uint32_t number;
    std::uint32_t reference;
    std::uint32_t size; // of the encoding kept (none for scalars that are not looked for)

    std::string_view encoding() const { return {reinterpret_cast<const char*>(this + 1), size}; }
};

// The scalars of an archive being written, found by their encoding: equal scalars are one
// object, with one number and one reference object. Entries never move while the table lives.
// Scalars over kLargestFound bytes are not looked for: each is an entry of its own, as keeping
// them would cost as much memory as they take in the file.
class ArchiveScalarTable {
public:
    static constexpr std::size_t kLargestFound = 64u << 10;

    ArchiveScalarTable();
    ~ArchiveScalarTable();
    ArchiveScalarTable(const ArchiveScalarTable&) = delete;
    ArchiveScalarTable& operator=(const ArchiveScalarTable&) = delete;

    // The entry of the scalar encoded so (hash being plistScalarHash(encoded)): found, or
    // added with the object writeObject() writes.
    template <typename WriteObject>
    ArchiveScalar& scalar(std::string_view encoded, std::uint32_t hash,
                          const WriteObject& writeObject);

    // Makes room for this many more scalars at once rather than step by step.
    void reserve(std::size_t count);
    // Starts loading the place where a scalar of that hash is looked for. Out of line on
    // purpose: a caller whose only effect is prefetching would otherwise be seen as having no
    // effect at all, and its call dropped by the compiler (GCC 12 does, at -O2).
    void prefetch(std::uint32_t hash) const;

private:
    // A slot of the open-addressing index: where the entry is (plus one; 0 when empty) and
    // its hash, which spares most comparisons with other scalars' encodings.
    struct Slot {
        std::uint32_t position;
        std::uint32_t hash;
    };
    Slot* slots() const { return static_cast<Slot*>(slots_.data()); }
    ArchiveScalar& entryAt(std::uint32_t position) const;
    ArchiveScalar& add(std::string_view encoded, std::uint32_t object, std::uint32_t* position);
    void grow(std::size_t slotCount);

    HugePageBuffer slots_;
    std::size_t slotCount_ = 0; // a power of two
    std::size_t used_ = 0;
    std::vector<HugePageBuffer> blocks_; // the entries
    std::size_t blockCapacity_ = 0;      // units of the last block
    std::size_t blockUsed_ = 0;
};

template <typename WriteObject>
ArchiveScalar& ArchiveScalarTable::scalar(std::string_view encoded, std::uint32_t hash,
                                          const WriteObject& writeObject) {
    if (encoded.size() > kLargestFound) {
        return add({}, writeObject(), nullptr);
    }
    if ((used_ + 1) * 10 > slotCount_ * 7) {
        grow(slotCount_ == 0 ? 1024 : slotCount_ * 2);
    }
    Slot* table = slots();
    const std::size_t mask = slotCount_ - 1;
    std::size_t slot = hash & mask;
    while (table[slot].position != 0) {
        if (table[slot].hash == hash) {
            ArchiveScalar& entry = entryAt(table[slot].position - 1);
            if (entry.encoding() == encoded) {
                return entry;
            }
        }
        slot = (slot + 1) & mask;
    }
    std::uint32_t position = 0;
    ArchiveScalar& entry = add(encoded, writeObject(), &position);
    table[slot] = {position + 1, hash};
    ++used_;
    return entry;
}

} // namespace tw::library
