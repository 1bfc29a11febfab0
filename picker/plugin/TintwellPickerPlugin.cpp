// SPDX-License-Identifier: GPL-3.0-or-later
#include "TintwellPickerPlugin.h"

#include "QtApplicationPicker.h"

namespace tw::pickerui {

// Each call makes a new picker bound to the given panel host, owned by the caller.
std::unique_ptr<qt::ColorPicker> TintwellPickerPlugin::createPicker(qt::ColorPickerHost& host) {
    return std::make_unique<QtApplicationPicker>(host);
}

} // namespace tw::pickerui
