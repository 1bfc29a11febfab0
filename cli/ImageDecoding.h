// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "imageanalysis/RgbaImage.h"

#include <optional>
#include <string>

namespace tw::cli {

// Decodes an image file through the image module (see QtModuleEntries.h). None when the file
// is no image that can be read; a std::runtime_error when the module cannot be loaded.
std::optional<RgbaImage> decodeImageFile(const std::string& path);

} // namespace tw::cli
