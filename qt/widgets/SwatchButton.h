// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>

namespace tw::qt {

// A flat button that shows a color over a checkerboard (so that transparency shows), with a
// thin frame that stays visible on any background and a focus ring for keyboard use.
class SwatchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwatchButton(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return color_; }
    void setCornerRadius(qreal radius) { radius_ = radius; }

    QSize sizeHint() const override { return {40, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    qreal radius_ = 6.0;
};

} // namespace tw::qt
