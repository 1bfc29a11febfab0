// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGradientStops>
#include <QWidget>

namespace tw::qt {

// A slider for one color component: its track shows the colors the component runs through
// (over a checkerboard for opacity), its knob the current value in 0..1. Arrow keys move it by
// 1 %, Page Up/Down by 10 %, Home/End to the ends.
class GradientSlider : public QWidget {
    Q_OBJECT

public:
    explicit GradientSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    double value() const { return value_; }
    // Does not Q_EMIT valueEdited.
    void setValue(double value);
    void setStops(const QGradientStops& stops);
    void setCheckerboard(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user moved the knob (on every move of a drag).
    void valueEdited(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRectF trackRect() const;
    double valueAt(QPointF position) const;
    void edit(double value);

    Qt::Orientation orientation_;
    double value_ = 0.0;
    QGradientStops stops_;
    bool checkerboard_ = false;
};

} // namespace tw::qt
