// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"
#include "platform/Alerts.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/ScriptRunner.h"
#include "platform/SettingsStore.h"

#include <QIcon>
#include <QSize>
#include <QString>
#include <QtPlugin>
#include <memory>

class QWidget;

namespace tw::qt {

// The color panel as a picker plug-in sees it: the panel's current color, read and set at any
// time, and the services of the program that opened the panel (its settings, timers, clipboard,
// log, alerts and scripts).
class ColorPickerHost {
public:
    virtual ~ColorPickerHost() = default;
    virtual ColorValue color() const = 0;
    // Makes the color the panel's color, as if the user had picked it.
    virtual void setColor(const ColorValue& color) = 0;

    virtual platform::SettingsStore& settings() = 0;
    virtual platform::Scheduler& scheduler() = 0;
    virtual platform::Clock& clock() = 0;
    virtual platform::Clipboard& clipboard() = 0;
    virtual platform::Log& log() = 0;
    virtual platform::Alerts& alerts() = 0;
    virtual platform::ScriptRunner& scripts() = 0;
};

// One way of picking a color that a plug-in adds to one color panel, shown as a tab.
class ColorPicker {
public:
    virtual ~ColorPicker() = default;
    // The tab's image and tool tip.
    virtual QIcon provideNewButtonImage() = 0;
    virtual QString buttonToolTip() const = 0;
    virtual QString description() const = 0;
    virtual QSize minContentSize() const = 0;
    virtual bool supportsMode(int mode) const = 0;
    virtual int currentMode() const = 0;
    // The picker's view, made on the first request and the same on every later one. The panel
    // shows it in the tab; the picker deletes it when it goes.
    virtual QWidget* provideNewView(bool initialRequest) = 0;
    // The panel's color changed.
    virtual void setColor(const ColorValue& color) = 0;
    virtual bool canProvideRGBComponentsForColor(const ColorValue* color) const = 0;
};

// The root object of a picker plug-in library: makes the picker for a panel.
class ColorPickerPlugin {
public:
    virtual ~ColorPickerPlugin() = default;
    virtual std::unique_ptr<ColorPicker> createPicker(ColorPickerHost& host) = 0;
};

} // namespace tw::qt

#define TintwellColorPickerPlugin_iid "org.tintwell.Tintwell.ColorPickerPlugin/1.0"
Q_DECLARE_INTERFACE(tw::qt::ColorPickerPlugin, TintwellColorPickerPlugin_iid)
