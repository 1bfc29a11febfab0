// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowState.h"

#include "AppSettingKeys.h"

namespace tw::app {

namespace {

// The main window is as wide as this and more while the inspector is open.
constexpr double kInspectorThreshold = 300.0;
// 296 lies below and 479 above the 300 threshold, so the width after a resize tells which state
// was reached.
constexpr double kInspectorClosedWidth = 296.0;
constexpr double kInspectorOpenWidth = 479.0;

} // namespace

void WindowState::followStatusItemSetting() {
    statusItemPresent.set(!settings_.boolValue(settings::kShowStatusItem));
}

void WindowState::followFloatingSetting() {
    floatingWindow.set(settings_.boolValue(settings::kUseFloatingPanel));
}

void WindowState::toggleInspector() {
    // Open means the width is at least 300: at 296 the window widens to 479 and true is stored, at
    // 479 it narrows to 296 and false is stored.
    const bool open = windows_.mainWindowWidth() >= kInspectorThreshold;
    windows_.setMainWindowWidth(open ? kInspectorClosedWidth : kInspectorOpenWidth, true);
    settings_.setBool(settings::kInspectorVisible, !open);
    // The property is refreshed from the width read back, not from open.
    followInspectorWidth();
}

void WindowState::openInspector() {
    if (windows_.mainWindowWidth() < kInspectorThreshold) {
        windows_.setMainWindowWidth(kInspectorOpenWidth, true);
        settings_.setBool(settings::kInspectorVisible, true);
        followInspectorWidth();
    }
}

void WindowState::followInspectorWidth() {
    inspectorOpen.set(windows_.mainWindowWidth() >= kInspectorThreshold);
}

} // namespace tw::app
