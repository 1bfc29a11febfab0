// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScreenPickerOrder.h"

#include <gtest/gtest.h>

namespace tw::app {
namespace {

using P = ScreenPicker;

// Checks, table-driven, which screen pickers screenPickerOrder offers and in what order for each
// kind of session described by SessionFacts. Each Case pairs a label, the session facts and the
// expected list, and the loop prints the label on a mismatch. In this table X11 comes first only
// where nothing points to Wayland and the fourth field is false. X11 is left out wherever the last
// field is false.
struct Case {
    const char* what;
    SessionFacts session;
    std::vector<ScreenPicker> order;
};

TEST(ScreenPickerOrder, FitsTheSessionAndFallsBackToTheOther) {
    const Case cases[] = {
        {"X11 session", {"", "x11", "xcb", false, true}, {P::x11, P::portal}},
        {"xcb without a session type (a bare X server)",
         {"", "", "xcb", false, true},
         {P::x11, P::portal}},
        {"Wayland session, Wayland plug-in, XWayland there",
         {"wayland-0", "wayland", "wayland", false, true},
         {P::portal, P::x11}},
        {"Wayland session, the application on XWayland",
         {"wayland-0", "wayland", "xcb", false, true},
         {P::portal, P::x11}},
        {"Wayland without XWayland",
         {"wayland-0", "wayland", "wayland", false, false},
         {P::portal}},
        {"only the session type says Wayland",
         {"", "wayland", "xcb", false, true},
         {P::portal, P::x11}},
        {"sandboxed X11 session", {"", "x11", "xcb", true, true}, {P::portal, P::x11}},
        {"X11 session type but no display reachable",
         {"", "x11", "xcb", false, false},
         {P::portal}},
        {"nothing known (offscreen)", {"", "", "offscreen", false, false}, {P::portal}},
    };
    for (const Case& c : cases) {
        // Comparing whole vectors catches a wrong order as well as an extra or missing picker.
        EXPECT_EQ(screenPickerOrder(c.session), c.order) << c.what;
    }
}

} // namespace
} // namespace tw::app
