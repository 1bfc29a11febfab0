// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "picker/core/TintwellApplicationPicker.h"
#include "qt/panel/ColorPickerPlugin.h"

#include <QPointer>
#include <QWidget>

namespace tw::pickerui {

// The picker as the color panel sees it: the logic of TintwellApplicationPicker on the panel's
// services, shown by the library pane, or by the notice pane while Tintwell is not installed.
class QtApplicationPicker final : public qt::ColorPicker {
public:
    explicit QtApplicationPicker(qt::ColorPickerHost& host);
    ~QtApplicationPicker() override;

    QIcon provideNewButtonImage() override;
    QString buttonToolTip() const override;
    QString description() const override;
    QSize minContentSize() const override;
    bool supportsMode(int mode) const override;
    int currentMode() const override;
    QWidget* provideNewView(bool initialRequest) override;
    void setColor(const ColorValue& color) override;
    bool canProvideRGBComponentsForColor(const ColorValue* color) const override;

private:
    // The panel's color, as the logic reads and sets it.
    class PanelColor final : public picker::PickerHost {
    public:
        explicit PanelColor(qt::ColorPickerHost& host) : host_(host) {}
        ColorValue color() const override { return host_.color(); }
        void setColor(const ColorValue& color) override { host_.setColor(color); }

    private:
        qt::ColorPickerHost& host_;
    };

    PanelColor panelColor_;
    picker::LocalFileAttributes files_;
    picker::TintwellApplicationPicker picker_;
    QPointer<QWidget> view_;
};

// The folder of the bundle this plug-in library was loaded from; empty when unknown.
QString ownBundleFolder();

} // namespace tw::pickerui
