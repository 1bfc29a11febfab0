// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <array>

class QSpinBox;

namespace tw::qt {

class GradientSlider;

// The color models the sliders offer.
enum class SliderModel { rgb, hsb, cmyk, gray };

// The sliders and numeric fields of one color model: one row per component (red, green, blue;
// hue, saturation, brightness; cyan, magenta, yellow, black; or gray), each a gradient slider
// and a field in the model's units (0-255 for RGB, degrees for hue, percent otherwise).
class ComponentSliders : public QWidget {
    Q_OBJECT

public:
    using Components = std::array<double, 4>;

    explicit ComponentSliders(SliderModel model, QWidget* parent = nullptr);

    SliderModel model() const { return model_; }
    int count() const { return count_; }
    const Components& components() const { return components_; }
    // Shows the components (each 0..1); does not Q_EMIT componentsEdited.
    void setComponents(const Components& components);

    GradientSlider* slider(int index) const { return sliders_[static_cast<std::size_t>(index)]; }
    QSpinBox* field(int index) const { return fields_[static_cast<std::size_t>(index)]; }

Q_SIGNALS:
    // The user moved a slider or changed a field.
    void componentsEdited(const tw::qt::ComponentSliders::Components& components);

private:
    void editComponent(int index, double value, bool fromField);
    void showComponent(int index);
    void updateGradients();

    SliderModel model_;
    int count_;
    Components components_{};
    std::array<GradientSlider*, 4> sliders_{};
    std::array<QSpinBox*, 4> fields_{};
};

} // namespace tw::qt
