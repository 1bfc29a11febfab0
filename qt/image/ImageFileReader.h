// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "imageanalysis/RgbaImage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tw::qt {

// Decodes an image file (any format the image plug-ins read: PNG, JPEG, GIF, BMP, WebP, TIFF,
// ...) into sRGB RGBA bytes. A file holding several images (an animated GIF, a multi-page TIFF)
// gives its last image. An embedded color profile is converted to sRGB; an orientation tag is
// applied, so the left column is the left edge the user sees. None when the file is missing or
// is not an image that can be decoded.
//
// Needs no application object; callable from any thread.
std::optional<RgbaImage> readImageFile(const std::string& path);

// The same decoding into memory the caller hands out: allocate(width, height) returns room for
// width * height * 4 bytes in the layout of RgbaImage, or null to give up; the decoder may write
// there as it decodes. It may be asked again (the image turned out another size or format):
// the room asked for last holds the image. False when the file cannot be decoded or the room
// was refused.
bool readImageFileInto(const std::string& path,
                       const std::function<std::uint8_t*(int width, int height)>& allocate);

} // namespace tw::qt
