// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryFixtures.h"

#include "library/ArchiveFiles.h"
#include "library/Records.h"

#include <chrono>
#include <fstream>
#include <iterator>

namespace tw::testsupport {

// Every palette gets the same date; entry e of each palette is dated date + e.
library::ListRef sampleLibrary(std::size_t palettes, std::size_t entriesPerPalette, double date) {
    using namespace library;
    auto list = makeList();
    for (std::size_t p = 0; p < palettes; ++p) {
        auto palette = newPaletteRecord(Date{date}, newUniqueID());
        palette->set("title", "Palette " + std::to_string(p));
        auto colors = palette->listOf("colors");
        for (std::size_t e = 0; e < entriesPerPalette; ++e) {
            // Hues step evenly through (0, 1), one value per entry across the whole library, so
            // each entry gets its own hue. Example: 2 palettes of 3 entries divide by 7, giving
            // 1/7 to 6/7 in order.
            const double t = static_cast<double>(p * entriesPerPalette + e + 1) /
                             static_cast<double>(palettes * entriesPerPalette + 1);
            const auto color = ColorValue::colorWithCalibratedHue(t, 0.7, 0.9, 1.0);
            colors->items().emplace_back(newColorEntry(
                currentColorStateOf(color, SchemeKind::variation), Date{date + e}, newUniqueID()));
        }
        list->items().emplace_back(palette);
    }
    return list;
}

library::ListRef palettesSharingOneTitle(std::size_t palettes, std::size_t titleBytes,
                                         const std::string& repeat) {
    using namespace library;
    std::string text;
    // Only whole copies of repeat are added, so the title may fall short of titleBytes: 10 bytes
    // of "abc" give 9.
    while (text.size() + repeat.size() <= titleBytes) {
        text += repeat;
    }
    // The title Value is built once and set on every palette.
    const Value title(std::move(text));
    auto list = makeList();
    for (std::size_t p = 0; p < palettes; ++p) {
        auto palette = makeRecord();
        palette->set("title", title);
        palette->set("colors", makeList());
        list->items().emplace_back(palette);
    }
    return list;
}

// A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Missing parent folders are made first; an existing file is truncated and replaced.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void writeArchive(const std::filesystem::path& path, const char* key, library::ListRef list) {
    writeBytes(path, library::encodeSingleKeyArchive(key, std::move(list)));
}

void setModificationTime(const std::filesystem::path& path, double secondsSinceReferenceDate) {
    // The offset to Unix seconds is added, then the double seconds are cast to system_clock ticks
    // (duration_cast truncates toward zero) and mapped to the file clock.
    const auto system = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(secondsSinceReferenceDate +
                                          library::kReferenceDateUnixSeconds)));
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(system));
}

} // namespace tw::testsupport
