// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace tw::widgets {

// A one-pixel separator line in the faint label color (fainter still on dark palettes).
// Direction 0 draws a horizontal line along the top edge, any other value a vertical line along
// the left edge. On dark palettes the line stops one pixel short of the ends.
class TWDMSeperator : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int directionTag READ directionTag WRITE setDirectionTag)

public:
    explicit TWDMSeperator(QWidget* parent = nullptr);

    int directionTag() const { return directionTag_; }
    void setDirectionTag(int tag);

    QColor lineColor() const;
    // The line's ends in widget coordinates.
    QLineF line() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int directionTag_ = 0;
};

} // namespace tw::widgets
