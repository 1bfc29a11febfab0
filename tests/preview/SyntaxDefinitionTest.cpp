// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/SyntaxDefinition.h"

#include "colormodel/Utf.h"
#include "preview/PreviewResources.h"
#include "preview/SyntaxColorDefaults.h"
#include "preview/SyntaxColorizer.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tw {
namespace {

// Tests that parseSyntaxDefinition reads syntax components either from a Components array or from
// fixed keys, and that it refuses input that is not a keyed property list. Each plist test joins a
// shared XML header to a raw-string body. The shipped-syntax tests pair the shipped HTML
// definition with the registered default colors. They check every component's color for contrast,
// using the local luminance and contrast helpers, and check the exact runs SyntaxColorizer
// produces for one snippet.
constexpr std::string_view kPlistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";

TEST(SyntaxDefinition, ReadsTheComponentLayout) {
    // The Color array mixes a real, a string and an integer, and the last array entry is a bare
    // string rather than a dict.
    const std::string plist = std::string(kPlistHead) + R"(<dict><key>Components</key><array>
  <dict><key>Type</key><string>String</string><key>Name</key><string>S</string>
    <key>Color</key><array><real>0.5</real><string>0.25</string><integer>1</integer></array>
    <key>Start</key><string>&quot;</string><key>End</key><string>&quot;</string>
    <key>EscapeChar</key><string>\</string></dict>
  <dict><key>Type</key><string>Keywords</string><key>Name</key><string>K</string>
    <key>Keywords</key><array><string>é</string><string>b</string></array>
    <key>Charset</key><string>abé</string></dict>
  <dict><key>Type</key><string>Tag</string><key>Name</key><string>T</string>
    <key>Start</key><string>&lt;</string><key>End</key><string>&gt;</string>
    <key>IgnoredComponent</key><string>S</string></dict>
  <dict><key>Type</key><string>Ruler</string><key>Name</key><string>R</string></dict>
  <string>not a component</string>
</array></dict></plist>)";
    const auto definition = parseSyntaxDefinition(plist);
    ASSERT_TRUE(definition);
    ASSERT_TRUE(definition->components);
    const auto& c = *definition->components;
    // Four components come back from five array entries, so the bare string entry is not counted.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].type, SyntaxComponentType::string);
    EXPECT_EQ(c[0].start, u"\"");
    EXPECT_EQ(c[0].escapeChar, u"\\");
    ASSERT_TRUE(c[0].color);
    // The string "0.25" is read as a number just like the real and the integer, and alpha comes
    // out as 1.
    EXPECT_EQ(colorValue(*c[0].color), ColorValue::colorWithCalibratedRed(0.5, 0.25, 1, 1));
    // Both keywords and charset carry the non-ASCII é, which must arrive as the single UTF-16 unit
    // U+00E9.
    EXPECT_EQ(c[1].keywords, (std::vector<std::u16string>{u"\u00e9", u"b"}));
    ASSERT_TRUE(c[1].charset);
    EXPECT_TRUE(c[1].charset->contains(u'\u00e9'));
    EXPECT_FALSE(c[1].charset->contains(u'c'));
    EXPECT_EQ(c[2].ignoredComponent, "S");
    // The Ruler type is not one of the named types, so it maps to other.
    EXPECT_EQ(c[3].type, SyntaxComponentType::other);
}

TEST(SyntaxDefinition, ReadsTheFixedKeyLayoutWhenThereAreNoComponents) {
    // With no Components key, the fixed-key layout is read, and any key that is absent stays
    // unset, as tagEnd and identifiers2 show.
    const std::string plist = std::string(kPlistHead) + R"(<dict>
  <key>BlockComment:Start</key><string>/*</string><key>BlockComment:End</key><string>*/</string>
  <key>Tag:Start</key><string>&lt;</string><key>Tag:IgnoredStyle</key><string>X</string>
  <key>Identifiers</key><array><string>int</string></array>
  <key>PreprocessorDirectives</key><array><string>#if</string></array>
</dict></plist>)";
    const auto definition = parseSyntaxDefinition(plist);
    ASSERT_TRUE(definition);
    EXPECT_FALSE(definition->components);
    EXPECT_EQ(definition->fixedKeys.blockCommentStart, u"/*");
    EXPECT_EQ(definition->fixedKeys.tagIgnoredStyle, "X");
    EXPECT_FALSE(definition->fixedKeys.tagEnd);
    EXPECT_FALSE(definition->fixedKeys.identifiers2);
    EXPECT_EQ(definition->fixedKeys.identifiers, std::vector<std::u16string>{u"int"});
    EXPECT_EQ(definition->fixedKeys.preprocessorDirectives, std::vector<std::u16string>{u"#if"});
}

TEST(SyntaxDefinition, RejectsWhatIsNotAKeyedPropertyList) {
    EXPECT_FALSE(parseSyntaxDefinition(""));
    EXPECT_FALSE(parseSyntaxDefinition("<html>not a plist</html>"));
    // Well-formed plist XML whose root is an array, not a dict, is refused just like non-XML text.
    EXPECT_FALSE(parseSyntaxDefinition(std::string(kPlistHead) + "<array/></plist>"));
    EXPECT_FALSE(parseSyntaxColorDefaults("garbage"));
}

// Relative luminance and contrast ratio of the usual web formulas.
double luminance(const ColorValue& c) {
    const auto channel = [](double v) {
        // Standard sRGB linearization, for example 0.5 gives (0.555 / 1.055)^2.4 ≈ 0.214.
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double contrast(double a, double b) {
    // The ratio runs from 1 to 21, and white (1) against black (0) gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(ShippedSyntax, EveryComponentHasADefaultColorReadableOnLightAndDarkEditors) {
    const auto definition = shippedHtmlSyntaxDefinition();
    ASSERT_TRUE(definition->components);
    MemoryPreviewSettings settings;
    registerSyntaxColorDefaults(settings);
    const double white = 1.0;
    const double dark = luminance(ColorValue::colorWithCalibratedWhite(0x2b / 255.0, 1));
    for (const auto& component : *definition->components) {
        // Each component's default is looked up under "SyntaxColoring:Color:" plus its name, and
        // the name is printed if the lookup or a check fails.
        const auto list = listForKey(settings, "SyntaxColoring:Color:" + component.name);
        ASSERT_TRUE(list) << component.name;
        const double l = luminance(colorValue(*list));
        // The same 3.5 floor must hold against both the white and the dark background.
        EXPECT_GE(contrast(l, white), 3.5) << component.name;
        EXPECT_GE(contrast(l, dark), 3.5) << component.name;
    }
}

TEST(ShippedSyntax, ColorsATemplateSnippet) {
    MemoryPreviewSettings settings;
    SyntaxColorizer colorizer(shippedHtmlSyntaxDefinition(), settings);
    // The snippet puts a tag-like <b> inside a comment and a placeholder inside a style
    // attribute's string.
    colorizer.setUp(u"<!-- a <b> -->\n<p class=\"x\" style=\"color: %MAINCOLOR%\">Any color</p>");
    std::string drawn;
    for (const auto& run : colorizer.coloredRuns()) {
        drawn += run.mode + "(" +
                 utf8FromUtf16(std::u16string_view(colorizer.text())
                                   .substr(run.range.location, run.range.length)) +
                 ") ";
    }
    // The <b> stays inside the Comments run, so no tag starts there. The style string is split
    // into several Strings runs around the CSSProperties and Placeholders runs inside it.
    EXPECT_EQ(drawn, "Comments(<!-- a <b> -->) Tags(<p ) Attributes(class=) Strings(\"x\") Tags( ) "
                     "Attributes(style=) Strings(\") CSSProperties(color:) Strings( ) "
                     "Placeholders(%MAINCOLOR%) Strings(\") Tags(>) Tags(</p>) ");
}

} // namespace
} // namespace tw
