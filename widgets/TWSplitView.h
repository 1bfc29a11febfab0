// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSplitter>

namespace tw::widgets {

// A splitter whose dividers are filled with a flat gray: dark gray on dark palettes, near white
// on light ones.
class TWSplitView : public QSplitter {
public:
    explicit TWSplitView(Qt::Orientation orientation, QWidget* parent = nullptr);

    static QColor dividerColor(const QPalette& palette);

protected:
    QSplitterHandle* createHandle() override;
};

} // namespace tw::widgets
