// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace tw::qt {

// A pane's heading: a label in the bold of its font.
QLabel* headingLabel(const QString& text, QWidget* parent);

} // namespace tw::qt
