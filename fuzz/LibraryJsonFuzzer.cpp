// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: `library show`'s JSON of whatever the keyed-archive decoder accepts. The
// text is written as it is made, in the layout nlohmann::json gives it: it must parse, lay out
// again to the same bytes, and build again into records. A small file may stand for far more
// output than is worth making here (a long text shared by many records): the writing stops at
// a bound, having held no more than a piece of it.

#include "cli/JsonTextWriter.h"
#include "cli/LibraryJson.h"
#include "library/KeyedArchive.h"
#include "library/KeyedArchiveError.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kLargestOutput = 8u << 20;
constexpr std::size_t kLargestPiece = 1u << 20;

struct OutputBoundReached {};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tw;
    library::RecordRef root;
    try {
        root = library::decodeKeyedArchive(data, size);
    } catch (const library::KeyedArchiveError&) {
        return 0;
    }
    std::string text;
    try {
        cli::JsonTextWriter out([&text](std::string_view piece) {
            if (piece.size() > kLargestPiece) {
                std::abort(); // the writer held a large part of the output
            }
            text += piece;
            if (text.size() > kLargestOutput) {
                throw OutputBoundReached{};
            }
        });
        cli::writeLibraryFileJson(*root, out);
    } catch (const cli::JsonShapeError&) {
        return 0;
    } catch (const OutputBoundReached&) {
        return 0;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        std::abort(); // not JSON
    }
    if (json.dump(2, ' ', false, nlohmann::json::error_handler_t::strict) != text) {
        std::abort(); // laid out otherwise than the library lays it out
    }
    try {
        library::decodeKeyedArchive(library::encodeKeyedArchive(*cli::libraryFileFromJson(json)));
    } catch (const cli::JsonShapeError&) {
        // JSON that names no library value: infinite numbers print as null, for one.
    } catch (const library::KeyedArchiveError&) {
        std::abort(); // built into an archive we cannot read
    }
    return 0;
}
