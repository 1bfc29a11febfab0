// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AppDelegate.h"
#include "app/ColorVisionController.h"
#include "app/ContrastPaneController.h"

#include <QObject>
#include <QPointer>
#include <vector>

class QMenu;
class QWidget;

namespace tw::qt {

class ColorVisionEffect;
class ContrastPane;
class MainWindow;
class PaletteAuditWindow;

// The accessibility checks in the main window: the contrast pane, the simulate choice (which
// shows the current color, the scheme, the library's swatches and the contrast pane as seen
// with a color-vision deficiency; the preview follows through its page filter) and the audit
// of the selected palette. Adds their commands to the window's View and Library menus.
class ColorChecks : public QObject {
    Q_OBJECT
public:
    ColorChecks(MainWindow& window, app::AppDelegate& app, app::ContrastPaneController& contrast,
                app::ColorVisionController& vision);
    ~ColorChecks() override;

    void showContrastPane();
    void showPaletteAudit();
    // Null until first shown.
    ContrastPane* contrastPane() const;
    PaletteAuditWindow* paletteAudit() const;

private:
    void addCommands();
    QMenu* buildSimulateMenu(QMenu* parent);
    // Draws the widget (and its children) through the chosen vision.
    void simulate(QWidget* widget);
    void applyVision();

    MainWindow& window_;
    app::AppDelegate& app_;
    app::ContrastPaneController& contrast_;
    app::ColorVisionController& vision_;
    std::vector<QPointer<ColorVisionEffect>> effects_;
    QPointer<ContrastPane> contrastPane_;
    QPointer<PaletteAuditWindow> audit_;
    std::vector<app::ScopedConnection> connections_;
};

} // namespace tw::qt
