// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComponentSliders.h"

#include "GradientSlider.h"
#include "colormodel/ColorValue.h"
#include "qt/support/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>

namespace tw::qt {

namespace {

// One row's fixed description: the label text with '&' marking its shortcut letter, the field's
// top value in the model's units, and the suffix shown after the number.
struct ComponentInfo {
    const char* label;
    int maximum;
    const char* suffix;
};

// Only the first count entries are used. The rest stay value-initialized and the constructor loop
// never reads them.
struct ModelInfo {
    int count;
    std::array<ComponentInfo, 4> components;
};

// Gray falls out of the switch to the shared return below, which gives it a single row. RGB and
// HSB leave their fourth entry empty.
ModelInfo infoOf(SliderModel model) {
    switch (model) {
    case SliderModel::rgb:
        return {3, {{{"&Red", 255, ""}, {"&Green", 255, ""}, {"&Blue", 255, ""}, {}}}};
    case SliderModel::hsb:
        return {3,
                {{{"&Hue", 360, "°"}, {"&Saturation", 100, " %"}, {"&Brightness", 100, " %"}, {}}}};
    case SliderModel::cmyk:
        return {4,
                {{{"&Cyan", 100, " %"},
                  {"&Magenta", 100, " %"},
                  {"&Yellow", 100, " %"},
                  {"Blac&k", 100, " %"}}}};
    case SliderModel::gray:
        break;
    }
    return {1, {{{"&Gray", 100, " %"}, {}, {}, {}}}};
}

// Turns 0..1 components into a QColor for gradient stops.
QColor rgbColor(const std::array<double, 3>& rgb) {
    return QColor::fromRgbF(static_cast<float>(rgb[0]), static_cast<float>(rgb[1]),
                            static_cast<float>(rgb[2]));
}

// Device CMYK to RGB, naive like the device conversion.
QColor cmykColor(double c, double m, double y, double k) {
    // For example, c = 0.5, m = 0, y = 0, k = 0.5 gives RGB (0.25, 0.5, 0.5).
    return rgbColor({(1 - c) * (1 - k), (1 - m) * (1 - k), (1 - y) * (1 - k)});
}

} // namespace

// count_ is filled from infoOf in the initializer list because the row loop below needs it. Each
// row puts the label in column 0, the slider in column 1 and the field in column 2.
ComponentSliders::ComponentSliders(SliderModel model, QWidget* parent)
    : QWidget(parent), model_(model), count_(infoOf(model).count) {
    const ModelInfo info = infoOf(model);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    for (int i = 0; i < count_; ++i) {
        const ComponentInfo& component = info.components[static_cast<std::size_t>(i)];
        auto* slider = new GradientSlider(Qt::Horizontal, this);
        auto* field = new QSpinBox(this);
        field->setRange(0, component.maximum);
        field->setSuffix(qs(component.suffix));
        field->setAlignment(Qt::AlignRight);
        // With keyboard tracking off, valueChanged fires only when typing is committed. Partial
        // numbers, such as "2" on the way to "255", are never reported as edits.
        field->setKeyboardTracking(false);
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000 %")) +
                               24);
        // The label's mnemonic focuses the field through setBuddy.
        auto* label = new QLabel(tr(component.label), this);
        label->setBuddy(field);
        // The '&' is removed so screen readers do not read the mnemonic marker as part of the
        // name.
        slider->setAccessibleName(label->text().remove('&'));
        field->setAccessibleName(label->text().remove('&'));
        grid->addWidget(label, i, 0);
        grid->addWidget(slider, i, 1);
        grid->addWidget(field, i, 2);
        sliders_[static_cast<std::size_t>(i)] = slider;
        fields_[static_cast<std::size_t>(i)] = field;

        connect(slider, &GradientSlider::valueEdited, this,
                [this, i](double value) { editComponent(i, value, false); });
        // i is captured by value, so each lambda keeps its own row. The field's integer is scaled
        // back to 0..1 by that row's maximum: 180 in the 360 hue field gives 0.5.
        connect(field, &QSpinBox::valueChanged, this,
                [this, i, maximum = component.maximum](int v) {
                    editComponent(i, static_cast<double>(v) / maximum, true);
                });
    }
    // Only the slider column stretches. The empty row after the last one absorbs spare height,
    // which keeps the rows packed at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(count_, 1);
    // The hue track is set once here and updateGradients never touches it. It has seven stops at
    // sixths, and the last stop uses hue 0 in place of 1 so that red closes the track.
    if (model_ == SliderModel::hsb) {
        QGradientStops hues;
        for (int step = 0; step <= 6; ++step) {
            hues.append(
                {step / 6.0, rgbColor(rgbFromHSB(step / 6.0 >= 1.0 ? 0.0 : step / 6.0, 1, 1))});
        }
        sliders_[0]->setStops(hues);
    }
    // Draws the other tracks from the initial all-zero components.
    updateGradients();
}

// Each component is shown first and the gradients are redrawn once at the end. Nothing is emitted:
// setValue sends no valueEdited, and the fields are blocked.
void ComponentSliders::setComponents(const Components& components) {
    components_ = components;
    for (int i = 0; i < count_; ++i) {
        showComponent(i);
    }
    updateGradients();
}

void ComponentSliders::showComponent(int index) {
    const auto i = static_cast<std::size_t>(index);
    sliders_[i]->setValue(components_[i]);
    // Without the blocker, the field's valueChanged would reach editComponent and emit
    // componentsEdited.
    const QSignalBlocker blocker(fields_[i]);
    // The value is rounded to field units: 0.5 in a 255 field gives lround(127.5) = 128.
    fields_[i]->setValue(static_cast<int>(std::lround(components_[i] * fields_[i]->maximum())));
}

// Brings the row's other control in line without looping back. A field edit moves the slider with
// the non-emitting setValue, and a slider edit sets the field under a blocker.
void ComponentSliders::editComponent(int index, double value, bool fromField) {
    const auto i = static_cast<std::size_t>(index);
    components_[i] = value;
    if (fromField) {
        sliders_[i]->setValue(value);
    } else {
        const QSignalBlocker blocker(fields_[i]);
        fields_[i]->setValue(static_cast<int>(std::lround(value * fields_[i]->maximum())));
    }
    // Every track depends on all the components, so all of them are redrawn before the signal goes
    // out.
    updateGradients();
    Q_EMIT componentsEdited(components_);
}

// Each track shows the color that results as its own component runs from 0 to 1 while the others
// keep their current values.
void ComponentSliders::updateGradients() {
    const Components& c = components_;
    switch (model_) {
    case SliderModel::rgb:
        // For example, with c = (0.2, 0.4, 0.6) the red track runs from (0, 0.4, 0.6) to (1, 0.4,
        // 0.6).
        for (std::size_t i = 0; i < 3; ++i) {
            std::array<double, 3> low{c[0], c[1], c[2]};
            std::array<double, 3> high = low;
            low[i] = 0.0;
            high[i] = 1.0;
            sliders_[i]->setStops({{0.0, rgbColor(low)}, {1.0, rgbColor(high)}});
        }
        break;
    case SliderModel::hsb:
        // Saturation runs from gray to the full color at the current hue and brightness.
        // Brightness runs from black to the color at full brightness.
        sliders_[1]->setStops({{0.0, rgbColor(rgbFromHSB(c[0], 0, c[2]))},
                               {1.0, rgbColor(rgbFromHSB(c[0], 1, c[2]))}});
        sliders_[2]->setStops({{0.0, Qt::black}, {1.0, rgbColor(rgbFromHSB(c[0], c[1], 1))}});
        break;
    case SliderModel::cmyk:
        // Each CMYK track is built the same way through the naive conversion, so it also reflects
        // black.
        for (std::size_t i = 0; i < 4; ++i) {
            Components low = c;
            Components high = c;
            low[i] = 0.0;
            high[i] = 1.0;
            sliders_[i]->setStops({{0.0, cmykColor(low[0], low[1], low[2], low[3])},
                                   {1.0, cmykColor(high[0], high[1], high[2], high[3])}});
        }
        break;
    case SliderModel::gray:
        sliders_[0]->setStops({{0.0, Qt::black}, {1.0, Qt::white}});
        break;
    }
}

} // namespace tw::qt
