// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace tw::widgets {

// A light gray panel with a barely visible grain: a flat gradient of one gray with a
// monochrome noise image laid over it at 0.5 % opacity.
class TWGrayBox : public QWidget {
public:
    explicit TWGrayBox(QWidget* parent = nullptr);

    static QColor baseColor();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tw::widgets
