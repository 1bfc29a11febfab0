// SPDX-License-Identifier: GPL-3.0-or-later
#include "TWTableViewColorWell.h"

#include <QMouseEvent>

namespace tw::widgets {

TWTableViewColorWell::TWTableViewColorWell(QWidget* parent) : ColorWellButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(false);
}

// Ignored mouse events travel on to the parent: the table's viewport.
void TWTableViewColorWell::mousePressEvent(QMouseEvent* event) {
    event->ignore();
}

void TWTableViewColorWell::mouseReleaseEvent(QMouseEvent* event) {
    event->ignore();
}

void TWTableViewColorWell::mouseDoubleClickEvent(QMouseEvent* event) {
    event->ignore();
}

} // namespace tw::widgets
