// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AppDelegate.h"

class QWidget;

namespace tw::qt {

// Small frames that open next to a control and close when the user clicks elsewhere. Typed
// values apply at every keystroke.
void showRGBPopover(app::AppDelegate& app, QWidget* anchor);
void showHEXPopover(app::AppDelegate& app, QWidget* anchor);
void showCMYKPopover(app::AppDelegate& app, QWidget* anchor);

// The recent colors, newest first; a click makes one current.
void showHistoryList(app::AppDelegate& app, QWidget* anchor);

// Every library entry, filtered as the user types; a click goes to the entry.
void showSearchList(app::AppDelegate& app, QWidget* anchor);

} // namespace tw::qt
