// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AppDelegate.h"

#include <QWidget>
#include <functional>
#include <vector>

class QListWidget;
class QToolButton;

namespace tw::platform {
class SettingsStore;
}

namespace tw::qt {

// The library pane: the palettes above, the entries of the selected palette below, each with
// add, edit and delete buttons.
class LibraryPane : public QWidget {
    Q_OBJECT
public:
    LibraryPane(app::AppDelegate& app, platform::SettingsStore& settings,
                QWidget* parent = nullptr);

private:
    void reloadPalettes();
    void reloadColors();
    // The commands that need a palette or an entry are off without one.
    void refreshButtons();
    // The palette's and the color's context menus (rename, duplicate, export or copy, delete).
    void buildContextMenus();
    // Applies a drag within a list to the records, keeps the moved rows selected and saves.
    void moveRows(bool palettes, int first, int last, int target);

    app::AppDelegate& app_;
    QListWidget* palettes_ = nullptr;
    QListWidget* colors_ = nullptr;
    std::vector<QToolButton*> paletteButtons_;
    std::vector<QToolButton*> colorButtons_;
    bool reloading_ = false;
    std::vector<app::ScopedConnection> connections_;
};

} // namespace tw::qt
