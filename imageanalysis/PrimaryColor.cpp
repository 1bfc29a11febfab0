// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrimaryColor.h"

#include "ColorPredicates.h"
#include "PixelColor.h"
#include "WorkBands.h"

#include <algorithm>
#include <vector>

namespace tw {
inline namespace imageanalysis {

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

    // Takes the other's candidate when it comes first.
    void keepBetter(const Best& other) {
        if (other.color && isBeatenBy(other.pixel, other.count)) {
            *this = other;
        }
    }
};

struct Found {
    Best kept;   // candidates that kept their own pixel count
    Best raised; // candidates that had to be raised: count 0, after every kept candidate
};

Found searchSlots(const PixelColorCounter& pixelColors, std::size_t begin, std::size_t end,
                  const std::optional<ColorValue>& edgeColor) {
    const bool wantDark = !(edgeColor && isDarkColor(*edgeColor));
    Found found;
    Best& kept = found.kept;
    Best& raised = found.raised;
    pixelColors.forEachIn(begin, end, [&](const PixelColorCounter::Entry& e) {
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
    return found;
}

} // namespace

std::optional<ColorValue> findPrimaryColor(const PixelColorCounter& pixelColors,
                                           const std::optional<ColorValue>& edgeColor,
                                           int threads) {
    // Each part keeps its own best candidates; the best of the parts is the best of all, as
    // the order of candidates depends on count and pixel value alone.
    const std::size_t slots = pixelColors.slotCount();
    std::vector<Found> parts(static_cast<std::size_t>(std::max(threads, 1)));
    runOnThreads(static_cast<int>(parts.size()), [&](int thread) {
        const auto part = static_cast<std::size_t>(thread);
        parts[part] = searchSlots(pixelColors, slots * part / parts.size(),
                                  slots * (part + 1) / parts.size(), edgeColor);
    });
    Found all;
    for (const Found& part : parts) {
        all.kept.keepBetter(part.kept);
        all.raised.keepBetter(part.raised);
    }
    return all.kept.color ? all.kept.color : all.raised.color;
}

} // namespace imageanalysis
} // namespace tw
