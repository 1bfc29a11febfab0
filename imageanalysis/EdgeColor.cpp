// SPDX-License-Identifier: GPL-3.0-or-later
#include "EdgeColor.h"

#include "ColorPredicates.h"
#include "PixelColor.h"

#include <algorithm>

namespace tw {
inline namespace imageanalysis {

namespace {

constexpr std::uint32_t kMinimumEdgeOccurrences = 3;
constexpr double kSecondColorRatio = 0.3;

} // namespace

std::vector<CountedPixel> frequentEdgeColors(const PixelColorCounter& leftColumn) {
    std::vector<CountedPixel> frequent;
    // The pixel-value tie-break in the sort makes the result independent of the order in which
    // forEach visits entries.
    leftColumn.forEach([&](const PixelColorCounter::Entry& e) {
        if (e.count >= kMinimumEdgeOccurrences) {
            frequent.push_back({e.pixel, e.count});
        }
    });
    std::sort(frequent.begin(), frequent.end(), [](const CountedPixel& a, const CountedPixel& b) {
        return a.count != b.count ? a.count > b.count : a.pixel < b.pixel;
    });
    return frequent;
}

std::optional<ColorValue> chooseEdgeColor(const std::vector<CountedPixel>& frequent) {
    if (frequent.empty()) {
        return std::nullopt;
    }
    const ColorValue first = colorOfPixel(frequent.front().pixel);
    // A first color that is not near black or white is taken at once, and so is a black or white
    // one with no rival.
    if (!isBlackOrWhite(first) || frequent.size() < 2) {
        return first;
    }
    const double firstCount = frequent.front().count;
    for (std::size_t i = 1; i < frequent.size(); ++i) {
        const double ratio = frequent[i].count / firstCount;
        // The list is sorted by count, so once one candidate is at or below 0.3 of the first
        // count, no later one can pass. For example, counts 10, 4, 2 test 0.4, then stop at 0.2.
        if (!(ratio > kSecondColorRatio)) {
            break;
        }
        const ColorValue candidate = colorOfPixel(frequent[i].pixel);
        // Near-black or near-white candidates are passed over without ending the search.
        if (!isBlackOrWhite(candidate)) {
            return candidate;
        }
    }
    return first;
}

std::optional<ColorValue> findEdgeColor(const RgbaImage& image) {
    // An empty image has no left column. Otherwise the counter is sized to the column's height,
    // and only column 0 is counted.
    if (image.width <= 0 || image.height <= 0) {
        return std::nullopt;
    }
    PixelColorCounter leftColumn(static_cast<std::size_t>(image.height));
    leftColumn.addColumn(image, 0);
    return chooseEdgeColor(frequentEdgeColors(leftColumn));
}

} // namespace imageanalysis
} // namespace tw
