// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenPickerBackends.h"

#include "PortalPickerBackend.h"
#include "X11PickerBackend.h"

namespace tw::qt {

namespace {

// A new screen picker: its class on ScreenPickerBackend in a file of its own, an entry here,
// and its place in app::screenPickerOrder (the sessions it serves, and before which others).
const ScreenPickerBackendType kBackendTypes[] = {
    {app::ScreenPicker::portal,
     [](const ScreenPickerSetting& setting, QObject* parent) -> ScreenPickerBackend* {
         return new PortalPickerBackend(setting.bus, setting.portalService, parent);
     }},
    {app::ScreenPicker::x11,
     [](const ScreenPickerSetting& /*setting*/, QObject* parent) -> ScreenPickerBackend* {
         return new X11PickerBackend(parent);
     }},
};

} // namespace

std::span<const ScreenPickerBackendType> screenPickerBackendTypes() {
    return kBackendTypes;
}

ScreenPickerBackend* makeScreenPickerBackend(app::ScreenPicker id,
                                             const ScreenPickerSetting& setting, QObject* parent) {
    for (const ScreenPickerBackendType& type : kBackendTypes) {
        if (type.id == id) {
            return type.make(setting, parent);
        }
    }
    return nullptr;
}

} // namespace tw::qt
