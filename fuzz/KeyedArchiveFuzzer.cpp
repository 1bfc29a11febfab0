// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the keyed-archive decoder on arbitrary bytes. Anything it accepts must
// encode again into an archive it accepts.

#include "library/KeyedArchive.h"
#include "library/KeyedArchiveError.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tw::library;
    try {
        const RecordRef root = decodeKeyedArchive(data, size);
        const auto encoded = encodeKeyedArchive(*root);
        try {
            decodeKeyedArchive(encoded);
        } catch (const KeyedArchiveError&) {
            std::abort(); // we wrote an archive we cannot read
        }
    } catch (const KeyedArchiveError&) {
    }
    try {
        decodeIndexSetArchive(data, size);
    } catch (const KeyedArchiveError&) {
    }
    return 0;
}
