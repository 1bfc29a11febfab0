// SPDX-License-Identifier: GPL-3.0-or-later
// The simulate choice: the colors as seen, and the preview's page through the filter.

#include "app/ColorVisionController.h"
#include "support/FakeAppPorts.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <regex>

namespace tw::testsupport {
namespace {

using app::Vision;
using app::VisionChoice;

// The numbers of the filter's color matrix in a page, in order.
std::vector<double> filterValues(const std::string& page) {
    const std::regex values("<feColorMatrix type=\"matrix\" values=\"([^\"]*)\"");
    std::smatch match;
    if (!std::regex_search(page, match, values)) {
        return {};
    }
    std::vector<double> numbers;
    const std::string text = match[1];
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        double number = 0;
        const auto read = std::from_chars(p, end, number);
        if (read.ec != std::errc()) {
            return {};
        }
        numbers.push_back(number);
        p = read.ptr;
        while (p < end && *p == ' ') {
            ++p;
        }
    }
    return numbers;
}

TEST(PreviewVisionFilter, ThePageKeepsItsTextAndGainsTheExactMatrixInLinearLight) {
    const app::LinearRGBMatrix matrix{0.152286, 1.052583,  -0.204868, 0.114503, 0.786281,
                                      0.099216, -0.003882, -0.048116, 1.051998};
    const std::string html = "<html><body style=\"background:#ff8000\">x</body></html>";
    const std::string page = app::pageSeenThrough(html, matrix);
    EXPECT_EQ(page.substr(0, html.size()), html);
    EXPECT_NE(page.find("color-interpolation-filters=\"linearRGB\""), std::string::npos);
    EXPECT_NE(page.find("filter:url(#tintwell-color-vision)"), std::string::npos);
    // Four rows of five: red, green and blue from the matrix, alpha kept.
    EXPECT_EQ(filterValues(page), (std::vector<double>{0.152286,  1.052583,  -0.204868, 0, 0,
                                                       0.114503,  0.786281,  0.099216,  0, 0,
                                                       -0.003882, -0.048116, 1.051998,  0, 0,
                                                       0,         0,         0,         1, 0}));
}

class ColorVisionTest : public ::testing::Test {
protected:
    FakeWindows windows;
    RecordingWebView preview;
    app::ColorVisionController vision{preview, windows};
};

TEST_F(ColorVisionTest, NormalVisionShowsThePageAndTheColorsAsTheyAre) {
    EXPECT_FALSE(vision.simulating());
    vision.loadHTML("<p>page</p>");
    EXPECT_EQ(preview.pages, std::vector<std::string>{"<p>page</p>"});
    const auto orange = ColorValue::colorWithDeviceRed(1, 128 / 255.0, 0, 1);
    const auto seen = vision.seen(orange);
    EXPECT_NEAR(seen.red(), 1, 1e-12);
    EXPECT_NEAR(seen.green(), 128 / 255.0, 1e-12);
    std::uint32_t pixel = 0x80ff8000u;
    vision.seePixels(std::span<std::uint32_t>(&pixel, 1));
    EXPECT_EQ(pixel, 0x80ff8000u);
}

TEST_F(ColorVisionTest, ANewChoiceShowsTheLastPageAgainThroughItsFilterWhileThePreviewIsOpen) {
    vision.choose({Vision::protanopia, 0.6});
    EXPECT_TRUE(preview.pages.empty()); // no page yet

    windows.previewVisible = true;
    vision.loadHTML("<p>page</p>");
    ASSERT_EQ(preview.pages.size(), 1u);
    EXPECT_EQ(preview.pages[0].rfind("<p>page</p>", 0), 0u);
    EXPECT_EQ(filterValues(preview.pages[0]).size(), 20u);

    vision.choose({Vision::normal, 0.6});
    ASSERT_EQ(preview.pages.size(), 2u);
    EXPECT_EQ(preview.pages[1], "<p>page</p>");

    vision.choose({Vision::normal, 0.6}); // no change: nothing shown again
    EXPECT_EQ(preview.pages.size(), 2u);

    windows.previewVisible = false;
    vision.choose({Vision::deuteranopia, 0.6});
    EXPECT_EQ(preview.pages.size(), 2u);
}

// A view that draws what it shows through a transform of its own (the preview where the web
// engine draws in software), as the real one can: only once it has drawn a page.
class DrawingWebView : public RecordingWebView {
public:
    bool drawThrough(PixelTransform given) override {
        ++asked;
        transform = std::move(given);
        return !pages.empty();
    }
    PixelTransform transform;
    int asked = 0;
};

// The pixel as the model sees it with the deficiency.
std::uint32_t modelPixel(std::uint32_t pixel, VisionDeficiency deficiency, double severity) {
    VisionSimulator(deficiency, severity).simulatePixels(std::span<std::uint32_t>(&pixel, 1));
    return pixel;
}

TEST(ColorVisionPreview, AViewThatDrawsThroughTheModelGetsThePagesAsTheyAre) {
    FakeWindows windows;
    windows.previewVisible = true;
    DrawingWebView preview;
    app::ColorVisionController vision{preview, windows};
    vision.choose({Vision::deuteranopia, 1.0});
    // Before the view has drawn a page, the page has the filter; after, the view does it.
    vision.loadHTML("<p>first</p>");
    ASSERT_EQ(preview.pages.size(), 1u);
    EXPECT_FALSE(filterValues(preview.pages[0]).empty());
    for (const char* page : {"<p>second</p>", "<p>third</p>", "<p>fourth</p>"}) {
        vision.loadHTML(page);
        EXPECT_EQ(preview.pages.back(), page); // no filter in the page
    }
    // Told once: being told again with every page would draw every page twice.
    EXPECT_EQ(preview.asked, 3);
    ASSERT_TRUE(preview.transform);
    std::uint32_t drawn = 0x80ff8000u;
    preview.transform(std::span<std::uint32_t>(&drawn, 1));
    EXPECT_EQ(drawn, modelPixel(0x80ff8000u, VisionDeficiency::deuteranopia, 1.0));
    EXPECT_NE(drawn, 0x80ff8000u);

    // Another vision: the same page, drawn through the new one.
    vision.choose({Vision::tritanomaly, 0.4});
    EXPECT_EQ(preview.pages.back(), "<p>fourth</p>");
    ASSERT_TRUE(preview.transform);
    drawn = 0xFF3A8DDEu;
    preview.transform(std::span<std::uint32_t>(&drawn, 1));
    EXPECT_EQ(drawn, modelPixel(0xFF3A8DDEu, VisionDeficiency::tritanomaly, 0.4));

    vision.choose({Vision::normal, 0.6});
    EXPECT_FALSE(preview.transform); // drawn as it is
    EXPECT_EQ(preview.pages.back(), "<p>fourth</p>");
}

// Machado, Oliveira and Fernandes (2009), the published matrices (first two rows).
TEST_F(ColorVisionTest, EachVisionIsItsPublishedMatrix) {
    struct Case {
        VisionChoice choice;
        std::array<double, 6> rows;
    };
    for (const Case& c : {
             Case{{Vision::protanopia, 0.3},
                  {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216}},
             Case{{Vision::deuteranopia, 0.3},
                  {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413}},
             Case{{Vision::tritanopia, 0.3},
                  {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602}},
             Case{{Vision::protanomaly, 1.0},
                  {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216}},
             Case{{Vision::protanomaly, 0.6},
                  {0.385450, 0.769005, -0.154455, 0.100526, 0.829802, 0.069673}},
             Case{{Vision::normal, 0.6}, {1, 0, 0, 0, 1, 0}},
         }) {
        vision.choose(c.choice);
        const auto matrix = vision.matrix();
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_NEAR(matrix[i], c.rows[i], 1e-6)
                << static_cast<int>(c.choice.vision) << " " << i;
        }
    }
}

TEST_F(ColorVisionTest, SwatchPixelsAreSeenAsTheModelSeesTheirColor) {
    // Achromatopsia: the luminance, so every channel alike; the alpha byte is kept.
    vision.choose({Vision::achromatopsia, 0.6});
    std::uint32_t pixel = 0x80ff8000u;
    vision.seePixels(std::span<std::uint32_t>(&pixel, 1));
    EXPECT_EQ(pixel >> 24, 0x80u);
    EXPECT_EQ((pixel >> 16) & 0xff, (pixel >> 8) & 0xff);
    EXPECT_EQ((pixel >> 8) & 0xff, pixel & 0xff);
    // A pixel and the color it shows are seen alike.
    vision.choose({Vision::deuteranopia, 1.0});
    pixel = 0xffff8000u;
    vision.seePixels(std::span<std::uint32_t>(&pixel, 1));
    const ColorValue seen = vision.seen(ColorValue::colorWithDeviceRed(1, 128 / 255.0, 0, 1));
    EXPECT_EQ((pixel >> 16) & 0xff, static_cast<std::uint32_t>(std::lround(seen.red() * 255)));
    EXPECT_EQ((pixel >> 8) & 0xff, static_cast<std::uint32_t>(std::lround(seen.green() * 255)));
    EXPECT_EQ(pixel & 0xff, static_cast<std::uint32_t>(std::lround(seen.blue() * 255)));
    EXPECT_NE(pixel, 0xffff8000u);
}

} // namespace
} // namespace tw::testsupport
