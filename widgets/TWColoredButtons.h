// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

namespace tw::widgets {

// Push buttons whose titles are drawn in a fixed color.
class TWColoredTitleButton : public QPushButton {
public:
    // darkTitleColor, when valid, replaces titleColor on dark palettes.
    TWColoredTitleButton(const QColor& titleColor, const QString& text, QWidget* parent,
                         const QColor& darkTitleColor = {});

    // The title color for the current palette.
    QColor titleColor() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTitleColor();

    QColor titleColor_;
    QColor darkTitleColor_;
    bool applying_ = false;
};

// A blue title in the system font at 15 points.
class TWBoldBlueButton : public TWColoredTitleButton {
public:
    explicit TWBoldBlueButton(const QString& text = {}, QWidget* parent = nullptr);
};

// A dark gray title; on dark palettes the same gray mirrored to light, so it stays readable.
class TWGrayNormalButton : public TWColoredTitleButton {
public:
    explicit TWGrayNormalButton(const QString& text = {}, QWidget* parent = nullptr);
};

class TWRedNormalButton : public TWColoredTitleButton {
public:
    explicit TWRedNormalButton(const QString& text = {}, QWidget* parent = nullptr);
};

class TWGreenNormalButton : public TWColoredTitleButton {
public:
    explicit TWGreenNormalButton(const QString& text = {}, QWidget* parent = nullptr);
};

} // namespace tw::widgets
