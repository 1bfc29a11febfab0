// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/GimpPalette.h"

#include "exchange/SRGBBytes.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Reduces an imported color to its three sRGB byte values, so each row can be compared with a
// plain integer triple; alpha is checked on its own.
std::array<int, 3> bytesOf(const ImportedColor& color) {
    return srgbBytesOf(color.color);
}

TEST(GimpPalette, ReadsHeaderCommentsAndEveryRowForm) {
    // Tabs and spaces, a name with spaces, a missing name, CRLF line ends, a comment, blank
    // lines, and a UTF-8 byte-order mark.
    const std::string file = "\xEF\xBB\xBFGIMP Palette\r\n"
                             "Name: Web Safe Extras\r\n"
                             "Columns: 4\r\n"
                             "# a comment: 1 2 3 looks like a row but is not\r\n"
                             "\r\n"
                             "255   0   0\tRed\r\n"
                             "  0 128 255   Deep Sky  Blue \r\n"
                             "12 34 56\r\n"
                             "\t1\t2\t3\tTabbed\r\n";
    // The second argument is the fallback name, which goes unused here because the file has a
    // Name: line.
    const ImportedPalette palette = readGimpPalette(file, "fallback");
    EXPECT_EQ(palette.name, "Web Safe Extras");
    // The header, Name, Columns, comment and blank lines give no colors, so only the four numeric
    // rows count; ASSERT stops the test before the loop could index past a shorter vector.
    ASSERT_EQ(palette.colors.size(), 4u);
    // Expected names: the separator after the third number and any trailing spaces are dropped,
    // inner double spaces are kept, and a row with no name gets an empty name.
    const std::pair<std::array<int, 3>, const char*> expected[] = {
        {{255, 0, 0}, "Red"},
        {{0, 128, 255}, "Deep Sky  Blue"},
        {{12, 34, 56}, ""},
        {{1, 2, 3}, "Tabbed"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bytesOf(palette.colors[i]), expected[i].first) << i;
        EXPECT_EQ(palette.colors[i].name, expected[i].second) << i;
        // Rows hold only three channels, so every imported color is expected to be fully opaque.
        EXPECT_EQ(palette.colors[i].color.alpha(), 1.0);
    }
}

TEST(GimpPalette, WithoutNameLineTheFileNameNamesThePalette) {
    // With no Name: line, the second argument becomes the palette name.
    const auto palette = readGimpPalette("GIMP Palette\n10 20 30 A\n", "My File");
    EXPECT_EQ(palette.name, "My File");
    EXPECT_EQ(palette.colors.size(), 1u);
}

TEST(GimpPalette, Latin1NamesBecomeUTF8) {
    // A single byte that is not valid UTF-8 is read as Latin-1 and re-encoded; the second call
    // shows that text already in UTF-8, including a four-byte character, passes through unchanged.
    const auto palette = readGimpPalette("GIMP Palette\n10 20 30 Caf\xE9\n", "x");
    EXPECT_EQ(palette.colors.at(0).name, "Caf\u00E9");
    const auto utf8 = readGimpPalette("GIMP Palette\n10 20 30 Caf\u00E9 \U0001F600\n", "x");
    EXPECT_EQ(utf8.colors.at(0).name, "Caf\u00E9 \U0001F600");
}

TEST(GimpPalette, RefusesBadInputNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "the file is empty"},
        {"JASC-PAL\n0100\n", "not a GIMP palette"},
        {"GIMP Palette\nName: x\n255 0\n", "line 3: expected three numbers"},
        {"GIMP Palette\n255 0 0 Red\n256 0 0 Too much\n", "line 3: the value 256 is not"},
        {"GIMP Palette\n-1 0 0 Negative\n", "line 2: the value -1 is not"},
        {"GIMP Palette\n1 2 3x Glued\n", "line 2: expected three numbers"},
        {"GIMP Palette\n99999999999999999999 0 0\n", "line 2: expected three numbers"},
        {"GIMP Palette\nred green blue\n", "line 2: expected three numbers"},
    };
    for (const auto& [text, message] : cases) {
        try {
            readGimpPalette(text, "x");
            // Getting here means no PaletteFileError was thrown, which counts as a failure.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const PaletteFileError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos)
                << text << " -> " << e.what();
        }
    }
}

TEST(GimpPalette, WritesOpaqueRowsOnOneLineAndReadsThemBack) {
    ImportedPalette palette{"Two\nLines", {}};
    palette.colors.push_back({"Half Red", ColorValue::colorWithCalibratedRed(1, 0, 0, 0.5)});
    palette.colors.push_back({"Gray", ColorValue::colorWithCalibratedWhite(0.5, 1)});
    palette.colors.push_back({"Line\r\nbreak", colorOfSRGBBytes(0, 128, 255)});
    palette.colors.push_back({"Ink", ColorValue::colorWithDeviceCyan(1, 0, 0, 0, 1)});
    const std::string text = writeGimpPalette(palette);
    // Expected output: the newline in the palette name becomes a space; alpha is dropped, so
    // half-transparent red is written 255 0 0; gray 0.5 becomes 128; each channel is right-aligned
    // to width 3; the CRLF in a name becomes two spaces; device CMYK cyan is converted to 0 255
    // 255.
    EXPECT_EQ(text, "GIMP Palette\nName: Two Lines\nColumns: 0\n#\n"
                    "255   0   0\tHalf Red\n"
                    "128 128 128\tGray\n"
                    "  0 128 255\tLine  break\n"
                    "  0 255 255\tInk\n");
    const auto back = readGimpPalette(text, "x");
    ASSERT_EQ(back.colors.size(), 4u);
    EXPECT_EQ(back.name, "Two Lines");
    // The two spaces that replaced CRLF survive reading back, because inner spaces in names are
    // kept.
    EXPECT_EQ(back.colors[2].name, "Line  break");
    EXPECT_EQ(bytesOf(back.colors[2]), (std::array<int, 3>{0, 128, 255}));
}

TEST(GimpPalette, EveryByteValueSurvivesARoundTrip) {
    ImportedPalette palette{"Ramp", {}};
    // The first two channels each take every byte value from 0 to 255, and the third takes 0 to
    // 127.
    for (int v = 0; v < 256; ++v) {
        palette.colors.push_back({"v" + std::to_string(v), colorOfSRGBBytes(v, 255 - v, v / 2)});
    }
    const auto back = readGimpPalette(writeGimpPalette(palette), "x");
    ASSERT_EQ(back.colors.size(), 256u);
    for (int v = 0; v < 256; ++v) {
        const auto& c = back.colors[static_cast<std::size_t>(v)];
        EXPECT_EQ(bytesOf(c), (std::array<int, 3>{v, 255 - v, v / 2}));
        // Beyond matching bytes, the color read back must equal the one colorOfSRGBBytes built, so
        // reading a row rebuilds the same ColorValue.
        EXPECT_EQ(c.color, palette.colors[static_cast<std::size_t>(v)].color);
    }
}

} // namespace
} // namespace tw
