// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorWellButton.h"

namespace tw::widgets {

// A color well inside a table row: drawn like any well, but a mouse press goes on to the table
// beneath it, so that a click selects the row instead of opening the color panel.
class TWTableViewColorWell : public ColorWellButton {
public:
    explicit TWTableViewColorWell(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace tw::widgets
