// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace tw::library {

// Limits on what a binary property list may make a parser build.
struct BinaryPlistLimits {
    // No limit by default: what a file may make the decoder build grows with its size.
    std::size_t maxFileSize = SIZE_MAX;
    // Containers nested deeper than this are refused (keyed archives nest about four deep).
    unsigned maxDepth = 32;
    // The tree the parser would build, counting shared objects once per reference: its node
    // count and payload bytes may not exceed these multiples of the file size.
    std::size_t nodesPerFileByte = 4;
    std::size_t payloadBytesPerFileByte = 32;
};

// Checks the structure of a binary property list before a parser sees it: header, trailer,
// offset table, every object's marker and size against the file, references in range, no
// cycles, bounded depth and a bounded expanded size. Throws KeyedArchiveError naming the
// problem.
void checkBinaryPlist(const std::uint8_t* data, std::size_t size,
                      const BinaryPlistLimits& limits = {});

} // namespace tw::library
