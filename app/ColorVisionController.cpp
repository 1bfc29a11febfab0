// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorVisionController.h"

#include <array>

namespace tw::app {

namespace {

constexpr std::array<VisionMenuEntry, 8> kVisionMenu{{
    {Vision::normal, "Normal Vision"},
    {Vision::protanopia, "Protanopia"},
    {Vision::deuteranopia, "Deuteranopia"},
    {Vision::tritanopia, "Tritanopia"},
    {Vision::protanomaly, "Protanomaly"},
    {Vision::deuteranomaly, "Deuteranomaly"},
    {Vision::tritanomaly, "Tritanomaly"},
    {Vision::achromatopsia, "Achromatopsia"},
}};

std::optional<VisionDeficiency> deficiencyOf(Vision vision) {
    switch (vision) {
    case Vision::normal:
        return std::nullopt;
    case Vision::protanopia:
        return VisionDeficiency::protanopia;
    case Vision::deuteranopia:
        return VisionDeficiency::deuteranopia;
    case Vision::tritanopia:
        return VisionDeficiency::tritanopia;
    case Vision::protanomaly:
        return VisionDeficiency::protanomaly;
    case Vision::deuteranomaly:
        return VisionDeficiency::deuteranomaly;
    case Vision::tritanomaly:
        return VisionDeficiency::tritanomaly;
    case Vision::achromatopsia:
        return VisionDeficiency::achromatopsia;
    }
    return std::nullopt;
}

} // namespace

std::span<const VisionMenuEntry> visionMenu() {
    return kVisionMenu;
}

bool visionHasSeverity(Vision vision) {
    const auto deficiency = deficiencyOf(vision);
    return deficiency && hasSeverity(*deficiency);
}

ColorVisionController::ColorVisionController(platform::WebView& preview, platform::Windows& windows)
    : preview_(preview), windows_(windows) {}

std::optional<VisionDeficiency> ColorVisionController::deficiency() const {
    return deficiencyOf(choice().vision);
}

void ColorVisionController::choose(VisionChoice chosen) {
    if (chosen == choice()) {
        return;
    }
    // The simulation first: those who follow the choice use it at once.
    const auto chosenDeficiency = deficiencyOf(chosen.vision);
    simulator_.reset();
    pixels_.reset();
    if (chosenDeficiency) {
        simulator_.emplace(*chosenDeficiency, chosen.severity);
        pixels_.emplace(*simulator_);
    }
    choice.set(chosen);
    // The view that draws through the simulation draws its page anew; a page filter is shown
    // with the page.
    if (simulator_) {
        viewDrawsThrough_ = preview_.drawThrough(pixelTransform());
    } else if (viewDrawsThrough_) {
        preview_.drawThrough({});
        viewDrawsThrough_ = false;
    }
    if (page_ && windows_.isPreviewWindowVisible()) {
        showPage();
    }
}

platform::WebView::PixelTransform ColorVisionController::pixelTransform() {
    return [this](std::span<std::uint32_t> pixels) { seePixels(pixels); };
}

ColorValue ColorVisionController::seen(const ColorValue& color) const {
    return simulator_ ? simulator_->simulate(color) : color;
}

void ColorVisionController::seePixels(std::span<std::uint32_t> pixels) const {
    if (pixels_) {
        pixels_->simulatePixels(pixels);
    }
}

LinearRGBMatrix ColorVisionController::matrix() const {
    if (!simulator_) {
        return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    }
    const LinearMatrix& m = simulator_->matrix();
    return {m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]};
}

void ColorVisionController::loadHTML(std::string_view html) {
    page_ = std::string(html);
    showPage();
}

void ColorVisionController::showPage() {
    // Where the view draws its pages through the simulation itself, every pixel is exactly the
    // model's and a frame costs far less than a filter in the page (the web engine filters the
    // whole page anew for every frame when it draws without a graphics card). Asked again with
    // each page until the view can (it cannot before its first page is drawn).
    if (simulator_ && !viewDrawsThrough_) {
        viewDrawsThrough_ = preview_.drawThrough(pixelTransform());
    }
    if (simulator_ && !viewDrawsThrough_) {
        preview_.loadHTML(pageSeenThrough(*page_, matrix()));
    } else {
        preview_.loadHTML(*page_);
    }
}

} // namespace tw::app
