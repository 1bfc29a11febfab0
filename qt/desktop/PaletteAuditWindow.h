// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AppDelegate.h"

#include <QWidget>
#include <vector>

class QDoubleSpinBox;
class QLabel;
class QTabWidget;

namespace tw::qt {

// The audit of the selected palette: a tab per vision listing the pairs of colors closer than
// the threshold, and a tab with each color's contrast against white and black. It follows the
// palette selection and the library's changes while open.
class PaletteAuditWindow : public QWidget {
    Q_OBJECT
public:
    explicit PaletteAuditWindow(app::AppDelegate& app, QWidget* parent = nullptr);
    ~PaletteAuditWindow() override;

    void refresh();
    QTabWidget* tabs() const { return tabs_; }

private:
    app::AppDelegate& app_;
    QLabel* title_ = nullptr;
    QDoubleSpinBox* threshold_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::vector<app::ScopedConnection> connections_;
};

} // namespace tw::qt
