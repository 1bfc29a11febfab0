// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteFiles.h"

#include "CommandLine.h"
#include "library/ArchiveFiles.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

namespace tw::cli {

namespace keys = library::keys;

std::vector<library::RecordRef> palettesOfFile(const std::string& path) {
    // An unreadable file is bad input, so its logged problem text becomes a UsageError.
    const auto read = library::readArchiveFile(path);
    if (!read) {
        throw UsageError(library::logTextOf(read.problem()));
    }
    const library::RecordRef& root = *read;
    std::vector<library::RecordRef> palettes;
    // A library file keeps its palettes in a list, and items that are no records are skipped. An
    // empty list therefore returns no palettes rather than throwing.
    if (const auto list = root->listOf(keys::kPalettes)) {
        for (const auto& item : list->items()) {
            if (auto palette = item.record()) {
                palettes.push_back(std::move(palette));
            }
        }
        return palettes;
    }
    // A palette file holds one palette record under its own key. It is checked only when there is
    // no palettes list.
    if (const auto* value = root->find(keys::kPalette); value && value->record()) {
        return {value->record()};
    }
    throw UsageError(path + ": holds neither a library nor a palette");
}

library::RecordRef choosePalette(const std::vector<library::RecordRef>& palettes,
                                 const std::string& choice, const std::string& path) {
    // Only plain digits count as an index, so "-1" or "+2" is looked up as a title. A title made
    // only of digits can never be chosen by title.
    const bool isIndex =
        !choice.empty() && choice.find_first_not_of("0123456789") == std::string::npos;
    if (isIndex) {
        const long long index = parseInteger(choice, "--palette");
        // For example, with 3 palettes the choice "3" gives "PATH has 3 palettes; there is no
        // palette 3".
        if (index < 0 || static_cast<std::size_t>(index) >= palettes.size()) {
            throw UsageError(path + " has " + counted(palettes.size(), "palette", "palettes") +
                             "; there is no palette " + choice);
        }
        return palettes[static_cast<std::size_t>(index)];
    }
    // The first palette with an exactly equal title wins; later palettes with the same title
    // cannot be chosen this way.
    for (const auto& palette : palettes) {
        if (palette->textOf(keys::kTitle) == choice) {
            return palette;
        }
    }
    throw UsageError(path + " has no palette titled '" + choice + "'");
}

} // namespace tw::cli
