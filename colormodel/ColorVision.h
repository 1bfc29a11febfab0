// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"
#include "CssColor.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tw {
inline namespace colormodel {

// Color-vision deficiencies, simulated with the matrices of Machado, Oliveira and Fernandes
// (2009) in linear-light sRGB; achromatopsia keeps only the luminance.
enum class VisionDeficiency {
    protanopia,
    deuteranopia,
    tritanopia,
    protanomaly,
    deuteranomaly,
    tritanomaly,
    achromatopsia,
};

// "protanopia", ..., "achromatopsia"; none for any other name.
std::optional<VisionDeficiency> visionDeficiencyFromName(std::string_view name);
std::string_view visionDeficiencyName(VisionDeficiency deficiency);
// Whether the deficiency has a severity (the three anomalies); the others are complete.
bool hasSeverity(VisionDeficiency deficiency);

using LinearMatrix = std::array<std::array<double, 3>, 3>;

// The matrix that acts on linear-light sRGB: for an anomaly at a severity in 0..1 (clamped),
// the published matrix of that severity where it is a tenth, else the linear blend of the two
// tenths around it; protanopia, deuteranopia and tritanopia are their anomaly at severity 1
// whatever the severity; achromatopsia gives each channel the luminance Y.
LinearMatrix visionMatrix(VisionDeficiency deficiency, double severity = 1.0);

// Applies one simulation to colors, pixels or whole images. Results are clipped to 0..1.
class VisionSimulator {
public:
    explicit VisionSimulator(VisionDeficiency deficiency, double severity = 1.0);
    explicit VisionSimulator(const LinearMatrix& matrix);

    const LinearMatrix& matrix() const { return matrix_; }

    // sRGB components in 0..1, simulated.
    ColorTriple simulate(const ColorTriple& srgb) const;
    // The color as the screen shows it (displayableSRGBOf), simulated: a device RGB color with
    // the color's alpha.
    ColorValue simulate(const ColorValue& color) const;
    // Pixels as 0xAARRGGBB words (a 32-bit ARGB image, straight alpha, as Qt's ARGB32 and
    // RGB32 formats hold them), simulated in place; the alpha byte is kept. Gives for every
    // pixel the bytes that simulate() gives for its color, rounded.
    void simulatePixels(std::span<std::uint32_t> pixels) const;

private:
    LinearMatrix matrix_;
};

// The same simulation for images drawn again and again with few colors (a page, a row of
// swatches): every color's result is remembered, and a run of equal pixels is looked up once.
// The pixels come out as VisionSimulator::simulatePixels gives them.
class VisionPixelCache {
public:
    explicit VisionPixelCache(const VisionSimulator& simulator);

    const VisionSimulator& simulator() const { return simulator_; }
    void simulatePixels(std::span<std::uint32_t> pixels);

private:
    static constexpr int kSlotBits = 14;
    VisionSimulator simulator_;
    // Each slot: (0x1000000 | color) << 32 | simulated color, both 0xRRGGBB; 0 when empty.
    std::vector<std::uint64_t> slots_;
};

} // namespace colormodel
} // namespace tw
