// SPDX-License-Identifier: GPL-3.0-or-later
#include "BinaryPlistGuard.h"

#include "KeyedArchiveError.h"

#include <cstring>
#include <string>
#include <vector>

namespace tw::library {

namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;

std::uint64_t readBigEndian(const std::uint8_t* p, std::size_t width) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

// Clamps at UINT64_MAX instead of wrapping, so totals from a huge shared subtree still fail the
// size test rather than coming out small.
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t sum = a + b;
    return sum < a ? UINT64_MAX : sum;
}

[[noreturn]] void fail(const std::string& what) {
    throw KeyedArchiveError(what);
}

class Checker {
public:
    Checker(const std::uint8_t* data, std::size_t size, const BinaryPlistLimits& limits)
        : data_(data), size_(size), limits_(limits) {}

    void run() {
        // The file-size limit is tested before anything is read.
        if (size_ > limits_.maxFileSize) {
            fail("the file is too large (" + std::to_string(size_) + " bytes)");
        }
        // The smallest acceptable file is the 8-byte header, one byte of object and the 32-byte
        // trailer.
        if (size_ < kHeaderSize + kTrailerSize + 1) {
            fail("the file is too short to be in Tintwell's library format");
        }
        if (std::memcmp(data_, "bplist00", kHeaderSize) != 0) {
            fail("the file is not in Tintwell's library format");
        }
        end_ = size_ - kTrailerSize;
        const std::uint8_t* trailer = data_ + end_;
        offsetWidth_ = trailer[6];
        refWidth_ = trailer[7];
        const std::uint64_t objectCount = readBigEndian(trailer + 8, 8);
        const std::uint64_t top = readBigEndian(trailer + 16, 8);
        offsetTable_ = readBigEndian(trailer + 24, 8);
        // Widths must be 1 to 8 bytes so that readBigEndian can hold every value in 64 bits.
        if (offsetWidth_ < 1 || offsetWidth_ > 8 || refWidth_ < 1 || refWidth_ > 8) {
            fail("the trailer declares an invalid offset or reference size");
        }
        if (objectCount == 0 || top >= objectCount) {
            fail("the trailer declares no objects or a top object out of range");
        }
        // The table must start after the header and before the trailer, with room for every
        // offset. For example, 100 bytes between the table and the trailer at 4-byte offsets hold
        // at most 25 objects. The division avoids overflowing a product.
        if (offsetTable_ < kHeaderSize || offsetTable_ >= end_ ||
            objectCount > (end_ - offsetTable_) / offsetWidth_) {
            fail("the offset table lies outside the file");
        }
        objectCount_ = static_cast<std::size_t>(objectCount);
        // Each object gets one State: its mark catches cycles, and its stored totals let an object
        // met again be counted without walking it again.
        states_.assign(objectCount_, State{});
        // Only objects reachable from the top are checked; others are never read.
        const Totals totals = visit(static_cast<std::size_t>(top), 0, false);
        // Repeated here for a top object with no children, since the test inside visit runs only
        // after each child.
        if (totals.nodes > limits_.nodesPerFileByte * size_ ||
            totals.bytes > limits_.payloadBytesPerFileByte * size_) {
            fail("the file's objects expand beyond the allowed size");
        }
    }

private:
    struct Totals {
        std::uint64_t nodes = 0;
        std::uint64_t bytes = 0;
    };
    struct State {
        std::uint8_t mark = 0; // 0 unvisited, 1 on the current path, 2 done
        Totals totals;
    };
    struct ObjectShape {
        std::uint8_t type = 0;
        std::size_t payload = 0;  // start of the payload
        std::uint64_t count = 0;  // elements, characters or bytes
        std::uint64_t length = 0; // payload length in bytes
    };

    // Each offset must point past the header and before the trailer, so that its marker byte can
    // be read.
    std::size_t offsetOf(std::size_t index) const {
        const std::uint64_t offset =
            readBigEndian(data_ + offsetTable_ + index * offsetWidth_, offsetWidth_);
        if (offset < kHeaderSize || offset >= end_) {
            fail("object " + std::to_string(index) + " lies outside the file");
        }
        return static_cast<std::size_t>(offset);
    }

    void requireBytes(std::size_t position, std::uint64_t length, std::size_t index) const {
        // Written as length > end_ - position so that a huge length cannot overflow the sum. A
        // position past end_ fails first, which keeps the subtraction from wrapping.
        if (position > end_ || length > end_ - position) {
            fail("object " + std::to_string(index) + " declares a size beyond the end of the file");
        }
    }

    ObjectShape shapeOf(std::size_t index) const {
        const std::size_t offset = offsetOf(index);
        const std::uint8_t marker = data_[offset];
        ObjectShape shape;
        shape.type = marker >> 4;
        const std::uint8_t info = marker & 0x0F;
        // A count of 15 or more follows as an integer object of 1, 2, 4 or 8 bytes (info 0 to 3);
        // any other marker there fails.
        const auto readCount = [&]() {
            if (info != 0x0F) {
                shape.count = info;
                shape.payload = offset + 1;
                return;
            }
            requireBytes(offset + 1, 1, index);
            const std::uint8_t intMarker = data_[offset + 1];
            if ((intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3) {
                fail("object " + std::to_string(index) + " has a malformed count");
            }
            const std::size_t width = std::size_t{1} << (intMarker & 0x0F);
            requireBytes(offset + 2, width, index);
            shape.count = readBigEndian(data_ + offset + 2, width);
            shape.payload = offset + 2 + width;
        };
        // Refuses a product larger than the body could hold before multiplying, so n × unit cannot
        // overflow. With end_ at 1000, for example, 600 UTF-16 characters fail because 600 exceeds
        // 1000 / 2.
        const auto times = [&](std::uint64_t n, std::uint64_t unit) {
            if (unit != 0 && n > (end_ / unit)) {
                fail("object " + std::to_string(index) +
                     " declares a size beyond the end of the file");
            }
            return n * unit;
        };
        switch (shape.type) {
        case 0x0:
            // Only 0x08 (false) and 0x09 (true) pass; any other type-0 marker fails.
            if (info != 0x8 && info != 0x9) {
                fail("object " + std::to_string(index) + " has an unknown marker");
            }
            shape.payload = offset + 1;
            break;
        case 0x1:
            if (info > 4) {
                fail("object " + std::to_string(index) + " is an integer of invalid size");
            }
            shape.payload = offset + 1;
            shape.length = std::uint64_t{1} << info;
            break;
        case 0x2:
            if (info != 2 && info != 3) {
                fail("object " + std::to_string(index) + " is a real of invalid size");
            }
            shape.payload = offset + 1;
            shape.length = std::uint64_t{1} << info;
            break;
        case 0x3:
            if (info != 3) {
                fail("object " + std::to_string(index) + " is a date of invalid size");
            }
            shape.payload = offset + 1;
            shape.length = 8;
            break;
        case 0x4:
        case 0x5:
            readCount();
            shape.length = shape.count;
            break;
        case 0x6:
            readCount();
            shape.length = times(shape.count, 2);
            break;
        case 0x8:
            if (info > 7) {
                fail("object " + std::to_string(index) + " is a reference of invalid size");
            }
            shape.payload = offset + 1;
            shape.length = info + 1u;
            break;
        case 0xA:
            readCount();
            shape.length = times(shape.count, refWidth_);
            break;
        case 0xD:
            readCount();
            // A dictionary holds twice count references, keys and then values. Applying times
            // twice means neither multiplication can overflow.
            shape.length = times(times(shape.count, 2), refWidth_);
            break;
        default:
            fail("object " + std::to_string(index) + " has an unsupported type");
        }
        // Every payload must end before the trailer, which is what lets BinaryPlistView read it
        // without further checks.
        requireBytes(shape.payload, shape.length, index);
        return shape;
    }

    // Every reference must name an object counted in the trailer.
    std::size_t referenceAt(std::size_t position, std::size_t index) const {
        const std::uint64_t ref = readBigEndian(data_ + position, refWidth_);
        if (ref >= objectCount_) {
            fail("object " + std::to_string(index) + " refers to a missing object");
        }
        return static_cast<std::size_t>(ref);
    }

    // This is a depth-first walk. Mark 1 while an object is on the current path catches an object
    // reached through itself. Mark 2 reuses stored totals, so a shared object is walked once but
    // counted once per reference. An array of 1000 references to one 10-byte string counts 1001
    // nodes and 10,000 payload bytes.
    Totals visit(std::size_t index, unsigned depth, bool mustBeString) {
        if (depth > limits_.maxDepth) {
            fail("objects are nested too deeply");
        }
        State& state = states_[index];
        if (state.mark == 1) {
            fail("object " + std::to_string(index) + " contains itself");
        }
        if (state.mark == 2) {
            // An object already checked may first have been reached as a value; reached now as a
            // key, only its type is checked, without walking it again.
            if (mustBeString) {
                requireString(index);
            }
            return state.totals;
        }
        const ObjectShape shape = shapeOf(index);
        if (mustBeString && shape.type != 0x5 && shape.type != 0x6) {
            fail("a dictionary key is not a string (object " + std::to_string(index) + ")");
        }
        state.mark = 1;
        Totals totals{1, shape.length};
        if (shape.type == 0xA || shape.type == 0xD) {
            const std::uint64_t refs = shape.type == 0xA ? shape.count : shape.count * 2;
            for (std::uint64_t i = 0; i < refs; ++i) {
                const std::size_t child = referenceAt(shape.payload + i * refWidth_, index);
                const bool isKey = shape.type == 0xD && i < shape.count;
                const Totals sub = visit(child, depth + 1, isKey);
                totals.nodes = saturatingAdd(totals.nodes, sub.nodes);
                totals.bytes = saturatingAdd(totals.bytes, sub.bytes);
                // The limits scale with the file's size and are tested after every child, so the
                // walk stops as soon as repeated sharing pushes the totals past them.
                if (totals.nodes > limits_.nodesPerFileByte * size_ ||
                    totals.bytes > limits_.payloadBytesPerFileByte * size_) {
                    fail("the file's objects expand beyond the allowed size");
                }
            }
        }
        State& done = states_[index];
        done.mark = 2;
        done.totals = totals;
        return totals;
    }

    // Reads only the marker's type, because the object's shape was already checked on its first
    // visit.
    void requireString(std::size_t index) const {
        const std::uint8_t type = data_[offsetOf(index)] >> 4;
        if (type != 0x5 && type != 0x6) {
            fail("a dictionary key is not a string (object " + std::to_string(index) + ")");
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    BinaryPlistLimits limits_;
    std::size_t end_ = 0;
    std::size_t offsetWidth_ = 0;
    std::size_t refWidth_ = 0;
    std::uint64_t offsetTable_ = 0;
    std::size_t objectCount_ = 0;
    std::vector<State> states_;
};

} // namespace

// On the first problem found this throws KeyedArchiveError with a readable reason; it returns
// normally when the file passes.
void checkBinaryPlist(const std::uint8_t* data, std::size_t size, const BinaryPlistLimits& limits) {
    Checker(data, size, limits).run();
}

} // namespace tw::library
