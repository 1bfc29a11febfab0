// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AppDelegate.h"
#include "app/ContrastPaneController.h"

#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace tw::qt {

class ScreenEyedropper;
class SwatchButton;

// The contrast pane: the current color as text on a second color, the ratio, a pass or fail
// badge per WCAG criterion, and the nearest passing colors. The second color comes from white
// or black, the history, the selected palette, the screen or a typed CSS color.
class ContrastPane : public QWidget {
    Q_OBJECT
public:
    ContrastPane(app::AppDelegate& app, app::ContrastPaneController& contrast,
                 QWidget* parent = nullptr);
    ~ContrastPane() override;

    // The part that shows colors (the sample and the swatches), for the simulate choice.
    QWidget* colorArea() const { return colorArea_; }
    // The nearest passing colors' swatches (outside that part), for the same.
    std::array<SwatchButton*, 2> nearestSwatches() const { return nearest_; }

private:
    void showReport();
    void fillHistoryMenu();
    void fillPaletteMenu();
    void pickFromScreen();

    app::AppDelegate& app_;
    app::ContrastPaneController& contrast_;
    QWidget* colorArea_ = nullptr;
    QWidget* sample_ = nullptr;
    QLabel* normalSample_ = nullptr;
    QLabel* largeSample_ = nullptr;
    QLabel* graphicsSample_ = nullptr;
    SwatchButton* currentSwatch_ = nullptr;
    SwatchButton* secondSwatch_ = nullptr;
    QLabel* currentText_ = nullptr;
    QLabel* secondText_ = nullptr;
    QLineEdit* secondField_ = nullptr;
    QMenu* historyMenu_ = nullptr;
    QMenu* paletteMenu_ = nullptr;
    QLabel* ratio_ = nullptr;
    std::array<QLabel*, 5> badges_{};
    std::array<SwatchButton*, 2> nearest_{};
    std::array<QLabel*, 2> nearestText_{};
    QLabel* pickMessage_ = nullptr;
    ScreenEyedropper* eyedropper_ = nullptr;
    std::vector<app::ScopedConnection> connections_;
};

} // namespace tw::qt
