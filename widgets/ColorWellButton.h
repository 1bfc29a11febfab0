// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <QAbstractButton>
#include <optional>

class QMimeData;

namespace tw::widgets {

// A color well: shows a color (over a checkerboard where it is translucent), becomes the
// active well when clicked so that a color panel can edit it, and takes colors dropped on it.
class ColorWellButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    explicit ColorWellButton(QWidget* parent = nullptr);

    const ColorValue& color() const { return color_; }
    bool isActive() const { return active_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    // Emits colorChanged when the color differs from the one shown.
    void setColor(const tw::ColorValue& color);
    void setActive(bool active);

Q_SIGNALS:
    // Every change of the shown color, whatever its source.
    void colorChanged(const tw::ColorValue& color);
    void activeChanged(bool active);
    // The user clicked the well: it is now active and wants a color panel.
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onClicked();

    ColorValue color_;
    bool active_ = false;
};

// The color a drop carries: Qt's color data, or a text that reads as a hex color.
std::optional<ColorValue> colorFromMimeData(const QMimeData& data);

} // namespace tw::widgets
