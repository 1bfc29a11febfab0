// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/QtColor.h"

#include <QString>
#include <string_view>

namespace tw::qt {

using widgets::toQColor;

// UTF-8 text from the core as a Qt string.
inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tw::qt
