#include "PrimaryColor.h"

#include "ColorPredicates.h"
#include "PixelColor.h"

namespace tw {

namespace {

struct Best {
    PackedPixel pixel = 0;
    std::uint32_t count = 0;
    std::optional<ColorValue> color;

    // Whether a candidate of this pixel and count would come first in the sorted candidates.
    bool isBeatenBy(PackedPixel otherPixel, std::uint32_t otherCount) const {
        if (!color) {
            return true;
        }
        return otherCount != count ? otherCount > count : otherPixel < pixel;
    }
};

} // namespace

std::optional<ColorValue> findPrimaryColor(const PixelColorCounter& pixelColors,
                                           const std::optional<ColorValue>& edgeColor) {
    const bool wantDark = !(edgeColor && isDarkColor(*edgeColor));

    Best kept;   // candidates that kept their own pixel count
    Best raised; // candidates that had to be raised: count 0, after every kept candidate
    pixelColors.forEach([&](const PixelColorCounter::Entry& e) {
        if (kept.color && !kept.isBeatenBy(e.pixel, e.count)) {
            return;
        }
        const ColorValue color = colorOfPixel(e.pixel);
        const ColorValue candidate = colorWithMinimumSaturation(color, kCandidateMinimumSaturation);
        if (isDarkColor(candidate) != wantDark || !isContrastingColor(candidate, edgeColor)) {
            return;
        }
        const bool keptItsPixels = candidate == color;
        if (keptItsPixels) {
            kept = {e.pixel, e.count, candidate};
        } else if (!kept.color && raised.isBeatenBy(e.pixel, 0)) {
            raised = {e.pixel, 0, candidate};
        }
    });
    return kept.color ? kept.color : raised.color;
}

} // namespace tw
