// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoshopSwatchReader.h"

#include "BigEndianReader.h"
#include "LabColor.h"
#include "PaletteText.h"

#include <algorithm>

namespace tw {
inline namespace exchange {

namespace {

// A version 1 color is a 16-bit space number plus four 16-bit values.
constexpr std::size_t kVersion1ColorSize = 10;
constexpr std::size_t kVersion2ColorSize = 14; // at least: the color, a zero and the name length

// The space numbers as the file stores them; any other number is refused in colorOf.
enum Space : std::uint16_t {
    kRGB = 0,
    kHSB = 1,
    kCMYK = 2,
    kLab = 7,
    kGrayscale = 8,
    kWideCMYK = 9,
};

// The number is the 1-based position of the color, used only in the error message.
ColorValue colorOf(std::uint16_t space, const std::uint16_t v[4], std::size_t number) {
    // Scales a 16-bit value to 0..1: 65535 gives 1.0.
    const auto unit = [](std::uint16_t value) { return value / 65535.0; };
    // Reads the bits as a two's-complement 16-bit number, so 65336 becomes -200.
    const auto signedValue = [](std::uint16_t value) {
        return static_cast<double>(static_cast<std::int16_t>(value));
    };
    switch (space) {
    case kRGB:
        return ColorValue::colorWithCalibratedRed(unit(v[0]), unit(v[1]), unit(v[2]), 1.0);
    case kHSB:
        // All three HSB values, hue included, are scaled to 0..1.
        return ColorValue::colorWithCalibratedHue(unit(v[0]), unit(v[1]), unit(v[2]), 1.0);
    case kCMYK:
    case kWideCMYK: {
        // Photoshop's CMYK runs from 65535 (no ink) to 0 (full ink); the wide form from 0 to
        // 10000 (full ink).
        double ink[4];
        for (int i = 0; i < 4; ++i) {
            // For example, a CMYK value of 65535 gives ink 0, and a wide value of 5000 gives ink
            // 0.5. Wide values above 10000 are capped at full ink.
            ink[i] = space == kCMYK ? 1.0 - unit(v[i]) : std::min(v[i] / 10000.0, 1.0);
        }
        const auto cmyk = ColorValue::colorWithDeviceCyan(ink[0], ink[1], ink[2], ink[3], 1.0);
        // Keeps the CMYK color when the conversion to calibrated RGB gives nothing.
        return cmyk.colorUsingColorSpace(ColorSpace::calibratedRGB).value_or(cmyk);
    }
    case kLab:
        // L* is stored times 100 and capped at 100, so 10000 gives 100. a* and b* are signed
        // hundredths, so 65336 gives -2.0.
        return srgbColorFromLabD50(std::min(v[0] / 100.0, 100.0), signedValue(v[1]) / 100.0,
                                   signedValue(v[2]) / 100.0);
    case kGrayscale:
        // 0 is white and 10000 full black ink, as Photoshop's "75% Gray" holds 7500.
        return ColorValue::colorWithCalibratedWhite(1.0 - std::min(v[0] / 10000.0, 1.0), 1.0);
    default:
        // A color in any other space stops the whole read; no partial palette is returned.
        throw PaletteFileError("color " + std::to_string(number) + " uses color space " +
                               std::to_string(space) +
                               " (a color catalogue such as Pantone), which cannot be converted");
    }
}

struct RawColor {
    std::uint16_t space;
    std::uint16_t values[4];
};

// Reads the space number, then four values. All four are read even when the space uses fewer,
// because each record has a fixed size.
RawColor readColor(BigEndianReader& reader) {
    RawColor color{reader.u16(), {}};
    for (auto& value : color.values) {
        value = reader.u16();
    }
    return color;
}

} // namespace

bool looksLikePhotoshopSwatches(std::string_view bytes) {
    // The first byte must be 0 and the second 1 or 2, which together form the big-endian version
    // number.
    if (bytes.size() < 4 || bytes[0] != 0 || (bytes[1] != 1 && bytes[1] != 2)) {
        return false;
    }
    BigEndianReader reader(bytes);
    const std::uint16_t version = reader.u16();
    const std::size_t count = reader.u16();
    if (version == 2) {
        // The count is at most 65535, so the product cannot overflow. This only bounds the size
        // from below, because names add bytes.
        return count * kVersion2ColorSize <= reader.remaining();
    }
    const std::size_t end = 4 + count * kVersion1ColorSize;
    // A version 1 file must either end right after its colors or continue with a version 2
    // section, whose first two bytes are 0 and 2.
    return end == bytes.size() ||
           (end + 2 <= bytes.size() && bytes[end] == 0 && bytes[end + 1] == 2);
}

ImportedPalette readPhotoshopSwatches(std::string_view bytes, const std::string& fallbackName) {
    BigEndianReader reader(bytes);
    std::uint16_t version = reader.u16();
    if (version != 1 && version != 2) {
        throw PaletteFileError("not a Photoshop swatch file: it starts with version " +
                               std::to_string(version) + ", not 1 or 2");
    }
    std::size_t count = reader.u16();
    if (version == 1) {
        // Checked before reading, so reading the claimed colors never runs past the end of the
        // file.
        if (count * kVersion1ColorSize > reader.remaining()) {
            throw PaletteFileError("the file claims " + std::to_string(count) +
                                   " colors, more than its " + std::to_string(bytes.size()) +
                                   " bytes can hold");
        }
        std::vector<RawColor> colors;
        for (std::size_t i = 0; i < count; ++i) {
            colors.push_back(readColor(reader));
        }
        // A file with only version 1 colors gives unnamed colors, numbered from 1 in errors.
        if (reader.atEnd()) {
            ImportedPalette palette{fallbackName, {}};
            for (std::size_t i = 0; i < colors.size(); ++i) {
                palette.colors.push_back({"", colorOf(colors[i].space, colors[i].values, i + 1)});
            }
            return palette;
        }
        // The version 2 section repeats the colors with their names.
        version = reader.u16();
        if (version != 2) {
            throw PaletteFileError("the section after the version 1 colors is version " +
                                   std::to_string(version) + ", not 2");
        }
        count = reader.u16();
    }
    // The same lower bound as for version 1, taken before reserving count colors.
    if (count * kVersion2ColorSize > reader.remaining()) {
        throw PaletteFileError("the file claims " + std::to_string(count) +
                               " named colors, more than its " + std::to_string(bytes.size()) +
                               " bytes can hold");
    }
    ImportedPalette palette{fallbackName, {}};
    palette.colors.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const RawColor raw = readColor(reader);
        // The value is read only to move past it; it is not checked.
        reader.u16();                                  // always 0
        const std::uint32_t nameLength = reader.u32(); // code units, terminator included
        // Each UTF-16 code unit takes two bytes. Comparing with half the remaining bytes avoids
        // multiplying the 32-bit length.
        if (nameLength > reader.remaining() / 2) {
            throw PaletteFileError("the name of color " + std::to_string(i + 1) +
                                   " runs past the end of the file");
        }
        // The name's terminating NUL units are dropped and unpaired surrogates become U+FFFD.
        std::string name = paletteText::utf8FromUtf16WithoutNul(reader.utf16(nameLength));
        palette.colors.push_back({std::move(name), colorOf(raw.space, raw.values, i + 1)});
    }
    return palette;
}

} // namespace exchange
} // namespace tw
