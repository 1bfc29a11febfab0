// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/CSSCustomProperties.h"

#include "exchange/SRGBBytes.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Names are lowercased. Runs of characters that are neither letters, digits nor underscores become
// one hyphen, and hyphens at either end are dropped. Non-ASCII letters are kept, and a name left
// empty becomes "color".
TEST(CSSCustomProperties, NamesAreMadeSafe) {
    const std::pair<const char*, const char*> cases[] = {
        {"Sky Blue", "sky-blue"},
        {"  Deep--Sky (Blue)! ", "deep-sky-blue"},
        {"R=255 G=0 B=0", "r-255-g-0-b-0"},
        {"snake_case", "snake_case"},
        {"Caf\u00E9 cr\u00E8me", "caf\u00E9-cr\u00E8me"},
        {"123", "123"},
        {"", "color"},
        {"}; body { color: red", "body-color-red"},
        {"--x", "x"},
    };
    for (const auto& [name, property] : cases) {
        EXPECT_EQ(cssPropertyNameOf(name), property) << name;
    }
}

TEST(CSSCustomProperties, RootBlockWithUniqueNamesAndOpaqueHex) {
    ImportedPalette palette{"Brand */ <script>", {}};
    palette.colors.push_back({"Red", colorOfSRGBBytes(255, 0, 0)});
    palette.colors.push_back({"red", ColorValue::colorWithCalibratedRed(0, 0.5, 1, 0.25)});
    palette.colors.push_back({"Red!", ColorValue::colorWithCalibratedWhite(0, 1)});
    palette.colors.push_back({"", colorOfSRGBBytes(1, 2, 3)});
    EXPECT_EQ(writeCSSCustomProperties(palette), "/* Brand * / <script> */\n"
                                                 ":root {\n"
                                                 "  --red: #ff0000;\n"
                                                 "  --red-2: #0080ff;\n"
                                                 "  --red-3: #000000;\n"
                                                 "  --color: #010203;\n"
                                                 "}\n");
}

} // namespace
} // namespace tw
