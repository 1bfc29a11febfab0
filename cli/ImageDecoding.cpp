// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageDecoding.h"

#include "ModuleLoader.h"
#include "QtModuleEntries.h"

#include <stdexcept>

namespace tw::cli {

namespace {

// Called by the decoder with the image's size; context is the optional that decodeImageFile
// passes. It returns the pixel buffer to fill, or nullptr for a size of zero or less or for a
// failed allocation.
std::uint8_t* allocateImage(void* context, int width, int height) {
    auto* image = static_cast<std::optional<RgbaImage>*>(context);
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    try {
        image->emplace(width, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return (*image)->pixels.data();
}

} // namespace

std::optional<RgbaImage> decodeImageFile(const std::string& path) {
    const auto entry = loadModuleEntry(TINTWELL_CLI_IMAGE_MODULE, TINTWELL_CLI_DECODE_IMAGE);
    if (!entry) {
        throw std::runtime_error("cannot load the image decoder: " + entry.problem().detail);
    }
    // The module entry is cast to the decode function type; a result of 0 means the file is not an
    // image that can be read.
    const auto decode = reinterpret_cast<TintwellCliDecodeImage>(*entry);
    std::optional<RgbaImage> image;
    if (decode(path.c_str(), allocateImage, &image) == 0) {
        return std::nullopt;
    }
    return image;
}

} // namespace tw::cli
