// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorControls.h"

#include "WorkBands.h"

#include <algorithm>
#include <cstdint>

namespace tw {
inline namespace imageanalysis {

namespace {

// Rec. 709 luma weights, those of the color-controls filter's grey.
constexpr float kLumaRed = 0.2125f;
constexpr float kLumaGreen = 0.7154f;
constexpr float kLumaBlue = 0.0721f;

constexpr float kByteScale = 1.0f / 255.0f;

// Clamps to 0..1 and rounds half up; for example, 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t toByte(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
}

// Works on n RGBA byte pixels. Bytes are scaled to 0..1, and the controls act on the
// unpremultiplied color. Only then is the result multiplied by alpha, with no clamping. For
// example, grey 0.5 with brightness 0.1 and contrast 2 becomes (0.6 - 0.5) * 2 + 0.5 = 0.7.
void applyToPixels(const std::uint8_t* in, float* dst, std::size_t n,
                   const ColorControlSettings& settings) {
    const auto saturation = static_cast<float>(settings.saturation);
    const auto brightness = static_cast<float>(settings.brightness);
    const auto contrast = static_cast<float>(settings.contrast);
    for (std::size_t i = 0; i < n; ++i, in += 4, dst += 4) {
        float c[3] = {in[0] * kByteScale, in[1] * kByteScale, in[2] * kByteScale};
        const float alpha = in[3] * kByteScale;
        // The luma of the unadjusted color. Saturation 0 collapses all three components onto it.
        const float luma = kLumaRed * c[0] + kLumaGreen * c[1] + kLumaBlue * c[2];
        for (float& v : c) {
            v = luma + (v - luma) * saturation;
            v += brightness;
            v = (v - 0.5f) * contrast + 0.5f;
        }
        dst[0] = c[0] * alpha;
        dst[1] = c[1] * alpha;
        dst[2] = c[2] * alpha;
        dst[3] = alpha;
    }
}

// Undoes the premultiplication by dividing by the clamped alpha. A zero or negative alpha gives
// scale 0, so transparent pixels come out black instead of dividing by zero.
void renderPixels(const float* src, std::uint8_t* dst, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i, src += 4, dst += 4) {
        const float alpha = std::clamp(src[3], 0.0f, 1.0f);
        const float scale = alpha > 0.0f ? 1.0f / alpha : 0.0f;
        dst[0] = toByte(src[0] * scale);
        dst[1] = toByte(src[1] * scale);
        dst[2] = toByte(src[2] * scale);
        dst[3] = toByte(alpha);
    }
}

} // namespace

FloatImage applyColorControls(const RgbaImage& image, const ColorControlSettings& settings,
                              int threads) {
    FloatImage out(image.width, image.height);
    // Each band reads and writes only its own range [begin, end), four components per pixel, so
    // bands share no written memory.
    runInBands(image.pixelCount(), threads, [&](std::size_t begin, std::size_t end) {
        applyToPixels(image.pixels.data() + begin * 4, out.components.data() + begin * 4,
                      end - begin, settings);
    });
    return out;
}

RgbaImage renderToBytes(const FloatImage& image, int threads) {
    RgbaImage out(image.width, image.height);
    // As above, each band writes only its own pixel range of out.
    runInBands(out.pixelCount(), threads, [&](std::size_t begin, std::size_t end) {
        renderPixels(image.components.data() + begin * 4, out.pixels.data() + begin * 4,
                     end - begin);
    });
    return out;
}

} // namespace imageanalysis
} // namespace tw
