// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixedWidthFont.h"

#include <QFontDatabase>

namespace tw::widgets {

QFont fixedWidthFont(int points) {
    // Starts from the system's fixed-width font, so only the point size departs from the
    // platform's choice.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(points);
    return font;
}

} // namespace tw::widgets
