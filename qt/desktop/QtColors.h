#pragma once

#include "colormodel/ColorValue.h"

#include <QColor>
#include <QString>
#include <string_view>

namespace tw::qt {

// The color as the screen shows it (sRGB components).
QColor toQColor(const ColorValue& color);
// A color the desktop hands us, as a device-RGB value.
ColorValue fromQColor(const QColor& color);

inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tw::qt
