// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Observable.h"
#include "PreviewVisionFilter.h"
#include "colormodel/ColorValue.h"
#include "colormodel/ColorVision.h"
#include "platform/WebView.h"
#include "platform/Windows.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw::app {

// How the application's colors are shown: as they are, or as seen with a color-vision
// deficiency.
enum class Vision {
    normal,
    protanopia,
    deuteranopia,
    tritanopia,
    protanomaly,
    deuteranomaly,
    tritanomaly,
    achromatopsia,
};

struct VisionChoice {
    Vision vision = Vision::normal;
    // For the anomalies: 0.1 to 1.0 in tenths.
    double severity = 0.6;
    bool operator==(const VisionChoice&) const = default;
};

struct VisionMenuEntry {
    Vision vision;
    const char* menuName;
};

// Every vision, in the order the simulate choice lists them.
std::span<const VisionMenuEntry> visionMenu();

// Whether the vision takes a severity (the anomalies).
bool visionHasSeverity(Vision vision);

// The simulate choice. It stands between the controller and the preview's web view: every page
// the preview is given is shown through the chosen vision (drawn through the model by the view
// where it can, else through a filter on the page), and a new choice shows the last page again.
class ColorVisionController final : public platform::WebView {
public:
    ColorVisionController(platform::WebView& preview, platform::Windows& windows);

    Property<VisionChoice> choice;

    void choose(VisionChoice choice);
    bool simulating() const { return choice().vision != Vision::normal; }

    // The color seen in place of the color with the chosen vision (the color itself with
    // normal vision).
    ColorValue seen(const ColorValue& color) const;
    // The same for pixels drawn on screen (0xAARRGGBB, straight alpha), in place; the alpha is
    // kept.
    void seePixels(std::span<std::uint32_t> pixels) const;
    // The linear-light matrix of the chosen vision (the identity for normal vision).
    LinearRGBMatrix matrix() const;
    // The model's deficiency of the chosen vision; none for normal vision.
    std::optional<VisionDeficiency> deficiency() const;

    // The preview's page, through the filter when a deficiency is chosen.
    void loadHTML(std::string_view html) override;

private:
    void showPage();
    platform::WebView::PixelTransform pixelTransform();

    platform::WebView& preview_;
    platform::Windows& windows_;
    std::optional<std::string> page_;
    // The chosen vision's simulation; none for normal vision.
    std::optional<VisionSimulator> simulator_;
    // The same for pixels; it remembers the colors it has seen (used on the UI thread only).
    mutable std::optional<VisionPixelCache> pixels_;
    // Whether the preview draws its pages through the simulation itself (else the page has
    // the filter).
    bool viewDrawsThrough_ = false;
};

} // namespace tw::app
