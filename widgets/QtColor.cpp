// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtColor.h"

namespace tw::widgets {

QColor toQColor(const ColorValue& color) {
    const auto rgb = color.colorUsingColorSpace(ColorSpace::sRGB);
    // When the color cannot be converted to sRGB, the result is black with the original alpha.
    if (!rgb) {
        return QColor::fromRgbF(0, 0, 0, static_cast<float>(color.alpha()));
    }
    return QColor::fromRgbF(
        static_cast<float>(rgb->component(0)), static_cast<float>(rgb->component(1)),
        static_cast<float>(rgb->component(2)), static_cast<float>(rgb->alpha()));
}

ColorValue colorValueFromQColor(const QColor& color) {
    // toRgb first, so an HSV or CMYK QColor is converted before its red, green and blue are read.
    const QColor rgb = color.toRgb();
    return ColorValue::colorWithCalibratedRed(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

} // namespace tw::widgets
