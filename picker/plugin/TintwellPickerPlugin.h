// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/panel/ColorPickerPlugin.h"

#include <QObject>

namespace tw::pickerui {

// The plug-in library's root object: makes a Tintwell Application Picker for each color panel.
class TintwellPickerPlugin final : public QObject, public qt::ColorPickerPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TintwellColorPickerPlugin_iid FILE "picker.json")
    Q_INTERFACES(tw::qt::ColorPickerPlugin)

public:
    std::unique_ptr<qt::ColorPicker> createPicker(qt::ColorPickerHost& host) override;
};

} // namespace tw::pickerui
