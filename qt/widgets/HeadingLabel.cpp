// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeadingLabel.h"

namespace tw::qt {

QLabel* headingLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Starts from the label's own resolved font, so only the weight changes.
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace tw::qt
