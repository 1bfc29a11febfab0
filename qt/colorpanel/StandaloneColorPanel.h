// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/panel/ColorPanel.h"

#include <QDialog>

namespace tw::qt {

// The color panel as a window of its own with OK and Cancel: Enter or OK accepts the color,
// Escape, Cancel or closing the window cancels.
class StandaloneColorPanel final : public QDialog {
    Q_OBJECT

public:
    explicit StandaloneColorPanel(QWidget* parent = nullptr);

    ColorPanel* panel() const { return panel_; }

private:
    ColorPanel* panel_ = nullptr;
};

} // namespace tw::qt
