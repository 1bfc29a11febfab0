// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwatchExchangeReader.h"

#include "BigEndianReader.h"
#include "LabColor.h"
#include "PaletteText.h"

#include <cmath>

namespace tw {
inline namespace exchange {

namespace {

constexpr std::uint16_t kGroupStart = 0xC001;
constexpr std::uint16_t kGroupEnd = 0xC002;
constexpr std::uint16_t kColorEntry = 0x0001;
// Each block starts with a 2-byte type and a 4-byte length. So every block takes at least 6 bytes,
// which gives a bound on the claimed block count.
constexpr std::size_t kBlockHeaderSize = 6;

std::string blockName(BigEndianReader& reader) {
    const std::uint16_t length = reader.u16(); // code units, terminator included
    return paletteText::utf8FromUtf16WithoutNul(reader.utf16(length));
}

// Reads one 32-bit float. NaN and infinities are refused so that no non-finite value reaches a
// ColorValue; finite values are not range-checked.
double component(BigEndianReader& reader, std::size_t block) {
    const float value = reader.f32();
    if (!std::isfinite(value)) {
        throw PaletteFileError("color block " + std::to_string(block) +
                               " holds a value that is not a number");
    }
    return value;
}

ColorValue colorOfBlock(BigEndianReader& reader, std::size_t block) {
    // The 4-byte model tag is matched exactly, trailing space included ("RGB ", "LAB "). The tag
    // is followed by one float for each component of the model.
    const std::string_view model = reader.take(4);
    if (model == "RGB ") {
        const double r = component(reader, block);
        const double g = component(reader, block);
        const double b = component(reader, block);
        return ColorValue::colorWithCalibratedRed(r, g, b, 1.0);
    }
    if (model == "CMYK") {
        double cmyk[4];
        for (double& c : cmyk) {
            c = component(reader, block);
        }
        const auto color = ColorValue::colorWithDeviceCyan(cmyk[0], cmyk[1], cmyk[2], cmyk[3], 1.0);
        // CMYK becomes calibrated RGB when a conversion exists; otherwise the device CMYK color
        // itself is kept.
        return color.colorUsingColorSpace(ColorSpace::calibratedRGB).value_or(color);
    }
    if (model == "LAB ") {
        const double l = component(reader, block);
        const double a = component(reader, block);
        const double b = component(reader, block);
        return srgbColorFromLabD50(l * 100.0, a, b); // lightness is stored as 0…1
    }
    if (model == "Gray") {
        return ColorValue::colorWithCalibratedWhite(component(reader, block), 1.0);
    }
    throw PaletteFileError("color block " + std::to_string(block) + " uses the color model \"" +
                           paletteText::onOneLine(model) +
                           "\", which is none of RGB, CMYK, LAB and Gray");
}

} // namespace

// Only the four-byte signature is tested here; the version and the content are checked by
// readSwatchExchange.
bool looksLikeSwatchExchange(std::string_view bytes) {
    return bytes.starts_with("ASEF");
}

std::vector<ImportedPalette> readSwatchExchange(std::string_view bytes,
                                                const std::string& fallbackName) {
    if (!looksLikeSwatchExchange(bytes)) {
        throw PaletteFileError("not a swatch exchange file: it does not start with \"ASEF\"");
    }
    BigEndianReader reader(bytes);
    // Skips the signature, which was already checked above.
    reader.take(4);
    const std::uint16_t major = reader.u16();
    reader.u16(); // minor version
    if (major != 1) {
        throw PaletteFileError("swatch exchange version " + std::to_string(major) +
                               " is not supported (only version 1 is)");
    }
    const std::uint32_t blockCount = reader.u32();
    // A count above remaining / 6 cannot fit. For example, 60 bytes left allow at most 10 blocks.
    // This bounds the loop before any block is read.
    if (blockCount > reader.remaining() / kBlockHeaderSize) {
        throw PaletteFileError("the file claims " + std::to_string(blockCount) +
                               " blocks, more than its " + std::to_string(bytes.size()) +
                               " bytes can hold");
    }

    ImportedPalette ungrouped{fallbackName, {}};
    std::vector<ImportedPalette> groups;
    bool inGroup = false;
    for (std::uint32_t i = 0; i < blockCount; ++i) {
        const std::uint16_t type = reader.u16();
        const std::uint32_t length = reader.u32();
        // The length is checked against the remaining bytes before the slice is taken, so the
        // substr below stays inside the file.
        if (length > reader.remaining()) {
            throw PaletteFileError("block " + std::to_string(i + 1) + " claims " +
                                   std::to_string(length) + " bytes; the file is truncated");
        }
        const std::size_t end = reader.offset() + length;
        // The body gets its own reader over just this block, so reading a name or color stays
        // within the block's length and reports this block when it runs short.
        BigEndianReader body(bytes.substr(reader.offset(), length),
                             "block " + std::to_string(i + 1) + " is shorter than its content");
        // A group start opens a new palette. A second start without an end opens another, and
        // colors then go to the latest one.
        if (type == kGroupStart) {
            groups.push_back({blockName(body), {}});
            inGroup = true;
        } else if (type == kGroupEnd) {
            // Colors after a group end go back to the ungrouped palette.
            inGroup = false;
        } else if (type == kColorEntry) {
            std::string name = blockName(body);
            const ColorValue color = colorOfBlock(body, i + 1);
            body.u16(); // global, spot or process: the color is the same to us
            (inGroup ? groups.back() : ungrouped).colors.push_back({std::move(name), color});
        } // other block types carry nothing we use
        // Skipping to the end given by the header, not to where reading stopped, passes over
        // unread trailing fields and the bodies of unknown block types.
        reader.skipTo(end);
    }

    // A file whose groups are all empty passes this check and returns those empty palettes.
    if (groups.empty() && ungrouped.colors.empty()) {
        throw PaletteFileError("the file holds no colors");
    }
    std::vector<ImportedPalette> palettes;
    // The ungrouped palette comes first and is left out when it has no colors. Groups follow in
    // file order, empty ones included.
    if (!ungrouped.colors.empty()) {
        palettes.push_back(std::move(ungrouped));
    }
    for (auto& group : groups) {
        palettes.push_back(std::move(group));
    }
    return palettes;
}

} // namespace exchange
} // namespace tw
