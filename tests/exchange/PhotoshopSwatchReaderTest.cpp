// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/PhotoshopSwatchReader.h"

#include "SwatchFileBuilder.h"
#include "exchange/PaletteFileImport.h"
#include "exchange/SRGBBytes.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using testsupport::BigEndianBytes;

// One swatch as the file stores it: a color-space code and four 16-bit values, plus a name that
// only version 2 writes.
struct RawSwatch {
    std::uint16_t space;
    std::array<std::uint16_t, 4> values;
    std::u16string name;
};

// The colors of every space the reader knows, in Photoshop's encodings.
const std::vector<RawSwatch> kSwatches = {
    {0, {65535, 32896, 0, 0}, u"Orange"},                   // RGB
    {1, {65535 / 3, 65535, 65535, 0}, u"HSB green"},        // HSB: hue 120°
    {2, {0, 65535, 65535, 65535}, u"CMYK cyan"},            // 0 is full ink
    {7, {10000, 0, 0, 0}, u"Lab white"},                    // L 0…10000
    {7, {5429, 8081, 6989, 0}, u"Lab red"},                 // a, b signed hundredths
    {8, {7500, 0, 0, 0}, u"75% Gray"},                      // 10000 is black
    {9, {0, 10000, 10000, 0}, u"Wide red"},                 // 0…10000 ink
    {0, {0, 0, 0, 0}, std::u16string(u"Smile \U0001F600")}, // a name beyond the BMP
};
// Expected sRGB bytes, matched within ±1 because HSB, CMYK and Lab conversions may round
// differently; a hue of 65535 / 3 is a third of the circle, which is green.
const std::array<int, 3> kExpected[] = {{255, 128, 0}, {0, 255, 0},  {0, 255, 255}, {255, 255, 255},
                                        {255, 0, 0},   {64, 64, 64}, {255, 0, 0},   {0, 0, 0}};

// Version 1 layout: u16 version and u16 count, then for each color a u16 space and four u16
// values, 10 bytes in all, with no names.
BigEndianBytes version1(const std::vector<RawSwatch>& swatches) {
    BigEndianBytes bytes;
    bytes.u16(1).u16(static_cast<std::uint32_t>(swatches.size()));
    for (const auto& s : swatches) {
        bytes.u16(s.space);
        for (auto v : s.values) {
            bytes.u16(v);
        }
    }
    return bytes;
}

// Version 2 adds after each color a u16 zero and a u32 length that counts the final zero; "Orange"
// gives 7. The emoji is two UTF-16 units, so size() counts both.
BigEndianBytes version2(const std::vector<RawSwatch>& swatches) {
    BigEndianBytes bytes;
    bytes.u16(2).u16(static_cast<std::uint32_t>(swatches.size()));
    for (const auto& s : swatches) {
        bytes.u16(s.space);
        for (auto v : s.values) {
            bytes.u16(v);
        }
        bytes.u16(0).u32(static_cast<std::uint32_t>(s.name.size() + 1)).utf16(s.name).u16(0);
    }
    return bytes;
}

// Colors are checked for every swatch, but names only for the first and the last.
void expectSwatches(const ImportedPalette& palette, bool named) {
    ASSERT_EQ(palette.colors.size(), kSwatches.size());
    for (std::size_t i = 0; i < kSwatches.size(); ++i) {
        const auto rgb = srgbBytesOf(palette.colors[i].color);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(rgb[c], kExpected[i][c], 1) << i << " " << c;
        }
    }
    EXPECT_EQ(palette.colors[0].name, named ? "Orange" : "");
    EXPECT_EQ(palette.colors.back().name, named ? "Smile \U0001F600" : "");
}

TEST(PhotoshopSwatchReader, VersionOneAloneVersionTwoAloneAndBoth) {
    const std::string v1 = version1(kSwatches).str();
    const std::string v2 = version2(kSwatches).str();
    // The combined file still yields eight named colors, so the version 2 section is used in place
    // of the version 1 colors rather than added to them.
    for (const auto& [bytes, named] : {std::pair{v1, false}, {v2, true}, {v1 + v2, true}}) {
        EXPECT_TRUE(looksLikePhotoshopSwatches(bytes));
        EXPECT_EQ(paletteFileKindOf(bytes), PaletteFileKind::photoshopSwatches);
        const auto palette = readPhotoshopSwatches(bytes, "Swatches");
        EXPECT_EQ(palette.name, "Swatches");
        expectSwatches(palette, named);
    }
}

TEST(PhotoshopSwatchReader, RefusesDamagedFilesWithoutCrashing) {
    const std::string good = version1(kSwatches).str() + version2(kSwatches).str();
    // Every shorter prefix, empty included, must be refused; the one exception is the exact length
    // of the version 1 part, which is itself a complete file.
    for (std::size_t length = 0; length < good.size(); ++length) {
        if (length == version1(kSwatches).size()) {
            continue; // a complete version 1 file
        }
        EXPECT_THROW(readPhotoshopSwatches(good.substr(0, length), "x"), PaletteFileError)
            << length;
    }
    // Each byte is inverted in turn; the reader may accept or refuse the result, but anything
    // other than returning or throwing PaletteFileError fails the test.
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string damaged = good;
        damaged[at] = static_cast<char>(~damaged[at]);
        try {
            readPhotoshopSwatches(damaged, "x");
        } catch (const PaletteFileError&) {
        }
    }
    BigEndianBytes oversized;
    // The header claims 65535 colors, yet only one follows.
    oversized.u16(1).u16(65535).u16(0).u16(1).u16(2).u16(3).u16(4);
    BigEndianBytes longName;
    // The name length is 0xFFFFFFFF, but only one UTF-16 unit follows it.
    longName.u16(2).u16(1).u16(0).u16(1).u16(2).u16(3).u16(4).u16(0).u32(0xFFFFFFFF).u16('A');
    // Space 3 is not one of the spaces in kSwatches, and the refusal names it.
    BigEndianBytes pantone = version1({{3, {1, 2, 3, 4}, u""}});
    BigEndianBytes badSecond = version1({{0, {1, 2, 3, 4}, u""}});
    // A valid version 1 part followed by a second header with version 7 and zero colors.
    badSecond.u16(7).u16(0);
    const std::pair<std::string, const char*> cases[] = {
        {oversized.str(), "claims 65535 colors"},
        {longName.str(), "name of color 1 runs past the end"},
        {pantone.str(), "color space 3"},
        {badSecond.str(), "is version 7"},
        {std::string("\x00\x05\x00\x00", 4), "version 5"},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            readPhotoshopSwatches(bytes, "x");
            ADD_FAILURE() << "accepted: " << message;
        } catch (const PaletteFileError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace tw
