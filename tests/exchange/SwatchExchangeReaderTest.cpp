// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/SwatchExchangeReader.h"

#include "SwatchFileBuilder.h"
#include "exchange/ASEColorWriter.h"
#include "exchange/SRGBBytes.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using testsupport::ASEBuilder;

// Converts an imported color to three 0–255 sRGB channel values through srgbBytesOf, so
// expectations can be written as byte triples.
std::array<int, 3> bytesOf(const ImportedColor& color) {
    return srgbBytesOf(color.color);
}

// A color before any group goes into a palette named after the fallback title. Each group becomes
// its own palette in file order, so one loose color and two groups give three palettes.
TEST(SwatchExchangeReader, EveryModelEveryKindGroupsAndUngroupedColors) {
    // U+1F3A8 (artist palette) is a surrogate pair in UTF-16.
    const std::string file = ASEBuilder()
                                 .color(u"Loose", "RGB ", {0, 0.5f, 1}, 2)
                                 .groupStart(u"Brand \U0001F3A8")
                                 .color(u"Orange", "RGB ", {1, 128 / 255.0f, 0}, 0)
                                 .color(u"Cyan ink", "CMYK", {1, 0, 0, 0}, 1)
                                 .color(u"Lab white", "LAB ", {1, 0, 0}, 0)
                                 .color(u"Lab red", "LAB ", {0.5429f, 80.81f, 69.89f}, 2)
                                 .color(u"Half gray", "Gray", {0.5f}, 0)
                                 .groupEnd()
                                 .groupStart(u"Second")
                                 .color(u"", "RGB ", {0, 0, 0}, 0)
                                 .groupEnd()
                                 .bytes();
    // The second argument is the fallback name, used here only by the palette of ungrouped colors.
    const auto palettes = readSwatchExchange(file, "Swatches");
    ASSERT_EQ(palettes.size(), 3u);
    EXPECT_EQ(palettes[0].name, "Swatches");
    ASSERT_EQ(palettes[0].colors.size(), 1u);
    EXPECT_EQ(palettes[0].colors[0].name, "Loose");

    EXPECT_EQ(palettes[1].name, "Brand \U0001F3A8");
    const auto& brand = palettes[1].colors;
    ASSERT_EQ(brand.size(), 5u);
    // Expected names and sRGB bytes in file order. CMYK (1, 0, 0, 0) is pure cyan ink, so it is
    // expected as (0, 255, 255), and gray 0.5 is expected as 128 on every channel.
    const std::pair<const char*, std::array<int, 3>> expected[] = {
        {"Orange", {255, 128, 0}}, {"Cyan ink", {0, 255, 255}},    {"Lab white", {255, 255, 255}},
        {"Lab red", {255, 0, 0}},  {"Half gray", {128, 128, 128}},
    };
    for (std::size_t i = 0; i < brand.size(); ++i) {
        EXPECT_EQ(brand[i].name, expected[i].first);
        const auto rgb = bytesOf(brand[i]);
        for (int c = 0; c < 3; ++c) {
            // Lab goes through a conversion: one step of the 8-bit scale is allowed.
            EXPECT_NEAR(rgb[c], expected[i].second[c], 1) << expected[i].first << " " << c;
        }
        // Whatever model the file uses, each imported color is expected in an RGB or monochrome
        // colorspace, so CMYK and Lab must be converted on import.
        EXPECT_TRUE(brand[i].color.usesRGBColorspace() ||
                    brand[i].color.usesMonochromeColorspace());
    }
    EXPECT_EQ(palettes[2].name, "Second");
    // An empty name stays empty; it is not replaced by a fallback.
    EXPECT_EQ(palettes[2].colors.at(0).name, "");
}

// The group is never closed with groupEnd, yet its colors still form a palette.
TEST(SwatchExchangeReader, UnpairedSurrogatesAndUnknownBlocksAreSurvived) {
    testsupport::BigEndianBytes unknownBody;
    // Four bytes of payload under an unknown block type: the reader has to skip the block by its
    // declared length to reach the color after it.
    unknownBody.u32(42);
    const std::string file =
        ASEBuilder()
            .groupStart(u"G")
            .block(0x1234, unknownBody)
            .color(std::u16string(u"A") + char16_t(0xD800) + u"B", "RGB ", {1, 1, 1}, 0)
            .bytes();
    const auto palettes = readSwatchExchange(file, "x");
    ASSERT_EQ(palettes.size(), 1u);
    // The lone high surrogate 0xD800 becomes U+FFFD, and the units on either side of it are kept.
    EXPECT_EQ(palettes[0].colors.at(0).name, "A\uFFFDB");
}

TEST(SwatchExchangeReader, ReadsWhatOurWriterWrites) {
    const std::vector<ColorValue> colors = {
        ColorValue::colorWithCalibratedRed(1, 0, 0, 1),
        ColorValue::colorWithCalibratedRed(0.2, 0.4, 0.6, 1),
        ColorValue::colorWithCalibratedWhite(0.25, 1),
    };
    // Titles cover plain ASCII, empty, non-ASCII with a surrogate pair, and one longer than a name
    // field can hold.
    for (const std::string& title :
         std::vector<std::string>{"Web", "", "Caf\u00E9 \U0001F600", std::string(70000, 'x')}) {
        const ASEColorWriter writer(colors, title);
        // The writer's bytes are copied into a std::string because the reader takes a string.
        const std::string bytes(writer.data().begin(), writer.data().end());
        const auto palettes = readSwatchExchange(bytes, "fallback");
        ASSERT_EQ(palettes.size(), 1u);
        // The name length is a 16-bit count of UTF-16 units that includes the terminating zero, so
        // at most 65535 - 1 = 65534 units survive. substr leaves the shorter titles unchanged.
        EXPECT_EQ(palettes[0].name, title.substr(0, 65534));
        ASSERT_EQ(palettes[0].colors.size(), colors.size());
        for (std::size_t i = 0; i < colors.size(); ++i) {
            // Each color's name is the writer's display string for that color.
            EXPECT_EQ(palettes[0].colors[i].name, ASEColorWriter::displayStringForColor(colors[i]));
            for (int c = 0; c < 3; ++c) {
                // The file stores 32-bit floats, so doubles such as 0.2 come back only to float
                // precision; EXPECT_FLOAT_EQ allows for that rounding.
                EXPECT_FLOAT_EQ(palettes[0].colors[i].color.component(c), colors[i].component(c));
            }
        }
    }
    // An empty palette is a group without colors.
    const ASEColorWriter empty({}, "Empty");
    // An empty palette is still written as a named group, so the writer's title is read back
    // instead of the fallback.
    const auto palettes =
        readSwatchExchange(std::string(empty.data().begin(), empty.data().end()), "x");
    ASSERT_EQ(palettes.size(), 1u);
    EXPECT_EQ(palettes[0].name, "Empty");
    EXPECT_TRUE(palettes[0].colors.empty());
}

TEST(SwatchExchangeReader, RefusesDamagedFilesWithoutCrashing) {
    const std::string good = ASEBuilder()
                                 .groupStart(u"G")
                                 .color(u"Red", "RGB ", {1, 0, 0}, 0)
                                 .color(u"Gray", "Gray", {0.5f}, 0)
                                 .bytes();
    // Every truncation is refused with a message.
    for (std::size_t length = 0; length < good.size(); ++length) {
        // Every prefix is tried, from length 0 up to one byte short of the whole file, and each
        // must throw PaletteFileError.
        EXPECT_THROW(readSwatchExchange(good.substr(0, length), "x"), PaletteFileError) << length;
    }
    // Any flipped byte reads or is refused; nothing else happens.
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string damaged = good;
        // Bitwise NOT flips all eight bits at this position.
        damaged[at] = static_cast<char>(~damaged[at]);
        // The result is ignored. Any other exception, or a crash, fails the test.
        try {
            readSwatchExchange(damaged, "x");
        } catch (const PaletteFileError&) {
        }
    }
    // Each pair is a file and a substring its error message must contain. The count 0xFFFFFFFF - 1
    // is used because the builder treats 0xFFFFFFFF as "write the real count"; an RGB color with
    // two floats is shorter than its model needs; 0x7FC00000 is a float NaN bit pattern.
    const std::pair<std::string, const char*> cases[] = {
        {ASEBuilder().color(u"R", "RGB ", {1, 0, 0}, 0).bytes(0xFFFFFFFF - 1), "claims"},
        {ASEBuilder().color(u"R", "RGB ", {1, 0, 0}, 0).bytes(1000), "claims 1000 blocks"},
        {ASEBuilder().color(u"R", "HSV ", {1, 0, 0}, 0).bytes(), "color model \"HSV \""},
        {ASEBuilder().color(u"R", "RGB ", {1, 0}, 0).bytes(), "block 1 is shorter"},
        {ASEBuilder().color(u"R", "RGB ", {1, 0, std::bit_cast<float>(0x7FC00000u)}, 0).bytes(),
         "not a number"},
        {ASEBuilder().bytes(), "holds no colors"},
        {std::string("ASEF\x00\x02\x00\x00\x00\x00\x00\x00", 12), "version 2"},
        {"GIMP Palette\n", "does not start with \"ASEF\""},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            readSwatchExchange(bytes, "x");
            // Reached only if no exception was thrown.
            ADD_FAILURE() << "accepted: " << message;
        } catch (const PaletteFileError& e) {
            // Messages are checked by substring, so extra wording around the expected phrase is
            // allowed.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    // A name length pointing far past its block.
    testsupport::BigEndianBytes body;
    // The name length claims 0xFFFF UTF-16 units, but the body holds only four bytes in all.
    body.u16(0xFFFF).u16('A');
    EXPECT_THROW(readSwatchExchange(ASEBuilder().block(0x0001, body).bytes(), "x"),
                 PaletteFileError);
}

} // namespace
} // namespace tw
