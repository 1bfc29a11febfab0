// SPDX-License-Identifier: GPL-3.0-or-later
#include "PixelColorCounter.h"

#include "WorkBands.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tw {
inline namespace imageanalysis {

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
    // Full capacity: the smallest power of two with maxDistinct at no more than 3/4 load.
    fullBits_ = 4;
    while ((std::size_t{1} << fullBits_) - (std::size_t{1} << fullBits_) / 4 < maxDistinct) {
        ++fullBits_;
        if (fullBits_ > 40) {
            throw std::length_error("too many colors to count");
        }
    }
    // A large image has far fewer distinct colors than pixels: a photograph of 12 million
    // pixels has some 4 million. A table of half the full capacity is zeroed in half the time
    // and misses the caches less; the rare image with more colors is counted again at full
    // capacity.
    const unsigned bits = fullBits_ >= kHalvedFromBits ? fullBits_ - 1 : fullBits_;
    layOut(bits, std::size_t{1} << std::min(bitsFor(static_cast<std::size_t>(std::max(threads, 1))),
                                            bits - 4));
}

void PixelColorCounter::layOut(unsigned bits, std::size_t segments) {
    slots_ = ZeroedArray<Entry>(); // the old table goes before the new one comes
    slots_ = ZeroedArray<Entry>(std::size_t{1} << bits); // every slot empty
    shift_ = 64 - bits;
    segmentShift_ = bits - bitsFor(segments);
    segmentMask_ = (std::size_t{1} << segmentShift_) - 1;
    segments_.assign(segments, Segment{});
    // One segment of the full table takes up to the whole count. Otherwise a segment stops at
    // 7/8 load, where probing gets slow, and the count starts again in a larger layout.
    const std::size_t segmentSize = segmentMask_ + 1;
    segmentLimit_ = bits == fullBits_ && segments == 1
                        ? maxDistinct_
                        : std::min(maxDistinct_, segmentSize - segmentSize / 8);
}

void PixelColorCounter::rebuild(unsigned bits, std::size_t segments) {
    std::vector<Entry> kept;
    kept.reserve(distinctCount());
    forEach([&kept](const Entry& e) { kept.push_back(e); });
    layOut(bits, segments);
    for (const Entry& e : kept) {
        Entry* slot = slotInSegment(e.pixel, indexOf(e.pixel));
        if (slot == nullptr) {
            if (bits == fullBits_ && segments == 1) {
                throw std::length_error("more distinct colors than the counter was sized for");
            }
            layOut(fullBits_, 1);
            for (const Entry& again : kept) {
                slotInSegment(again.pixel, indexOf(again.pixel))->count = again.count;
            }
            return;
        }
        slot->count = e.count;
    }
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
        rebuild(tableBits(), 1); // one color at a time: one segment
    }
    Entry* slot = slotInSegment(pixel, indexOf(pixel));
    if (slot == nullptr && tableBits() != fullBits_) {
        rebuild(fullBits_, 1);
        slot = slotInSegment(pixel, indexOf(pixel));
    }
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
    // Thread t counts segments t, t + threads, ...; looked up per pixel, so a table, not a
    // division.
    std::vector<char> owned(segments_.size());
    for (std::size_t s = 0; s < owned.size(); ++s) {
        owned[s] = s % static_cast<std::size_t>(threads) == static_cast<std::size_t>(thread);
    }
    const auto mine = [&](std::size_t index) { return owned[segmentOf(index)] != 0; };
    // Neighbouring pixels are often equal (flat areas, blurred images): count runs without a
    // second look-up.
    Entry* runSlot = nullptr;
    PackedPixel runPixel = 0;
    bool runIsMine = false;
    // The slots of the next pixels, each hashed once: looked up now for the prefetch, used
    // when the pixel's turn comes.
    std::size_t ahead[kPrefetchDistance];
    for (std::size_t j = 0; j < kPrefetchDistance && j < n; ++j) {
        ahead[j] = indexOf(packPixel(data + j * 4));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t index = ahead[i % kPrefetchDistance];
        if (i + kPrefetchDistance < n) {
            const std::size_t next = indexOf(packPixel(data + (i + kPrefetchDistance) * 4));
            ahead[i % kPrefetchDistance] = next;
            if (mine(next)) {
                __builtin_prefetch(&slots_[next]);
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

void PixelColorCounter::addAllPixels(const RgbaImage& image, int threads) {
    const std::size_t n = image.pixelCount();
    if (n > UINT32_MAX) {
        throw std::length_error("too many pixels to count");
    }
    if (distinctCount() != 0) {
        // Threads count into an empty table only; this adds to what is there, one by one.
        for (std::size_t i = 0; i < n; ++i) {
            add(packPixel(image.pixels.data() + i * 4));
        }
        return;
    }
    const auto crowded = [this] {
        return std::any_of(segments_.begin(), segments_.end(),
                           [](const Segment& s) { return s.full; });
    };
    const auto countOnThreads = [&] {
        const int counting = std::clamp(threads, 1, static_cast<int>(segments_.size()));
        runOnThreads(counting, [&](int thread) { addOwnPixels(image, thread, counting); });
    };
    countOnThreads();
    if (crowded() && tableBits() != fullBits_) {
        // More colors than the smaller table holds: again at full capacity.
        layOut(fullBits_, segments_.size());
        countOnThreads();
    }
    if (crowded() && segments_.size() > 1) {
        // The colors crowd into one segment (rare: it takes most of them hashing alike).
        // Again in one segment, which holds up to the whole count.
        layOut(fullBits_, 1);
        addOwnPixels(image, 0, 1);
    }
    if (crowded() || distinctCount() > maxDistinct_) {
        throw std::length_error("more distinct colors than the counter was sized for");
    }
}

void PixelColorCounter::addColumn(const RgbaImage& image, int x) {
    for (int y = 0; y < image.height; ++y) {
        add(packPixel(image.pixel(x, y)));
    }
}

} // namespace imageanalysis
} // namespace tw
