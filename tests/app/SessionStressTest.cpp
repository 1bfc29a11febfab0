// SPDX-License-Identifier: GPL-3.0-or-later
// A long session in fast motion: many changes of the current color by every way there is,
// session saves, quits and restarts. Whatever the last color was comes back at the next start.
#include "AppHarness.h"
#include "app/AppSettingKeys.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <random>

namespace tw::testsupport {
namespace {

namespace keys = app::settings;

// Drives the harness through random user actions with change, then ends each simulated process in
// one of three ways and checks that the next launch shows the same hex text and alpha. change
// draws one of twelve actions: typed hex, pasted strings including unreadable ones, well colors in
// three color models, sub-color and history picks, RGB and CMYK fields, conversion preferences,
// clock advances and settling the worker. The test owns the random engine and passes it in, so the
// fixed seed replays the same sequence on every run.
class SessionStress : public ::testing::Test {
protected:
    // One random change of the current color, as the user makes it.
    void change(std::mt19937& random) {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        auto& app = *h.app;
        // The draw yields 0 to 11; cases 0 to 10 take one value each, and 11 alone reaches
        // default.
        switch (std::uniform_int_distribution<int>(0, 11)(random)) {
        case 0: {
            char text[8];
            // Any 24-bit value is zero-padded to six hex digits; the 8-byte buffer holds the six
            // digits plus the terminator.
            std::snprintf(text, sizeof text, "%06x",
                          std::uniform_int_distribution<unsigned>(0, 0xffffff)(random));
            app.hexFieldDidChange(text);
            break;
        }
        case 1: {
            const char* pasted[] = {"#11223344",
                                    "rgb(10 200 30)",
                                    "hsl(120deg 50% 50%)",
                                    "color(display-p3 0.2 0.4 0.8)",
                                    "transparent",
                                    "nonsense",
                                    "black",
                                    "rgba(255,0,0,0.5)"};
            // The engine returns an unsigned 32-bit value, so the modulo picks an index from 0 to
            // 7.
            h.fakes.clipboard.pasteText = pasted[random() % std::size(pasted)];
            app.pasteColor();
            break;
        }
        case 2:
            app.wellColorDidChange(ColorValue::colorWithCalibratedRed(unit(random), unit(random),
                                                                      unit(random), unit(random)));
            break;
        case 3:
            app.wellColorDidChange(ColorValue::colorWithCalibratedWhite(unit(random), 1.0));
            break;
        case 4:
            app.wellColorDidChange(ColorValue::colorWithDeviceCyan(
                unit(random), unit(random), unit(random), unit(random), 1.0));
            break;
        case 5:
            app.setSubColorToMain(std::uniform_int_distribution<int>(1, 5)(random));
            break;
        case 6:
            // Indexes run to 12 whatever the history's length, so picks past its end are part of
            // the mix.
            app.selectHistoryItem(std::uniform_int_distribution<std::size_t>(0, 12)(random));
            break;
        case 7:
            app.rgbFieldsDidChange({std::to_string(random() % 256), std::to_string(random() % 256),
                                    std::to_string(random() % 256)});
            break;
        case 8: {
            // The conversion preferences.
            auto& settings = h.fakes.core.settings;
            settings.setBool(keys::kConvertColor, random() % 2 == 0);
            // The cast to a signed type comes before subtracting 1, so random() % 5 gives -1 to 3
            // instead of wrapping at -1.
            settings.setInteger(keys::kSelectedColorSpace,
                                static_cast<std::int64_t>(random() % 5) - 1);
            app.updateColorInfoAction();
            break;
        }
        case 9:
            // Each CMYK field gets a whole number from 0 to 100.
            app.cmykFieldsDidChange({std::to_string(random() % 101), std::to_string(random() % 101),
                                     std::to_string(random() % 101),
                                     std::to_string(random() % 101)});
            break;
        case 10:
            // Up to three seconds, which some draws make longer than the 2.0 seconds the crash
            // ending waits.
            h.fakes.core.clock.advance(unit(random) * 3.0);
            break;
        default:
            h.fakes.core.worker.settle();
            break;
        }
    }

    AppHarness h;
};

TEST_F(SessionStress, TheLastCurrentColorComesBackAfterEveryWayOfEnding) {
    std::mt19937 random(20261217);
    h.launchAgain();
    // Sixty sessions; session % 3 cycles through quit, saved-then-killed and crash.
    for (int session = 0; session < 60; ++session) {
        SCOPED_TRACE("session " + std::to_string(session));
        // Between 1 and 40 actions per session; some of them, such as clock advances, leave the
        // color as it was.
        const int changes = std::uniform_int_distribution<int>(1, 40)(random);
        for (int i = 0; i < changes; ++i) {
            change(random);
        }
        // Captured before the ending, so the check compares with what the user last saw rather
        // than with what was stored.
        const std::string hex = h.app->information().hex;
        const ColorValue shown = h.app->mainColor();
        switch (session % 3) {
        case 0: // Quit
            h.app->applicationWillTerminate();
            break;
        case 1: // the session ends: saved, then killed
            h.app->saveSessionNow();
            break;
        default: // a pause long enough for the session save, then a crash
            h.fakes.core.clock.advance(2.0);
            h.fakes.core.worker.settle();
            break;
        }
        // The process ends here: work it had not finished goes with it.
        h.fakes.core.worker.background.clear();
        h.fakes.core.worker.main.clear();
        h.fakes.core.clock.dropEverything();
        // A fresh controller and launch then have to find the color in what the ending left
        // behind.
        h.makeController();
        h.launchAgain();
        EXPECT_EQ(h.app->information().hex, hex);
        EXPECT_DOUBLE_EQ(h.app->mainColor().alpha(), shown.alpha());
    }
}

} // namespace
} // namespace tw::testsupport
