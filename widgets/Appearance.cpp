// SPDX-License-Identifier: GPL-3.0-or-later
#include "Appearance.h"

#include <algorithm>

namespace tw::widgets {

// Compares the active window color's HSL lightness, which runs from 0 to 1, with 0.5, so a window
// color of lightness 0.4 counts as dark.
bool isDarkAppearance(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5;
}

QColor blendedTowardBlack(const QColor& color, double fraction) {
    // Clamping first makes a fraction of 1.5 act as 1 (black) and -0.2 as 0; with fraction 0.25,
    // keep is 0.75 and a red of 0.8 becomes 0.6.
    const double keep = 1.0 - std::clamp(fraction, 0.0, 1.0);
    const QColor rgb = color.toRgb();
    return QColor::fromRgbF(static_cast<float>(rgb.redF() * keep),
                            static_cast<float>(rgb.greenF() * keep),
                            static_cast<float>(rgb.blueF() * keep), rgb.alphaF());
}

QColor tertiaryLabelColor(const QPalette& palette) {
    QColor color = palette.color(QPalette::Active, QPalette::WindowText);
    color.setAlphaF(0.26f);
    return color;
}

QColor controlBackgroundColor(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Base);
}

} // namespace tw::widgets
