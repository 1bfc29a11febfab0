// SPDX-License-Identifier: GPL-3.0-or-later
// The standalone color panel: its arguments, output and answers.

#include "qt/colorpanel/PanelArguments.h"
#include "qt/colorpanel/StandaloneColorPanel.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tw::qt {
namespace {

// The orange is red 1.0, green 128/255 and blue 0, so every expected text below spells the
// components 255, 128 and 0.
const ColorValue kOrange = ColorValue::colorWithCalibratedRed(1.0, 128.0 / 255.0, 0.0, 1.0);

TEST(ColorPanelProgramTest, FormatsAndColors) {
    struct Case {
        const char* format;
        const char* text;
    };
    // The format names tried are two words and three numbers. "0" gives bare lowercase digits,
    // "22" gives uppercase with a hash, and "17" gives lowercase with a hash.
    for (const Case& c : {Case{"hex", "#ff8000"}, Case{"rgb", "rgb(255,128,0)"},
                          Case{"0", "ff8000"}, Case{"22", "#FF8000"}, Case{"17", "#ff8000"}}) {
        const auto format = parseOutputFormat(c.format);
        ASSERT_TRUE(format) << c.format;
        EXPECT_EQ(formatColor(kOrange, *format), c.text) << c.format;
    }
    // The parse is exact. Case matters ("HEX"), a number with trailing letters ("12a") fails, and
    // an unknown word ("css") gives no format.
    for (const char* bad : {"", "HEX", "12a", "css"}) {
        EXPECT_FALSE(parseOutputFormat(bad)) << bad;
    }
    for (const char* good : {"#ff8000", "FF8000", "#f80"}) {
        const auto color = parseHexColorArgument(good);
        ASSERT_TRUE(color) << good;
        // A default-constructed format writes "#rrggbb". The three-digit "#f80" doubles each
        // digit, so it reads back as #ff8800 and not as the orange.
        EXPECT_EQ(formatColor(*color, {}), std::string(good).size() == 4 ? "#ff8800" : "#ff8000");
    }
    // Only six or three hex digits are taken, with an optional hash. Four digits, seven digits, a
    // bare hash, a name and non-hex letters all fail.
    for (const char* bad : {"", "#", "ff80", "#ff80000", "orange", "#gg8000"}) {
        EXPECT_FALSE(parseHexColorArgument(bad)) << bad;
    }
}

TEST(ColorPanelProgramTest, EnterAcceptsAndEscapeCancels) {
    for (const auto& [key, answer] : {std::pair{Qt::Key_Return, QDialog::Accepted},
                                      std::pair{Qt::Key_Escape, QDialog::Rejected}}) {
        StandaloneColorPanel window;
        window.panel()->setColor(kOrange);
        int result = -1;
        // The result starts at -1, so a key that never finishes the dialog fails the comparison
        // with both answers.
        QObject::connect(&window, &QDialog::finished, [&result](int r) { result = r; });
        window.show();
        QTest::keyClick(&window, key);
        EXPECT_EQ(result, answer);
        // Accepting and cancelling both leave the panel's color as it was set.
        EXPECT_EQ(formatColor(window.panel()->color(), {}), "#ff8000");
    }
}

} // namespace
} // namespace tw::qt
