// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppDelegate.h"
#include "Observable.h"
#include "colormodel/ColorValue.h"
#include "platform/Beep.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw::app {

// One success criterion of the contrast pane.
struct ContrastBadge {
    const char* name; // "Normal text AA", ...
    double minimum;   // the ratio it asks for
    bool passes = false;
    bool operator==(const ContrastBadge&) const = default;
};

// What the contrast pane shows for the current color (as text) on the second color.
struct ContrastReport {
    double ratio = 1.0;    // unrounded: the badges are decided on it
    std::string ratioText; // two decimals, rounded down: "4.54:1"
    std::array<ContrastBadge, 5> badges{};
    // The colors nearest the current one that pass AA and AAA for normal text against the
    // second color; none where no color of the current hue does.
    std::optional<ColorValue> nearestAA;
    std::optional<ColorValue> nearestAAA;
    bool operator==(const ContrastReport&) const = default;
};

enum class ContrastLevel { AA, AAA };

// The contrast pane's controller: the current color against a second color (white at first),
// the WCAG 2 verdicts, and the nearest passing colors, which one click makes current.
class ContrastPaneController {
public:
    ContrastPaneController(AppDelegate& app, platform::Beep& beep);
    ContrastPaneController(const ContrastPaneController&) = delete;
    ContrastPaneController& operator=(const ContrastPaneController&) = delete;

    Property<ColorValue> secondColor;
    Property<ContrastReport> report;

    void setSecondColor(const ColorValue& color);
    // A CSS color text; any other text beeps and changes nothing. True when it was a color.
    bool setSecondColorText(std::string_view text);
    // The history entry at the position (newest first), or the entry at the index of the
    // selected palette; nothing when there is none there.
    void takeSecondFromHistory(std::size_t position);
    void takeSecondFromPalette(std::size_t index);
    // The second color becomes the current color and the current color the second.
    void swap();
    // The nearest passing color becomes the current color.
    void takeNearest(ContrastLevel level);

private:
    void recompute();

    AppDelegate& app_;
    platform::Beep& beep_;
    ScopedConnection mainColorChanged_;
};

} // namespace tw::app
