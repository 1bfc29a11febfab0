// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace tw::widgets {

// A flat background: the control background color of the current palette, blended toward black
// by a fixed fraction. Follows light and dark palettes at the next redraw.
class TWBlendedBackgroundBox : public QWidget {
public:
    TWBlendedBackgroundBox(double blackFraction, QWidget* parent);

    double blackFraction() const { return blackFraction_; }
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double blackFraction_;
};

// The control background color as it is.
class TWDMControlBackgroundBox : public TWBlendedBackgroundBox {
public:
    explicit TWDMControlBackgroundBox(QWidget* parent = nullptr)
        : TWBlendedBackgroundBox(0.0, parent) {}
};

class TWDMLightGrayBox : public TWBlendedBackgroundBox {
public:
    explicit TWDMLightGrayBox(QWidget* parent = nullptr) : TWBlendedBackgroundBox(0.025, parent) {}
};

class TWPopoverBackgroundView : public TWBlendedBackgroundBox {
public:
    explicit TWPopoverBackgroundView(QWidget* parent = nullptr)
        : TWBlendedBackgroundBox(0.075, parent) {}
};

class TWDMGrayBox : public TWBlendedBackgroundBox {
public:
    explicit TWDMGrayBox(QWidget* parent = nullptr) : TWBlendedBackgroundBox(0.125, parent) {}
};

class TWDMDarkGrayBox : public TWBlendedBackgroundBox {
public:
    explicit TWDMDarkGrayBox(QWidget* parent = nullptr) : TWBlendedBackgroundBox(0.2, parent) {}
};

} // namespace tw::widgets
