// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/Value.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tw::testsupport {

// A library of palettes, each with entries made from colors of the color model.
library::ListRef sampleLibrary(std::size_t palettes, std::size_t entriesPerPalette,
                               double date = 800000000.0);

// A library of palettes that all share one title of titleBytes bytes (repeat over and over): a
// small file that stands for far more once its text is written out for every palette.
library::ListRef palettesSharingOneTitle(std::size_t palettes, std::size_t titleBytes,
                                         const std::string& repeat = "b");

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// Writes the archive of {key: list}.
void writeArchive(const std::filesystem::path& path, const char* key, library::ListRef list);
// Sets a file's modification time, in seconds since 2001-01-01.
void setModificationTime(const std::filesystem::path& path, double secondsSinceReferenceDate);

} // namespace tw::testsupport
