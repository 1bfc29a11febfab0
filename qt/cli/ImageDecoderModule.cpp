// SPDX-License-Identifier: GPL-3.0-or-later
// The image module of tintwell-cli: decodes image files with Qt's image readers, so that the
// command-line tool itself links no Qt.

#include "cli/QtModuleEntries.h"
#include "qt/image/ImageFileReader.h"

#include <exception>

extern "C" __attribute__((visibility("default"))) int
tintwell_cli_decode_image_v1(const char* path, TintwellCliImageAllocator allocate, void* context) {
    try {
        return tw::qt::readImageFileInto(
                   path, [&](int width, int height) { return allocate(context, width, height); })
                   ? 1
                   : 0;
    } catch (const std::exception&) {
        return 0; // out of memory while decoding: not an image that can be read
    }
}
