// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/ColorVision.h"

#include "colormodel/CssColorValue.h"

#include <gtest/gtest.h>
#include <vector>

namespace tw {
namespace {

// Entries of the published matrices (Machado, Oliveira and Fernandes 2009) at the tenths, and
// blends between two tenths.
TEST(ColorVision, MatricesAreTheTablesAndTheirBlends) {
    using D = VisionDeficiency;
    struct Case {
        D deficiency;
        double severity;
        std::size_t row, column;
        double value;
    };
    const Case cases[] = {
        {D::protanomaly, 0.1, 0, 0, 0.856167},
        {D::protanomaly, 0.5, 0, 1, 0.679578},
        {D::protanomaly, 1.0, 2, 2, 1.051998},
        {D::protanopia, 0.2, 0, 0, 0.152286}, // complete whatever the severity
        {D::deuteranomaly, 0.7, 1, 0, 0.226409},
        {D::deuteranopia, 1.0, 0, 2, -0.227968},
        {D::tritanomaly, 0.3, 1, 0, 0.026856},
        {D::tritanopia, 1.0, 2, 1, 0.691367},
        {D::protanomaly, 0.0, 0, 0, 1.0},
        {D::protanomaly, 0.0, 0, 1, 0.0},
        {D::protanomaly, 0.25, 0, 0, (0.734766 + 0.630323) / 2},
        {D::tritanomaly, 0.94, 2, 2, 0.399838 * 0.6 + 0.303900 * 0.4},
        {D::deuteranomaly, 1.7, 1, 1, 0.672501}, // clamped to 1
        {D::deuteranomaly, -1.0, 1, 1, 1.0},     // clamped to 0
        {D::achromatopsia, 1.0, 0, 1, 0.715168678767756},
        {D::achromatopsia, 1.0, 2, 0, 0.21263900587151027},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(visionMatrix(c.deficiency, c.severity)[c.row][c.column], c.value, 1e-9)
            << visionDeficiencyName(c.deficiency) << " " << c.severity;
    }
}

// Simulated colors: the matrix acts on linear light and the result is clipped.
TEST(ColorVision, SimulatesColors) {
    using D = VisionDeficiency;
    struct Case {
        D deficiency;
        ColorTriple color;
        ColorTriple linearExpected;
    };
    const Case cases[] = {
        // red through protanopia: the matrix's first column, its negative blue clipped to 0
        {D::protanopia, {1, 0, 0}, {0.152286, 0.114503, 0.0}},
        {D::deuteranopia, {0, 1, 0}, {0.860646, 0.672501, 0.042940}},
        {D::tritanopia, {0, 0, 1}, {0.0, 0.147602, 0.303900}},
        // white stays white up to the rows' sums (clipped at 1)
        {D::protanopia, {1, 1, 1}, {1.0, 1.0, 1.0}},
        {D::achromatopsia,
         {1, 0, 0},
         {0.21263900587151027, 0.21263900587151027, 0.21263900587151027}},
    };
    for (const auto& c : cases) {
        const ColorTriple got = VisionSimulator(c.deficiency).simulate(c.color);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(got[i], sRGBFromLinear(c.linearExpected[i]), 2e-6)
                << visionDeficiencyName(c.deficiency) << " " << i;
        }
    }
    const ColorValue simulated =
        VisionSimulator(D::protanopia).simulate(ColorValue::colorWithDeviceRed(1, 0, 0, 0.25));
    EXPECT_EQ(simulated.alpha(), 0.25);
    EXPECT_EQ(simulated.space(), ColorSpace::deviceRGB);
}

// Whole images give, pixel by pixel, the bytes that the color function gives; alpha stays.
TEST(ColorVision, PixelsMatchTheColorFunction) {
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t r = 0; r < 256; r += 3) {
        for (std::uint32_t g = 0; g < 256; g += 7) {
            for (std::uint32_t b = 0; b < 256; b += 11) {
                pixels.push_back(((r * 5) & 0xFF) << 24 | r << 16 | g << 8 | b);
            }
        }
    }
    for (const auto deficiency : {VisionDeficiency::protanopia, VisionDeficiency::deuteranomaly,
                                  VisionDeficiency::tritanopia, VisionDeficiency::achromatopsia}) {
        const VisionSimulator simulator(deficiency, 0.45);
        std::vector<std::uint32_t> simulated = pixels;
        simulator.simulatePixels(simulated);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::uint32_t p = pixels[i];
            const ColorTriple rgb = simulator.simulate(ColorTriple{
                ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0});
            const std::uint32_t expected =
                (p & 0xFF000000u) | static_cast<std::uint32_t>(byteOfComponent(rgb[0])) << 16 |
                static_cast<std::uint32_t>(byteOfComponent(rgb[1])) << 8 |
                static_cast<std::uint32_t>(byteOfComponent(rgb[2]));
            ASSERT_EQ(simulated[i], expected)
                << visionDeficiencyName(deficiency) << " " << std::hex << p;
        }
    }
}

// A frame as a page gives it: runs of one color, colors seen before, more colors than the cache
// holds (so slots are taken over), and one color under several alphas. Drawn twice, as a view
// does, the second time mostly from what the cache remembers.
TEST(ColorVision, TheCacheGivesThePixelsTheSimulatorGives) {
    std::vector<std::uint32_t> frame;
    for (std::uint32_t r = 0; r < 256; r += 5) {
        for (std::uint32_t g = 0; g < 256; g += 9) {
            for (std::uint32_t b = 0; b < 256; b += 13) {
                frame.push_back(0xFF000000u | r << 16 | g << 8 | b);
            }
        }
        frame.insert(frame.end(), 40, 0xFFFF8000u);
        frame.insert(frame.end(), 3, 0x80FF8000u);
        frame.push_back(0x00000000u);
    }
    for (const auto deficiency : {VisionDeficiency::deuteranopia, VisionDeficiency::tritanomaly}) {
        const VisionSimulator simulator(deficiency, 0.6);
        std::vector<std::uint32_t> expected = frame;
        simulator.simulatePixels(expected);
        VisionPixelCache cache(simulator);
        for (int drawing = 0; drawing < 2; ++drawing) {
            std::vector<std::uint32_t> cached = frame;
            cache.simulatePixels(cached);
            ASSERT_EQ(cached, expected)
                << visionDeficiencyName(deficiency) << " drawing " << drawing;
        }
    }
}

TEST(ColorVision, Names) {
    for (const char* name : {"protanopia", "deuteranopia", "tritanopia", "protanomaly",
                             "deuteranomaly", "tritanomaly", "achromatopsia"}) {
        const auto deficiency = visionDeficiencyFromName(name);
        ASSERT_TRUE(deficiency) << name;
        EXPECT_EQ(visionDeficiencyName(*deficiency), name);
    }
    EXPECT_FALSE(visionDeficiencyFromName("Protanopia"));
    EXPECT_FALSE(visionDeficiencyFromName("colorblind"));
    EXPECT_TRUE(hasSeverity(VisionDeficiency::tritanomaly));
    EXPECT_FALSE(hasSeverity(VisionDeficiency::tritanopia));
    EXPECT_FALSE(hasSeverity(VisionDeficiency::achromatopsia));
}

} // namespace
} // namespace tw
