// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AppDelegate.h"

class QWidget;

namespace tw::qt {

// The palette or color sheet the controller opened: the user's texts of the record, then
// close (OK) or cancel.
void runRecordSheet(app::AppDelegate& app, app::Sheet sheet, QWidget* window);

} // namespace tw::qt
