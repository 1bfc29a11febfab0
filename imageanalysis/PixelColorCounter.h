#pragma once

#include "LargeAllocator.h"
#include "RgbaImage.h"

#include <cstddef>
#include <cstdint>

namespace tw {

// A counted set of pixel colors: each distinct packed pixel value with the number of times it
// was added. Two pixels are the same entry only when all four bytes agree, so colors that differ
// only in alpha are counted apart.
//
// A flat open-addressing table with linear probing. It is sized once, from the most entries it
// can ever hold (the number of pixels to be added), and never grows: with at most that many
// entries its load stays at or below 3/4.
class PixelColorCounter {
public:
    struct Entry {
        PackedPixel pixel;
        std::uint32_t count; // 0 marks an empty slot
    };

    // Room for up to maxDistinct distinct colors.
    explicit PixelColorCounter(std::size_t maxDistinct);

    void add(PackedPixel pixel) { ++slotFor(pixel).count; }

    // Adds every pixel of the image.
    void addAllPixels(const RgbaImage& image);
    // Adds the pixels of one column, top to bottom.
    void addColumn(const RgbaImage& image, int x);

    // How many times the pixel was added; 0 when never.
    std::uint32_t countOf(PackedPixel pixel) const;
    std::size_t distinctCount() const { return distinct_; }

    // Calls visit(const Entry&) for each distinct color, in the table's own order.
    template <typename Visitor>
    void forEach(Visitor&& visit) const {
        for (const Entry& e : slots_) {
            if (e.count != 0) {
                visit(e);
            }
        }
    }

private:
    std::size_t indexOf(PackedPixel pixel) const {
        return static_cast<std::size_t>((pixel * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    Entry& slotFor(PackedPixel pixel);

    LargeVector<Entry> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 0;
    std::size_t distinct_ = 0;
    std::size_t maxDistinct_ = 0;
};

} // namespace tw
