// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/PreviewPage.h"

#include "colormodel/Formatter.h"
#include "preview/PreviewTemplates.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// 0xFF8000 is the main color throughout; its channels print as 255, 128, 000.
const ColorValue kOrange = ColorValue::colorWithRGBHex(0xFF8000);

// Stores text as the stripes template and renders tag 2 with the colors derived from color and
// kind. Only the HTML is returned, and the beep flag is dropped.
std::string fillStripes(const std::string& text, SchemeKind kind,
                        const ColorValue& color = kOrange) {
    MemoryPreviewSettings settings;
    settings.setObjectForKey(kStripesTemplateKey, text);
    return previewStringWithTag(2, settings, previewColorsOf(color, kind)).html;
}

TEST(PreviewPage, ReplacesEveryOccurrenceButOnlyExactCase) {
    // Every exact %MAINCOLOR% is replaced, even one embedded in other text. The lowercase form and
    // the one missing its closing percent sign stay as they are.
    const std::string main = Formatter::colorToRGBRepresentationAlpha(kOrange);
    EXPECT_EQ(fillStripes("%MAINCOLOR%|%MAINCOLOR%|x%MAINCOLOR%x|%maincolor%|%MAINCOLOR",
                          SchemeKind::variation),
              main + "|" + main + "|x" + main + "x|%maincolor%|%MAINCOLOR");
}

TEST(PreviewPage, SchemeKindOneFillsTheNumberedPlaceholdersWithAlphaVariations) {
    // With the grey kind, COLOR1 to COLOR5 are the main color at alpha 0.9 falling to 0.5 in steps
    // of 0.1, while MAINCOLOR keeps alpha 1.000.
    EXPECT_EQ(fillStripes("%COLOR1ORVARIATION% %COLOR2ORVARIATION% %COLOR3ORVARIATION% "
                          "%COLOR4ORVARIATION% %COLOR5ORVARIATION% %MAINCOLOR%",
                          SchemeKind::grey),
              "rgba(255, 128, 000, 0.900) rgba(255, 128, 000, 0.800) "
              "rgba(255, 128, 000, 0.700) rgba(255, 128, 000, 0.600) "
              "rgba(255, 128, 000, 0.500) rgba(255, 128, 000, 1.000)");
}

TEST(PreviewPage, VariationsIgnoreTheMainColorsOwnAlpha) {
    // A main color at alpha 0.25 prints as 0.250, yet COLOR1 still gets 0.900: the variation
    // alphas are fixed, not scaled by the main alpha.
    const auto translucent = ColorValue::colorWithCalibratedRed(1.0, 128.0 / 255.0, 0.0, 0.25);
    EXPECT_EQ(fillStripes("%MAINCOLOR% %COLOR1ORVARIATION%", SchemeKind::grey, translucent),
              "rgba(255, 128, 000, 0.250) rgba(255, 128, 000, 0.900)");
}

TEST(PreviewPage, OtherKindsFillTheNumberedPlaceholdersWithTheSchemeColors) {
    for (const SchemeKind kind : {SchemeKind::variationSmallSteps, SchemeKind::variation,
                                  SchemeKind::complementary, SchemeKind::appScheme}) {
        // The expected text is built from schemeColors itself, so this checks that placeholders 1
        // to 5 take the scheme colors in order, not the scheme values.
        const auto scheme = schemeColors(schemeInputOf(kOrange), kind);
        // storedSchemeKind names the kind in failure messages.
        ASSERT_TRUE(scheme) << storedSchemeKind(kind);
        std::string expected;
        for (const auto& c : *scheme) {
            expected += Formatter::colorToRGBRepresentationAlpha(c) + ";";
        }
        EXPECT_EQ(fillStripes("%COLOR1ORVARIATION%;%COLOR2ORVARIATION%;%COLOR3ORVARIATION%;"
                              "%COLOR4ORVARIATION%;%COLOR5ORVARIATION%;",
                              kind),
                  expected)
            << storedSchemeKind(kind);
    }
}

TEST(PreviewPage, AKindWithoutARuleShowsTheMainColorInPlaceOfTheScheme) {
    // schemeKindCarried(12345) gives a kind with no scheme rule, so a numbered placeholder falls
    // back to the main color.
    EXPECT_EQ(fillStripes("%COLOR4ORVARIATION%", schemeKindCarried(12345)),
              Formatter::colorToRGBRepresentationAlpha(kOrange));
}

TEST(PreviewPage, TagChoosesTheTemplate) {
    MemoryPreviewSettings settings;
    settings.setObjectForKey(kWebTemplateKey, "web");
    settings.setObjectForKey(kStripesTemplateKey, "stripes");
    settings.setObjectForKey(kSquaresTemplateKey, "squares");
    const struct {
        long long tag;
        const char* page;
    } cases[] = {{1, "web"},     {2, "stripes"}, {3, "squares"},
                 {0, "stripes"}, {4, "stripes"}, {-1, "stripes"}};
    for (const auto& c : cases) {
        EXPECT_EQ(
            previewStringWithTag(c.tag, settings, previewColorsOf(kOrange, SchemeKind::variation))
                .html,
            c.page)
            << c.tag;
    }
}

TEST(PreviewPage, MissingOrEmptyTemplateGivesTheFixedPageAndABeep) {
    MemoryPreviewSettings settings;
    const auto colors = previewColorsOf(kOrange, SchemeKind::variation);

    // With no template stored, the fixed no-template page comes back with beep set.
    auto page = previewStringWithTag(1, settings, colors);
    EXPECT_EQ(page.html, kNoValidTemplatePage);
    EXPECT_TRUE(page.beep);

    settings.setObjectForKey(kWebTemplateKey, "");
    page = previewStringWithTag(1, settings, colors);
    EXPECT_EQ(page.html, kNoValidTemplatePage);
    EXPECT_TRUE(page.beep);

    // A stored value that is a list, not a string, also beeps.
    settings.setObjectForKey(kWebTemplateKey, SettingsList{1.0, 2.0});
    EXPECT_TRUE(previewStringWithTag(1, settings, colors).beep);

    // Text made only of whitespace is still a template: it comes back unchanged, with no beep.
    settings.setObjectForKey(kWebTemplateKey, " \n\t");
    page = previewStringWithTag(1, settings, colors);
    EXPECT_EQ(page.html, " \n\t");
    EXPECT_FALSE(page.beep);
}

TEST(LoadTemplates, StoresTheShippedTemplatesAndRestoreDiscardsEdits) {
    MemoryPreviewSettings settings;
    // loadTemplates writes the shipped web, stripes and squares pages, each a full HTML document.
    loadTemplates(settings, shippedResources());
    for (const auto key : {kWebTemplateKey, kStripesTemplateKey, kSquaresTemplateKey}) {
        const auto stored = stringForKey(settings, key);
        ASSERT_TRUE(stored) << key;
        EXPECT_NE(stored->find("<html"), std::string::npos) << key;
    }

    const auto shippedWeb = stringForKey(settings, kWebTemplateKey);
    settings.setObjectForKey(kWebTemplateKey, "<p>my edit</p>");
    // Loading again overwrites the user's edit with the shipped page.
    loadTemplates(settings, shippedResources());
    EXPECT_EQ(stringForKey(settings, kWebTemplateKey), shippedWeb);
}

TEST(LoadTemplates, AnUnreadableResourceRemovesItsKey) {
    MemoryPreviewSettings settings;
    settings.setObjectForKey(kStripesTemplateKey, "old stripes");
    settings.setObjectForKey(kSquaresTemplateKey, "old squares");
    // The loader reads nothing for Stripes.html. That key is then removed rather than keeping the
    // old text, while the other two keys take the new text.
    loadTemplates(settings, [](std::string_view name) -> std::optional<std::string> {
        if (name == "Stripes.html") {
            return std::nullopt;
        }
        return "new " + std::string(name);
    });
    EXPECT_EQ(stringForKey(settings, kWebTemplateKey), "new Web.html");
    EXPECT_EQ(stringForKey(settings, kStripesTemplateKey), std::nullopt);
    EXPECT_EQ(stringForKey(settings, kSquaresTemplateKey), "new Squares.html");
    // With the stripes key gone, tag 2 falls back to the no-template page and beeps.
    EXPECT_TRUE(
        previewStringWithTag(2, settings, previewColorsOf(kOrange, SchemeKind::variation)).beep);
}

// The shipped pages must stand alone: the preview loads them without a base address.
TEST(ShippedTemplates, AreSelfContainedAndLeaveNoPlaceholderBehind) {
    MemoryPreviewSettings settings;
    loadTemplates(settings, shippedResources());
    // Each shipped page must render without a beep, refer to nothing outside itself and leave no
    // placeholder behind. The main color at alpha 1.000 must appear in it.
    for (const long long tag : {1, 2, 3}) {
        const auto page =
            previewStringWithTag(tag, settings, previewColorsOf(kOrange, SchemeKind::variation));
        EXPECT_FALSE(page.beep);
        for (const char* external :
             {"http:", "https:", "//", "src=", "@import", "url(", "<script", "<link"}) {
            EXPECT_EQ(page.html.find(external), std::string::npos) << tag << " " << external;
        }
        EXPECT_EQ(page.html.find("ORVARIATION%"), std::string::npos) << tag;
        EXPECT_EQ(page.html.find("%MAINCOLOR%"), std::string::npos) << tag;
        EXPECT_NE(page.html.find("rgba(255, 128, 000, 1.000)"), std::string::npos) << tag;
    }
}

} // namespace
} // namespace tw
