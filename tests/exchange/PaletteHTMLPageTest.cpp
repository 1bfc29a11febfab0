// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/PaletteHTMLPage.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The main color is orange, and scheme slot i holds the near-black #00000(i+1), so a test can tell
// which of the five slots a kind shows by searching for each hex. The stored integer goes through
// schemeKindFromStored, as when it is read from a record.
PageEntry entry(const std::string& title, bool scheme, long long kind) {
    PageEntry e;
    e.title = title;
    e.description = "desc";
    e.saveAsScheme = scheme;
    e.schemeKind = schemeKindFromStored(kind);
    // The fields are name, hex text, RGB text and color value, in that order, as the later tests
    // that set main.hex and main.color confirm.
    e.main = {"Orange", "#ff8000", "255, 128, 000",
              ColorValue::colorWithCalibratedRed(1.0, 128.0 / 255.0, 0.0, 1.0)};
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        e.scheme[i] = {"Name" + n, "#00000" + n, "000, 000, 00" + n,
                       ColorValue::colorWithCalibratedRed(0, 0, (i + 1) / 255.0, 1.0)};
    }
    return e;
}

// Counts matches that do not overlap, because the search resumes after each match; "aa" occurs
// twice in "aaaa".
std::size_t count(const std::string& haystack, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = haystack.find(needle, at)) != std::string::npos;
         at += needle.size()) {
        ++n;
    }
    return n;
}

TEST(ExportPage, HeadingOnlyForAnEmptyPalette) {
    // With no entries, the marker is replaced only by the h1 heading, with the title in strong and
    // the description in small.
    const auto page = htmlString({"Web", "My colors", {}}, "<body>%ITEMS%</body>");
    EXPECT_EQ(page, "<body>\t<h1><strong>Web</strong><br />\n\t<small>My colors</small></h1>\n\n"
                    "</body>");
}

TEST(ExportPage, BlocksPerEntry) {
    struct Case {
        bool scheme;
        long long kind;
        std::vector<int> colors;
        const char* label;
    };
    // Each case gives the stored kind, which of slots 1 to 5 must appear, and the label. An entry
    // not saved as a scheme, or with kind 1 or 17, shows only its main block; kinds 2, 22 and 222
    // all show every slot as Variation, so several stored values map to one kind.
    const Case cases[] = {
        {false, 3, {}, nullptr},
        {true, 1, {}, nullptr},
        {true, 17, {}, nullptr},
        {true, 2, {1, 2, 3, 4, 5}, "Variation"},
        {true, 22, {1, 2, 3, 4, 5}, "Variation"},
        {true, 222, {1, 2, 3, 4, 5}, "Variation"},
        {true, 3, {3}, "Complementary"},
        {true, 4, {2, 4}, "Split Complementary"},
        {true, 5, {2, 4}, "Triad"},
        {true, 6, {3, 5}, "Tetrad"},
        {true, 7, {3, 5}, "Square"},
        {true, 8, {1, 2, 4, 5}, "Analogous"},
        {true, 9, {1, 2, 3, 4, 5}, "Tintwell App Scheme"},
    };
    for (const auto& c : cases) {
        // The skeleton is only the marker, so the page holds just the heading and this one entry.
        const auto page = htmlString({"P", "", {entry("Sunset", c.scheme, c.kind)}}, "%ITEMS%");
        const std::string what = std::to_string(c.kind);
        // Each entry gets exactly one main block, whatever its kind.
        EXPECT_EQ(count(page, "class=\"outer\""), 1u) << what;
        EXPECT_EQ(count(page, "class=\"outerScheme\""), c.colors.size()) << what;
        // A plain entry keeps its bare title, and the Main suffix never appears.
        if (!c.label) {
            EXPECT_NE(page.find("<strong>Sunset</strong>"), std::string::npos) << what;
            EXPECT_EQ(page.find("(Main)"), std::string::npos) << what;
            continue;
        }
        // For a scheme entry, both the title and the description of the main block gain " (Main)".
        EXPECT_NE(page.find("<strong>Sunset (Main)</strong><br />\n\t\t<small>desc (Main)</small>"),
                  std::string::npos)
            << what;
        const std::string label = std::string("Sunset (") + c.label + ")";
        // Every slot shown repeats the title with the kind's label, so the label count equals the
        // number of slots.
        EXPECT_EQ(count(page, "<strong>" + label + "</strong>"), c.colors.size()) << what;
        EXPECT_EQ(count(page, "<small>desc (" + std::string(c.label) + ")</small>"),
                  c.colors.size())
            << what;
        // Finding the exact #00000n of each listed slot proves the right slots were picked;
        // Complementary, for example, shows only slot 3.
        for (int n : c.colors) {
            EXPECT_NE(page.find("background-color:#00000" + std::to_string(n) + ";"),
                      std::string::npos)
                << what << " color " << n;
        }
    }
}

TEST(ExportPage, ExactFragments) {
    // A plain entry with an empty description pins the exact whitespace and markup of one block,
    // including the empty small element.
    PageEntry e = entry("T", false, 0);
    e.description = "";
    const auto page = htmlString({"", "", {e}}, "%ITEMS%");
    EXPECT_NE(page.find("\n\t<div class=\"item\">\n\t\t<div class=\"outer\">\n\t\t\t<div "
                        "class=\"color\" style=\"background-color:#ff8000;\"></div>\n\t\t</div>"
                        "\n\t</div>\n\n\t<div class=\"text\">\n\t\t<h3><strong>T</strong><br />"
                        "\n\t\t<small></small></h3>Orange<br />\n\t\tHEX: #ff8000<br />\n\t\tRGB: "
                        "255, 128, 000\n\t</div>\n"),
              std::string::npos)
        << page;
}

TEST(ExportPage, RecordTextsCannotBecomeMarkup) {
    PageEntry e = entry("<script>alert(1)</script>", false, 0);
    e.main.hex = "red;\"><img src=x onerror=alert(1)>";
    // The palette title has an ampersand and quotes, the description is the marker itself, and the
    // skeleton holds the marker twice.
    const auto page = htmlString({"A & B \"quoted\"", "%ITEMS%", {e}}, "<p>%ITEMS%</p>%ITEMS%");
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_NE(page.find("A &amp; B &quot;quoted&quot;"), std::string::npos);
    // Both markers of the skeleton are replaced; the one inside the description stays text.
    EXPECT_EQ(count(page, "&lt;script&gt;"), 2u);
    // The heading goes into each replacement along with the items, so the description's literal
    // marker appears once in each, twice in all.
    EXPECT_EQ(count(page, "%ITEMS%"), 2u);
}

// Styles are made from the colors' components only: a stored text cannot add a style (and with
// it a fetch from the network), whatever it holds.
TEST(ExportPage, SwatchStylesComeFromComponentsOnly) {
    // Expected styles come from the components: gray 0.5 gives 7f, meaning 0.5 × 255 = 127.5 lands
    // on 127 here, and CMYK full black gives 000000.
    const struct {
        const char* name;
        std::optional<ColorValue> color;
        const char* style; // none: no style attribute at all
    } cases[] = {
        {"RGB", ColorValue::colorWithCalibratedRed(1, 0, 0, 1), "background-color:#ff0000;"},
        {"grey", ColorValue::colorWithCalibratedWhite(0.5, 1), "background-color:#7f7f7f;"},
        {"CMYK", ColorValue::colorWithDeviceCyan(0, 0, 0, 1, 1), "background-color:#000000;"},
        {"no color", std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        PageEntry e = entry("T", false, 0);
        // A hex text that would add a rule of its own if it were copied into the style attribute.
        e.main.hex = "#f00;background-image:url(http://127.0.0.1:9/leak)";
        e.main.color = c.color;
        const auto page = htmlString({"", "", {e}}, "%ITEMS%");
        // The text appears once, as text.
        EXPECT_EQ(count(page, "background-image"), 1u) << c.name;
        EXPECT_NE(page.find("HEX: #f00;background-image"), std::string::npos) << c.name;
        // An entry with no color value gets no style attribute at all; none is built from its hex
        // text.
        EXPECT_EQ(count(page, "style="), c.style ? 1u : 0u) << c.name;
        if (c.style) {
            EXPECT_NE(page.find(std::string("style=\"") + c.style + "\""), std::string::npos)
                << c.name << ": " << page;
        }
    }
}

TEST(ExportPage, DefaultSkeletonAllowsNoOutsideResources) {
    const std::string skeleton(defaultExportPageSkeleton());
    // The policy blocks every source except inline styles, so the saved page loads nothing from
    // outside.
    EXPECT_NE(skeleton.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                            "'none'; style-src 'unsafe-inline'\">"),
              std::string::npos);
    // The policy comes before anything that could load.
    EXPECT_LT(skeleton.find("Content-Security-Policy"), skeleton.find("<style"));
}

TEST(ExportPage, SkeletonWithoutMarkerIsUnchangedAndDefaultHasOne) {
    // A skeleton without the marker comes back unchanged, even when there are entries to insert.
    EXPECT_EQ(htmlString({"P", "", {entry("x", false, 0)}}, "<html></html>"), "<html></html>");
    const auto skeleton = defaultExportPageSkeleton();
    EXPECT_EQ(count(std::string(skeleton), "%ITEMS%"), 1u);
    // The default skeleton must define the class selectors that the generated blocks use.
    for (const char* cls : {".item", ".outer", ".color", ".outerScheme", ".colorScheme", ".text"}) {
        EXPECT_NE(skeleton.find(cls), std::string_view::npos) << cls;
    }
}

} // namespace
} // namespace tw
