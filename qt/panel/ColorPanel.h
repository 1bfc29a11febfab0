// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ComponentSliders.h"
#include "PickerPluginLoader.h"
#include "colormodel/ColorValue.h"
#include "widgets/ColorWellButton.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace tw::widgets {
class ColorSwatch;
} // namespace tw::widgets

namespace tw::qt {

class ColorWheel;
class GradientSlider;
class ScreenEyedropper;

// The floating color panel: a color wheel with a brightness slider, RGB / HSB / CMYK / gray
// sliders with fields, an opacity slider and a screen eyedropper. Each way of picking is a tab;
// picker plug-ins add tabs of their own. It edits the active color well, if any, and reports
// every change, on every move of a drag.
class ColorPanel : public QWidget {
    Q_OBJECT

public:
    explicit ColorPanel(QWidget* parent = nullptr);
    ~ColorPanel() override;

    const ColorValue& color() const { return color_; }

    // Adds a tab for a picker plug-in's view (the panel takes ownership); returns its index.
    int addPickerTab(QWidget* page, const QIcon& icon, const QString& toolTip);
    int tabCount() const;
    void setCurrentTab(int index);
    int currentTab() const;

    // Loads the picker plug-ins found in the folders (see loadPickerPlugins) and adds a tab
    // for each, which shows the picker's view when first chosen. Returns how many.
    int loadPickerPlugins(const std::vector<std::filesystem::path>& folders,
                          const PickerServices& services);
    // The hosted pickers in tab order, and the tab of each.
    std::size_t pickerCount() const { return pickers_.size(); }
    ColorPicker* picker(std::size_t index) const { return pickers_.at(index).picker.get(); }
    int pickerTab(std::size_t index) const;

    SliderModel sliderModel() const { return sliderModel_; }
    void setSliderModel(SliderModel model);

    // Lets the well use this panel: clicking it makes it the active well, shows the panel with
    // the well's color, and from then on the panel's changes go to that well.
    void attachWell(widgets::ColorWellButton* well);
    widgets::ColorWellButton* activeWell() const { return activeWell_; }

    // The parts, for keyboard focus and tests.
    ColorWheel* wheel() const { return wheel_; }
    GradientSlider* brightnessSlider() const { return brightnessSlider_; }
    GradientSlider* opacitySlider() const { return opacitySlider_; }
    QSpinBox* opacityField() const { return opacityField_; }
    ComponentSliders* sliders(SliderModel model) const;
    ScreenEyedropper* eyedropper() const { return eyedropper_; }
    // Says why the screen cannot be read, after a pick that found no way to do it.
    QLabel* pickingMessage() const { return pickingMessage_; }

public Q_SLOTS:
    // Shows a color without reporting it as a change.
    void setColor(const tw::ColorValue& color);
    void startEyedropper();

Q_SIGNALS:
    // The user changed the color (on every move while dragging).
    void colorChanged(const tw::ColorValue& color);

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Source { external, wheel, brightness, sliders, opacity };

    QWidget* buildWheelPage();
    QWidget* buildSlidersPage();
    QWidget* buildOpacityRow();

    void activateWell(widgets::ColorWellButton* well);
    void deactivateWell();

    void onWheelPicked(double hue, double saturation);
    void onBrightnessEdited(double brightness);
    void onComponentsEdited(SliderModel model, const ComponentSliders::Components& components);
    void onOpacityEdited(double alpha);
    void onScreenColorPicked(const QColor& color);

    void change(const ColorValue& color, Source source, bool report);
    void showPickerView(int tab);
    void takeHueSaturationBrightness();
    void refreshWheelPage(Source source);
    void refreshSlidersPage(Source source);
    void refreshOpacity();
    ComponentSliders::Components componentsFor(SliderModel model) const;

    ColorValue color_;
    double hue_ = 0.0;
    double saturation_ = 0.0;
    double brightness_ = 0.0;

    QTabWidget* tabs_ = nullptr;
    QWidget* wheelPage_ = nullptr;
    QWidget* slidersPage_ = nullptr;
    ColorWheel* wheel_ = nullptr;
    GradientSlider* brightnessSlider_ = nullptr;
    QComboBox* modeChooser_ = nullptr;
    QStackedWidget* modeStack_ = nullptr;
    std::array<ComponentSliders*, 4> sliderGroups_{};
    SliderModel sliderModel_ = SliderModel::rgb;
    GradientSlider* opacitySlider_ = nullptr;
    QSpinBox* opacityField_ = nullptr;
    widgets::ColorSwatch* swatch_ = nullptr;
    QToolButton* eyedropperButton_ = nullptr;
    ScreenEyedropper* eyedropper_ = nullptr;
    QLabel* pickingMessage_ = nullptr;
    QPointer<widgets::ColorWellButton> activeWell_;

    class PickerHost;
    struct HostedPicker {
        std::unique_ptr<PickerHost> host;
        std::unique_ptr<ColorPicker> picker;
        QWidget* page = nullptr;
        bool viewProvided = false;
    };
    std::vector<HostedPicker> pickers_;
};

} // namespace tw::qt
