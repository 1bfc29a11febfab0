// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LargeAllocator.h"
#include "RgbaImage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {
inline namespace imageanalysis {

// A counted set of pixel colors: each distinct packed pixel value with the number of times it
// was added. Two pixels are the same entry only when all four bytes agree, so colors that differ
// only in alpha are counted apart.
//
// A flat open-addressing table with linear probing, sized from the most entries it can ever
// hold (the number of pixels to be added): with at most that many entries its load stays at or
// below 3/4. A large table starts at half that size and is made full size (the colors counted
// again, or moved) only when the colors do not fit.
//
// For counting on several threads the table is cut into segments by the top bits of a color's
// hash, and a color's probes stay inside its segment: each thread counts the colors of its own
// segments, so the threads never touch the same entry and nothing needs merging afterwards.
class PixelColorCounter {
public:
    struct Entry {
        PackedPixel pixel;
        std::uint32_t count; // 0 marks an empty slot
    };

    // Room for up to maxDistinct distinct colors, in one segment per thread that will count
    // (rounded up to a power of two).
    explicit PixelColorCounter(std::size_t maxDistinct, int threads = 1);

    // Adds one pixel. A counter cut into segments for threads is first joined into one.
    void add(PackedPixel pixel) { ++slotFor(pixel).count; }

    // Adds every pixel of the image, on the given number of threads. The counts do not depend
    // on the number of threads.
    void addAllPixels(const RgbaImage& image, int threads = 1);
    // Adds the pixels of one column, top to bottom.
    void addColumn(const RgbaImage& image, int x);

    // How many times the pixel was added; 0 when never.
    std::uint32_t countOf(PackedPixel pixel) const;
    std::size_t distinctCount() const;

    // Calls visit(const Entry&) for each distinct color, in the table's own order.
    template <typename Visitor>
    void forEach(Visitor&& visit) const {
        forEachIn(0, slots_.size(), visit);
    }
    // The same over the slots begin .. end only: threads may visit parts of the table at once.
    template <typename Visitor>
    void forEachIn(std::size_t begin, std::size_t end, Visitor&& visit) const {
        for (std::size_t i = begin; i < end; ++i) {
            if (slots_[i].count != 0) {
                visit(slots_[i]);
            }
        }
    }
    std::size_t slotCount() const { return slots_.size(); }

private:
    // The distinct colors of one segment; on its own cache line, as its thread counts there.
    struct alignas(64) Segment {
        std::size_t distinct = 0;
        bool full = false;
    };

    std::size_t indexOf(PackedPixel pixel) const {
        return static_cast<std::size_t>((pixel * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    std::size_t segmentOf(std::size_t index) const { return index >> segmentShift_; }
    Entry& slotFor(PackedPixel pixel);
    // The slot of the pixel, or null when its segment holds as many colors as it may.
    Entry* slotInSegment(PackedPixel pixel, std::size_t index);
    void addOwnPixels(const RgbaImage& image, int thread, int threads);
    unsigned tableBits() const { return 64 - shift_; }
    // An empty table of 2^bits slots in that many segments.
    void layOut(unsigned bits, std::size_t segments);
    // The same colors and counts in a table of 2^bits slots in that many segments (the full
    // table when they do not fit).
    void rebuild(unsigned bits, std::size_t segments);

    // Tables from this many bits of slots start at half their full capacity.
    static constexpr unsigned kHalvedFromBits = 21;

    ZeroedArray<Entry> slots_;
    std::vector<Segment> segments_;
    unsigned shift_ = 0;
    unsigned segmentShift_ = 0;
    std::size_t segmentMask_ = 0;  // slot index within a segment
    std::size_t segmentLimit_ = 0; // most colors a segment may take
    std::size_t maxDistinct_ = 0;
    unsigned fullBits_ = 0; // of the table that holds maxDistinct colors at 3/4 load
};

} // namespace imageanalysis
} // namespace tw
