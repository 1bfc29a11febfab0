#include "PixelColorCounter.h"

#include <cstdint>
#include <stdexcept>

namespace tw {

namespace {

// Slots looked up this many pixels ahead are fetched into the cache early: on a photograph
// almost every pixel lands in a different, uncached part of the table.
constexpr std::size_t kPrefetchDistance = 16;

} // namespace

PixelColorCounter::PixelColorCounter(std::size_t maxDistinct) : maxDistinct_(maxDistinct) {
    // Capacity: the smallest power of two with maxDistinct at no more than 3/4 load.
    unsigned bits = 4;
    while ((std::size_t{1} << bits) - (std::size_t{1} << bits) / 4 < maxDistinct) {
        ++bits;
        if (bits > 40) {
            throw std::length_error("too many colors to count");
        }
    }
    slots_.assign(std::size_t{1} << bits, Entry{0, 0});
    mask_ = slots_.size() - 1;
    shift_ = 64 - bits;
}

PixelColorCounter::Entry& PixelColorCounter::slotFor(PackedPixel pixel) {
    std::size_t i = indexOf(pixel);
    for (;;) {
        Entry& e = slots_[i];
        if (e.count == 0) {
            if (distinct_ == maxDistinct_) {
                throw std::length_error("more distinct colors than the counter was sized for");
            }
            ++distinct_;
            e.pixel = pixel;
            return e;
        }
        if (e.pixel == pixel) {
            return e;
        }
        i = (i + 1) & mask_;
    }
}

std::uint32_t PixelColorCounter::countOf(PackedPixel pixel) const {
    std::size_t i = indexOf(pixel);
    for (;;) {
        const Entry& e = slots_[i];
        if (e.count == 0) {
            return 0;
        }
        if (e.pixel == pixel) {
            return e.count;
        }
        i = (i + 1) & mask_;
    }
}

void PixelColorCounter::addAllPixels(const RgbaImage& image) {
    const std::size_t n = image.pixelCount();
    if (n > UINT32_MAX) {
        throw std::length_error("too many pixels to count");
    }
    const std::uint8_t* data = image.pixels.data();
    // Neighbouring pixels are often equal (flat areas, blurred images): count runs without a
    // second look-up.
    Entry* runSlot = nullptr;
    PackedPixel runPixel = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kPrefetchDistance < n) {
            __builtin_prefetch(&slots_[indexOf(packPixel(data + (i + kPrefetchDistance) * 4))]);
        }
        const PackedPixel pixel = packPixel(data + i * 4);
        if (runSlot != nullptr && pixel == runPixel) {
            ++runSlot->count;
            continue;
        }
        runSlot = &slotFor(pixel);
        ++runSlot->count;
        runPixel = pixel;
    }
}

void PixelColorCounter::addColumn(const RgbaImage& image, int x) {
    for (int y = 0; y < image.height; ++y) {
        add(packPixel(image.pixel(x, y)));
    }
}

} // namespace tw
