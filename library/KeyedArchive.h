// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FlatRecord.h"
#include "Value.h"
#include "colormodel/IndexSet.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tw::library {

// The platform's keyed archive (NSKeyedArchiver as a binary property list) of the records:
// dictionaries, arrays, texts, numbers, booleans, dates, data and colors.

// A decoded archive may take at most this many bytes per byte of its file, plus the constant;
// larger expansions (objects shared too often) are refused.
inline constexpr std::uint64_t kDecodedBytesPerFileByte = 128;
inline constexpr std::uint64_t kDecodedBytesConstant = 16u << 20;

// Decodes an archive whose root object is a dictionary. Input is untrusted: anything outside
// the accepted classes and shapes raises KeyedArchiveError naming the problem.
RecordRef decodeKeyedArchive(const std::uint8_t* data, std::size_t size);
inline RecordRef decodeKeyedArchive(const std::vector<std::uint8_t>& bytes) {
    return decodeKeyedArchive(bytes.data(), bytes.size());
}

// Encodes a record as the root of an archive the platform archiver would write. Raises
// KeyedArchiveError when the records contain themselves.
std::vector<std::uint8_t> encodeKeyedArchive(const Record& root);

// Items of a list made while the archive is written, one at a time, and not kept: a list of
// hundreds of thousands of records need not be held to be saved. They follow the list's own
// items, as records made flat: record(i) gives the i-th, or none after the last; count is how
// many are expected (room is made for them). Made items are not shared with other objects.
// A made record stays valid until the one after the next is asked for: the writer looks at
// record i + 1 while it still writes record i.
struct ItemsMadeWhileWriting {
    const List* list = nullptr;
    std::size_t count = 0;
    std::function<std::optional<FlatRecord>(std::size_t index)> record;
};

// The same bytes, handed to the sink in pieces as they are made, so that the archive is never
// held whole. When the encoding fails the sink has had part of the bytes: they are to be thrown
// away.
using ArchiveSink = std::function<void(const std::uint8_t*, std::size_t)>;
void encodeKeyedArchive(const Record& root, const ArchiveSink& sink,
                        const std::vector<ItemsMadeWhileWriting>& madeWhileWriting = {});

// The archive of a set of row indexes, as table drags carry it.
IndexSet decodeIndexSetArchive(const std::uint8_t* data, std::size_t size);
std::vector<std::uint8_t> encodeIndexSetArchive(const IndexSet& indexes);

} // namespace tw::library
