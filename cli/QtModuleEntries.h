// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The entry points of the modules that tintwell-cli loads when a command needs Qt. Plain C
// types only, so the executable and a module share no C++ object layout. The version is part
// of each symbol's name: a module from another build is refused rather than misread.

#include <cstddef>
#include <cstdint>

// Module "tintwell-cli-image.so": decoding image files.
//
// Decodes the image file at path (the last image of a file holding several, oriented as
// shown, converted to sRGB). allocate(context, width, height) returns room for width * height
// * 4 bytes, rows top to bottom, red, green, blue, alpha (not premultiplied), or null when it
// cannot; the module fills that room. It may be called again (the image turned out another
// size): the room returned last holds the image. Returns 1 when the image was decoded, 0 when the
// file is missing, is no image that can be decoded or the room was refused.
#define TINTWELL_CLI_DECODE_IMAGE "tintwell_cli_decode_image_v1"
using TintwellCliImageAllocator = std::uint8_t* (*)(void* context, int width, int height);
using TintwellCliDecodeImage = int (*)(const char* path, TintwellCliImageAllocator allocate,
                                       void* context);

// Module "tintwell-cli-pdf.so": printing a web page to PDF with the web engine.
//
// Prints the HTML page of htmlLength bytes (UTF-8) to a one-page US Letter PDF and hands its
// bytes to receive(context, bytes, size), once; the tool writes the file itself. Returns 1 when
// the page was printed; otherwise 0 with a reason (UTF-8, NUL-terminated, cut to errorCapacity
// bytes) in error.
#define TINTWELL_CLI_PRINT_PDF "tintwell_cli_print_pdf_v2"
using TintwellCliPdfReceiver = void (*)(void* context, const char* bytes, std::size_t size);
using TintwellCliPrintPdf = int (*)(const char* html, std::size_t htmlLength,
                                    TintwellCliPdfReceiver receive, void* context, char* error,
                                    std::size_t errorCapacity);

// The modules' file names, as built beside tintwell-cli.
#define TINTWELL_CLI_IMAGE_MODULE "tintwell-cli-image.so"
#define TINTWELL_CLI_PDF_MODULE "tintwell-cli-pdf.so"
