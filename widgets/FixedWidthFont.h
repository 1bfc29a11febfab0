// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace tw::widgets {

// The platform's fixed-width font at the given size.
QFont fixedWidthFont(int points);

} // namespace tw::widgets
