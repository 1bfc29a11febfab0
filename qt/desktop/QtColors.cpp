/*
 * Converts between the application's color values and QColor: toward Qt through sRGB, keeping the
 * color unchanged when that conversion fails, and back as device RGB.
 */
#include "QtColors.h"

namespace tw::qt {

QColor toQColor(const ColorValue& color) {
    const ColorValue srgb = color.colorUsingColorSpace(ColorSpace::sRGB).value_or(color);
    return QColor::fromRgbF(static_cast<float>(srgb.red()), static_cast<float>(srgb.green()),
                            static_cast<float>(srgb.blue()), static_cast<float>(srgb.alpha()));
}

ColorValue fromQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return ColorValue::colorWithDeviceRed(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

} // namespace tw::qt
