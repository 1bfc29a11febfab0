// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScreenPickerBackend.h"
#include "app/ScreenPickerOrder.h"

#include <QDBusConnection>
#include <QString>
#include <span>

namespace tw::qt {

// What backends may need from the eyedropper that makes them.
struct ScreenPickerSetting {
    QDBusConnection bus;   // the session bus (tests give one of their own)
    QString portalService; // the desktop portal's name on it
};

// A backend the eyedropper can make, known by the name the session's order gives it.
struct ScreenPickerBackendType {
    app::ScreenPicker id;
    ScreenPickerBackend* (*make)(const ScreenPickerSetting& setting, QObject* parent);
};

// Every screen picker there is. The order a session tries them in is
// app::screenPickerOrder's.
std::span<const ScreenPickerBackendType> screenPickerBackendTypes();

// A new backend of that name, owned by parent; null for a name no entry has.
ScreenPickerBackend* makeScreenPickerBackend(app::ScreenPicker id,
                                             const ScreenPickerSetting& setting, QObject* parent);

} // namespace tw::qt
