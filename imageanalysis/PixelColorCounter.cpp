#include "PixelColorCounter.h"

#include "WorkBands.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace tw {

namespace {

// Slots looked up this many pixels ahead are fetched into the cache early: on a photograph
// almost every pixel lands in a different, uncached part of the table.
constexpr std::size_t kPrefetchDistance = 16;

unsigned bitsFor(std::size_t count) {
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < count) {
        ++bits;
    }
    return bits;
}

} // namespace

PixelColorCounter::PixelColorCounter(std::size_t maxDistinct, int threads)
    : maxDistinct_(maxDistinct) {
    // Capacity: the smallest power of two with maxDistinct at no more than 3/4 load.
    unsigned bits = 4;
    while ((std::size_t{1} << bits) - (std::size_t{1} << bits) / 4 < maxDistinct) {
        ++bits;
        if (bits > 40) {
            throw std::length_error("too many colors to count");
        }
    }
    slots_ = ZeroedArray<Entry>(std::size_t{1} << bits); // every slot empty
    shift_ = 64 - bits;
    // Segments of at least 16 slots.
    const unsigned segmentBits =
        std::min(bitsFor(static_cast<std::size_t>(std::max(threads, 1))), bits - 4);
    segmentShift_ = bits - segmentBits;
    segmentMask_ = (std::size_t{1} << segmentShift_) - 1;
    segments_.resize(std::size_t{1} << segmentBits);
    // One segment takes up to the whole count. Several stop at 7/8 load, where probing gets
    // slow: a count that crowds one segment beyond that starts again in one segment.
    segmentLimit_ = segments_.size() == 1
                        ? maxDistinct_
                        : std::min(maxDistinct_, segmentMask_ + 1 - (segmentMask_ + 1) / 8);
}

std::size_t PixelColorCounter::distinctCount() const {
    std::size_t total = 0;
    for (const Segment& s : segments_) {
        total += s.distinct;
    }
    return total;
}

PixelColorCounter::Entry* PixelColorCounter::slotInSegment(PackedPixel pixel, std::size_t index) {
    Segment& segment = segments_[segmentOf(index)];
    const std::size_t base = index & ~segmentMask_;
    std::size_t i = index;
    for (;;) {
        Entry& e = slots_[i];
        if (e.count == 0) {
            if (segment.distinct == segmentLimit_) {
                return nullptr;
            }
            ++segment.distinct;
            e.pixel = pixel;
            return &e;
        }
        if (e.pixel == pixel) {
            return &e;
        }
        i = base | ((i + 1) & segmentMask_);
    }
}

PixelColorCounter::Entry& PixelColorCounter::slotFor(PackedPixel pixel) {
    if (segments_.size() > 1) {
        collapseToOneSegment(); // one color at a time: one segment, which holds the whole count
    }
    Entry* slot = slotInSegment(pixel, indexOf(pixel));
    if (slot == nullptr) {
        throw std::length_error("more distinct colors than the counter was sized for");
    }
    return *slot;
}

std::uint32_t PixelColorCounter::countOf(PackedPixel pixel) const {
    const std::size_t index = indexOf(pixel);
    const std::size_t base = index & ~segmentMask_;
    std::size_t i = index;
    for (;;) {
        const Entry& e = slots_[i];
        if (e.count == 0) {
            return 0;
        }
        if (e.pixel == pixel) {
            return e.count;
        }
        i = base | ((i + 1) & segmentMask_);
    }
}

void PixelColorCounter::addOwnPixels(const RgbaImage& image, int thread, int threads) {
    const std::size_t n = image.pixelCount();
    const std::uint8_t* data = image.pixels.data();
    const auto owner = static_cast<std::size_t>(threads);
    const auto self = static_cast<std::size_t>(thread);
    const auto mine = [&](std::size_t index) { return segmentOf(index) % owner == self; };
    // Neighbouring pixels are often equal (flat areas, blurred images): count runs without a
    // second look-up.
    Entry* runSlot = nullptr;
    PackedPixel runPixel = 0;
    bool runIsMine = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kPrefetchDistance < n) {
            const std::size_t ahead = indexOf(packPixel(data + (i + kPrefetchDistance) * 4));
            if (mine(ahead)) {
                __builtin_prefetch(&slots_[ahead]);
            }
        }
        const PackedPixel pixel = packPixel(data + i * 4);
        if (i != 0 && pixel == runPixel) {
            if (runIsMine) {
                ++runSlot->count;
            }
            continue;
        }
        runPixel = pixel;
        const std::size_t index = indexOf(pixel);
        runIsMine = mine(index);
        if (!runIsMine) {
            continue;
        }
        runSlot = slotInSegment(pixel, index);
        if (runSlot == nullptr) {
            segments_[segmentOf(index)].full = true;
            return;
        }
        ++runSlot->count;
    }
}

void PixelColorCounter::clear() {
    std::fill(slots_.begin(), slots_.end(), Entry{0, 0});
    segmentShift_ = 64 - shift_;
    segmentMask_ = slots_.size() - 1;
    segments_.assign(1, Segment{});
    segmentLimit_ = maxDistinct_;
}

void PixelColorCounter::collapseToOneSegment() {
    std::vector<Entry> kept;
    kept.reserve(distinctCount());
    forEach([&kept](const Entry& e) { kept.push_back(e); });
    clear();
    for (const Entry& e : kept) {
        slotInSegment(e.pixel, indexOf(e.pixel))->count = e.count;
    }
}

void PixelColorCounter::addAllPixels(const RgbaImage& image, int threads) {
    const std::size_t n = image.pixelCount();
    if (n > UINT32_MAX) {
        throw std::length_error("too many pixels to count");
    }
    if (segments_.size() > 1 && distinctCount() != 0) {
        collapseToOneSegment(); // threads count into an empty table only
    }
    const int counting = std::clamp(threads, 1, static_cast<int>(segments_.size()));
    runOnThreads(counting, [&](int thread) { addOwnPixels(image, thread, counting); });
    const bool crowded =
        std::any_of(segments_.begin(), segments_.end(), [](const Segment& s) { return s.full; });
    if (segments_.size() == 1 ? crowded : distinctCount() > maxDistinct_) {
        throw std::length_error("more distinct colors than the counter was sized for");
    }
    if (!crowded) {
        return;
    }
    // The colors crowd into one segment (rare: it takes most of the colors hashing alike).
    // Count again in one segment, which holds up to the whole count.
    clear();
    addOwnPixels(image, 0, 1);
    if (segments_[0].full) {
        throw std::length_error("more distinct colors than the counter was sized for");
    }
}

void PixelColorCounter::addColumn(const RgbaImage& image, int x) {
    for (int y = 0; y < image.height; ++y) {
        add(packPixel(image.pixel(x, y)));
    }
}

} // namespace tw
