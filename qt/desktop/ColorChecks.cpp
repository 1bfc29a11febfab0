// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorChecks.h"

#include "ContrastPane.h"
#include "MainWindow.h"
#include "PaletteAuditWindow.h"
#include "qt/widgets/ColorVisionEffect.h"
#include "qt/widgets/SwatchButton.h"

#include <QAction>
#include <QActionGroup>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

namespace tw::qt {

namespace {

// Matches the displayed title including its '&' mnemonic, so it must equal the translated string
// exactly; null when no menu has it.
QMenu* menuTitled(MainWindow& window, const QString& title) {
    for (QAction* action : window.menuBar()->actions()) {
        if (action->menu() && action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

} // namespace

ColorChecks::ColorChecks(MainWindow& window, app::AppDelegate& app,
                         app::ContrastPaneController& contrast, app::ColorVisionController& vision)
    : QObject(&window), window_(window), app_(app), contrast_(contrast), vision_(vision) {
    addCommands();
    // The current-color well and the scheme swatches, and the library's colors.
    for (SwatchButton* swatch : window_.findChildren<SwatchButton*>()) {
        simulate(swatch);
    }
    for (QListWidget* list : window_.findChildren<QListWidget*>()) {
        // Palette lists are found by their accessible name, so a list with a different name gets
        // no simulation.
        if (list->accessibleName() == QStringLiteral("Colors of the palette")) {
            simulate(list);
        }
    }
    connections_.push_back(vision_.choice.changed().connectScoped([this] { applyVision(); }));
    // Run once now so a simulation already chosen applies before any change.
    applyVision();
}

ColorChecks::~ColorChecks() = default;

ContrastPane* ColorChecks::contrastPane() const {
    return contrastPane_;
}

PaletteAuditWindow* ColorChecks::paletteAudit() const {
    return audit_;
}

void ColorChecks::addCommands() {
    QMenu* view = menuTitled(window_, tr("&View"));
    if (!view) {
        view = window_.menuBar()->addMenu(tr("&View"));
    }
    view->addSeparator();
    QAction* contrast = view->addAction(tr("Contrast..."));
    contrast->setShortcut(QKeySequence(tr("Ctrl+Shift+K")));
    connect(contrast, &QAction::triggered, this, [this] { showContrastPane(); });
    view->addMenu(buildSimulateMenu(view));

    QMenu* library = menuTitled(window_, tr("&Library"));
    if (!library) {
        library = window_.menuBar()->addMenu(tr("&Library"));
    }
    library->addSeparator();
    QAction* audit = library->addAction(tr("Audit Palette..."));
    connect(audit, &QAction::triggered, this, [this] { showPaletteAudit(); });
    // Re-evaluated when the selection or the palette list changes, and once now, so the action is
    // enabled only while a palette is selected.
    const auto refresh = [this, audit] { audit->setEnabled(app_.selectedPalette() != nullptr); };
    connections_.push_back(app_.paletteSelection.changed().connectScoped(refresh));
    connections_.push_back(app_.palettesChanged.connectScoped(refresh));
    refresh();
}

QMenu* ColorChecks::buildSimulateMenu(QMenu* parent) {
    auto* menu = new QMenu(tr("Simulate"), parent);
    auto* visions = new QActionGroup(menu);
    for (const auto& entry : app::visionMenu()) {
        QAction* action = menu->addAction(tr(entry.menuName));
        // The group is exclusive by default; data holds the vision as an int for check to compare.
        action->setCheckable(true);
        action->setData(static_cast<int>(entry.vision));
        visions->addAction(action);
        const app::Vision vision = entry.vision;
        connect(action, &QAction::triggered, this, [this, vision] {
            // Only the vision is replaced; the current severity is kept.
            auto choice = vision_.choice();
            choice.vision = vision;
            vision_.choose(choice);
        });
    }
    menu->addSeparator();
    QMenu* severity = menu->addMenu(tr("Severity of Anomalies"));
    auto* severities = new QActionGroup(severity);
    // Ten steps from 0.1 to 1.0; data stores whole tenths so check compares integers rather than
    // doubles.
    for (int tenths = 1; tenths <= 10; ++tenths) {
        QAction* action = severity->addAction(QString::number(tenths / 10.0, 'f', 1));
        action->setCheckable(true);
        action->setData(tenths);
        severities->addAction(action);
        connect(action, &QAction::triggered, this, [this, tenths] {
            auto choice = vision_.choice();
            choice.severity = tenths / 10.0;
            vision_.choose(choice);
        });
    }
    // Runs on every choice change, including those made elsewhere. Severity 0.3 rounds to
    // lround(3.0000000000000004) = 3 and checks "0.3"; a value between steps checks the nearest
    // one.
    const auto check = [visions, severities, this] {
        const auto choice = vision_.choice();
        for (QAction* action : visions->actions()) {
            action->setChecked(action->data().toInt() == static_cast<int>(choice.vision));
        }
        for (QAction* action : severities->actions()) {
            action->setChecked(action->data().toInt() ==
                               static_cast<int>(std::lround(choice.severity * 10)));
        }
    };
    connections_.push_back(vision_.choice.changed().connectScoped(check));
    check();
    return menu;
}

void ColorChecks::simulate(QWidget* widget) {
    // The widget owns the effect; entries in effects_ that test empty are skipped by applyVision.
    auto* effect = new ColorVisionEffect(widget);
    widget->setGraphicsEffect(effect);
    effects_.emplace_back(effect);
}

void ColorChecks::applyVision() {
    ColorVisionEffect::Transform transform;
    // Stays empty when not simulating; every effect receives the same transform, set or empty.
    if (vision_.simulating()) {
        transform = [this](std::span<std::uint32_t> pixels) { vision_.seePixels(pixels); };
    }
    for (const auto& effect : effects_) {
        if (effect) {
            effect->setTransform(transform);
        }
    }
}

void ColorChecks::showContrastPane() {
    // The pane is built once, on first use, and reused; its color area and nearest swatches get
    // effects, and applyVision runs again so they get the current transform.
    if (!contrastPane_) {
        contrastPane_ = new ContrastPane(app_, contrast_, &window_);
        simulate(contrastPane_->colorArea());
        for (SwatchButton* swatch : contrastPane_->nearestSwatches()) {
            simulate(swatch);
        }
        applyVision();
    }
    // Show, raise and activate bring an already open pane to the front.
    contrastPane_->show();
    contrastPane_->raise();
    contrastPane_->activateWindow();
}

void ColorChecks::showPaletteAudit() {
    // Without a selected palette nothing happens, matching the disabled menu action.
    if (!app_.selectedPalette()) {
        return;
    }
    if (!audit_) {
        audit_ = new PaletteAuditWindow(app_, &window_);
    }
    // Refreshed before every show, so a reused window reflects the palette selected now.
    audit_->refresh();
    audit_->show();
    audit_->raise();
    audit_->activateWindow();
}

} // namespace tw::qt
