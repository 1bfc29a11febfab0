// SPDX-License-Identifier: GPL-3.0-or-later
#include "BinaryPlist.h"

#include "BinaryPlistScalars.h"
#include "KeyedArchiveError.h"
#include "colormodel/Utf.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tw::library {

namespace {

// Reads width bytes as one unsigned number, most significant byte first. A width of 0 gives 0, and
// widths above 8 keep only the last 8 bytes.
std::uint64_t readBigEndian(const std::uint8_t* p, std::size_t width) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

} // namespace

// No check is made here: checkBinaryPlist must have accepted the bytes first. Trailer bytes 6 and
// 7 are the offset and reference widths, then three big-endian 64-bit fields give the object
// count, the top object and where the offset table starts.
BinaryPlistView::BinaryPlistView(const std::uint8_t* data, std::size_t size) : data_(data) {
    const std::uint8_t* trailer = data + size - 32;
    offsetWidth_ = trailer[6];
    refWidth_ = trailer[7];
    count_ = static_cast<std::size_t>(readBigEndian(trailer + 8, 8));
    top_ = readBigEndian(trailer + 16, 8);
    offsetTable_ = data + readBigEndian(trailer + 24, 8);
}

// The marker byte splits into type (high nibble) and info (low nibble). For data, ASCII text,
// UTF-16 text, arrays and dictionaries, info is the count, or 0xF when an integer marker follows
// whose low nibble is the count's width as a power of two. For example, 0x5F 0x11 0x01 0x2C is
// ASCII text of 300 characters whose payload starts four bytes in. Every other type gets count 0
// and a payload right after the marker.
BinaryPlistView::Header BinaryPlistView::header(Ref ref) const {
    const std::uint8_t* p = data_ + readBigEndian(offsetTable_ + ref * offsetWidth_, offsetWidth_);
    Header h{static_cast<std::uint8_t>(p[0] >> 4), static_cast<std::uint8_t>(p[0] & 0x0F), 0,
             p + 1};
    const bool counted =
        h.type == 0x4 || h.type == 0x5 || h.type == 0x6 || h.type == 0xA || h.type == 0xD;
    if (counted) {
        if (h.info == 0x0F) {
            const std::size_t width = std::size_t{1} << (p[1] & 0x0F);
            h.count = readBigEndian(p + 2, width);
            h.payload = p + 2 + width;
        } else {
            h.count = h.info;
        }
    }
    return h;
}

BinaryPlistView::Ref BinaryPlistView::refAt(const std::uint8_t* p) const {
    return readBigEndian(p, refWidth_);
}

// Any type not listed is taken as a dictionary; after the guard, only 0xD reaches this case.
BinaryPlistView::Kind BinaryPlistView::kind(Ref ref) const {
    switch (header(ref).type) {
    case 0x0:
        return Kind::boolean;
    case 0x1:
        return Kind::integer;
    case 0x2:
        return Kind::real;
    case 0x3:
        return Kind::date;
    case 0x4:
        return Kind::data;
    case 0x5:
    case 0x6:
        return Kind::text;
    case 0x8:
        return Kind::uid;
    case 0xA:
        return Kind::array;
    default:
        return Kind::dictionary;
    }
}

// Marker 0x09 is true and 0x08 is false; the guard admits no other type-0 marker.
bool BinaryPlistView::boolean(Ref ref) const {
    return header(ref).info == 0x9;
}

std::int64_t BinaryPlistView::integer(Ref ref) const {
    const Header h = header(ref);
    // Info is the power of two of the width, so 0 to 3 give 1 to 8 bytes, read unsigned and cast.
    // An 8-byte value with its top bit set therefore comes out negative. Info 4 is a 16-byte
    // integer, of which only the last 8 bytes count.
    if (h.info == 4) { // 16 bytes: the low 64 bits
        return static_cast<std::int64_t>(readBigEndian(h.payload + 8, 8));
    }
    return static_cast<std::int64_t>(readBigEndian(h.payload, std::size_t{1} << h.info));
}

double BinaryPlistView::real(Ref ref) const {
    const Header h = header(ref);
    // Only a type-2 object with info 2 is a 32-bit float. 64-bit reals and dates (type 3, always
    // info 3 after the guard) are read as IEEE doubles from their 8 bytes.
    if (h.type == 0x2 && h.info == 2) {
        const auto bits = static_cast<std::uint32_t>(readBigEndian(h.payload, 4));
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    const std::uint64_t bits = readBigEndian(h.payload, 8);
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::string BinaryPlistView::text(Ref ref) const {
    const Header h = header(ref);
    if (h.type == 0x5) {
        // Single-byte strings are ASCII by the format, but writers put Latin-1 there too; the
        // platform reads them as Latin-1, and so do we.
        const auto* begin = reinterpret_cast<const char*>(h.payload);
        const auto* end = begin + h.count;
        // Pure ASCII is already UTF-8 and is copied unchanged; only when some byte is 0x80 or
        // above is the whole text converted from Latin-1.
        if (std::all_of(begin, end, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            return std::string(begin, end);
        }
        return utf8FromLatin1(std::string_view(begin, static_cast<std::size_t>(h.count)));
    }
    // Otherwise this is type 6, where count is the number of UTF-16 units of two big-endian bytes
    // each. Reserving count bytes fits text of ASCII-range units; other text makes the string
    // grow.
    std::string out;
    out.reserve(static_cast<std::size_t>(h.count));
    appendUtf8OfUtf16(out, static_cast<std::size_t>(h.count), [&](std::size_t i) {
        return static_cast<char32_t>(readBigEndian(h.payload + 2 * i, 2));
    });
    return out;
}

bool BinaryPlistView::textEquals(Ref ref, std::string_view ascii) const {
    const Header h = header(ref);
    // ASCII text is compared byte for byte without building a string, UTF-16 text is decoded
    // first, and any other type never matches.
    if (h.type == 0x5) {
        return h.count == ascii.size() && std::memcmp(h.payload, ascii.data(), ascii.size()) == 0;
    }
    return h.type == 0x6 && text(ref) == ascii;
}

std::vector<std::uint8_t> BinaryPlistView::data(Ref ref) const {
    const Header h = header(ref);
    return std::vector<std::uint8_t>(h.payload, h.payload + h.count);
}

std::uint64_t BinaryPlistView::uid(Ref ref) const {
    const Header h = header(ref);
    // A reference's info is its byte width minus one: info 0 means 1 byte and info 7 means 8
    // bytes.
    return readBigEndian(h.payload, h.info + 1u);
}

// This reads the header once, where calling kind() and then uid() would read it twice.
std::optional<std::uint64_t> BinaryPlistView::uidIfReference(Ref ref) const {
    const Header h = header(ref);
    if (h.type != 0x8) {
        return std::nullopt;
    }
    return readBigEndian(h.payload, h.info + 1u);
}

// Each reference is width_ bytes (the trailer's reference width), so element i starts i × width_
// bytes into the payload; i must be below size().
BinaryPlistView::Ref BinaryPlistView::Elements::operator[](std::size_t i) const {
    return readBigEndian(payload_ + i * width_, width_);
}

BinaryPlistView::Elements BinaryPlistView::elements(Ref array) const {
    const Header h = header(array);
    Elements e;
    e.payload_ = h.payload;
    e.count_ = static_cast<std::size_t>(h.count);
    e.width_ = refWidth_;
    return e;
}

std::size_t BinaryPlistView::count(Ref ref) const {
    return static_cast<std::size_t>(header(ref).count);
}

// index must be below count(array), and for key() and value() below the dictionary's count.
BinaryPlistView::Ref BinaryPlistView::element(Ref array, std::size_t index) const {
    return refAt(header(array).payload + index * refWidth_);
}

BinaryPlistView::Ref BinaryPlistView::key(Ref dictionary, std::size_t index) const {
    return refAt(header(dictionary).payload + index * refWidth_);
}

// A dictionary's payload holds all count keys first, then the values in the same order, so value i
// lies count + i references in. With 3 entries and 2-byte references, value 1 starts 8 bytes in.
BinaryPlistView::Ref BinaryPlistView::value(Ref dictionary, std::size_t index) const {
    const Header h = header(dictionary);
    return refAt(h.payload + (h.count + index) * refWidth_);
}

std::optional<BinaryPlistView::Ref> BinaryPlistView::lookup(Ref dictionary,
                                                            std::string_view key) const {
    const Header h = header(dictionary);
    // This is a linear scan in key order, so with a duplicate key the first matching entry's value
    // is returned.
    for (std::uint64_t i = 0; i < h.count; ++i) {
        if (textEquals(refAt(h.payload + i * refWidth_), key)) {
            return refAt(h.payload + (h.count + i) * refWidth_);
        }
    }
    return std::nullopt;
}

namespace {

// Bytes are gathered up to this size (1 MiB) before being handed to the sink.
constexpr std::size_t kPiece = 1u << 20;

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint64_t v, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// The width of references or offsets up to maximum: 1, 2 or 4 bytes.
std::size_t widthFor(std::uint64_t maximum) {
    // 255 needs one byte, 256 two and 65,536 four. Widths of 3 or 8 are never chosen, and values
    // beyond four bytes are refused by the callers.
    return maximum <= 0xFF ? 1 : maximum <= 0xFFFF ? 2 : 4;
}

// The largest offset a list may have: offsets are at most four bytes wide.
constexpr std::uint64_t kLargestOffset = UINT32_MAX;

void refuseLongList() {
    throw KeyedArchiveError("the records are too large to be written: the file would pass 4 GiB");
}

} // namespace

BinaryPlistWriter::BinaryPlistWriter(Sink sink, std::uint64_t maxObjects)
    : sink_(std::move(sink)), refWidth_(widthFor(maxObjects)), maxObjects_(maxObjects) {
    // Counts up to UINT32_MAX - 1 are accepted, so every object index fits the 32-bit Ref.
    // Reference width is fixed from maxObjects at the start because containers go out before the
    // final count is known; for example, 300 objects give 2-byte references.
    if (maxObjects > UINT32_MAX - 1) {
        throw KeyedArchiveError("the records hold too many objects to be written");
    }
    // A piece plus a little, so the buffer usually reaches the flush size without reallocating.
    out_.reserve(kPiece + 64);
    const std::uint8_t header[] = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    out_.insert(out_.end(), std::begin(header), std::end(header));
}

BinaryPlistWriter::Ref BinaryPlistWriter::newObject() {
    if (offsets_.size() >= maxObjects_) {
        throw KeyedArchiveError("the records hold too many objects to be written");
    }
    // An object's offset is the bytes already handed to the sink plus those still buffered, which
    // is its position in the whole file.
    const std::uint64_t offset = flushed_ + out_.size();
    if (offset > kLargestOffset) {
        refuseLongList();
    }
    offsets_.push_back(static_cast<std::uint32_t>(offset));
    return static_cast<Ref>(offsets_.size() - 1);
}

void BinaryPlistWriter::pieceDone() {
    // Only once at least kPiece bytes are buffered are they handed on; smaller tails wait for a
    // later object or finish().
    if (out_.size() >= kPiece) {
        sink_(out_.data(), out_.size());
        flushed_ += out_.size();
        out_.clear();
    }
}

template <typename RefAt>
void BinaryPlistWriter::appendRefs(std::size_t count, const RefAt& refAt) {
    const std::size_t start = out_.size();
    out_.resize(start + count * refWidth_);
    std::uint8_t* at = out_.data() + start;
    for (std::size_t i = 0; i < count; ++i) {
        const Ref ref = refAt(i);
        switch (refWidth_) {
        case 1:
            *at++ = static_cast<std::uint8_t>(ref);
            break;
        case 2:
            *at++ = static_cast<std::uint8_t>(ref >> 8);
            *at++ = static_cast<std::uint8_t>(ref);
            break;
        default: {
            std::uint32_t bigEndian = ref;
            if constexpr (std::endian::native == std::endian::little) {
                bigEndian = __builtin_bswap32(ref);
            }
            std::memcpy(at, &bigEndian, 4);
            at += 4;
            break;
        }
        }
    }
}

BinaryPlistWriter::Ref BinaryPlistWriter::scalar(const std::vector<std::uint8_t>& encoded) {
    const Ref ref = newObject();
    out_.insert(out_.end(), encoded.begin(), encoded.end());
    pieceDone();
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::array(const std::vector<Ref>& elements) {
    const Ref ref = newObject();
    appendPlistMarker(out_, 0xA0, elements.size());
    appendRefs(elements.size(), [&elements](std::size_t i) { return elements[i]; });
    pieceDone();
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::arrayInPieces(const std::deque<Ref>& elements) {
    const Ref ref = newObject();
    appendPlistMarker(out_, 0xA0, elements.size());
    // Each reference is appended alone and followed by pieceDone, so about one piece of this array
    // is buffered at a time however many elements it has.
    for (const Ref element : elements) {
        appendRefs(1, [element](std::size_t) { return element; });
        pieceDone();
    }
    return ref;
}

BinaryPlistWriter::Ref
BinaryPlistWriter::dictionary(const std::vector<std::pair<Ref, Ref>>& entries) {
    const Ref ref = newObject();
    // This matches the reader: all keys first, then all values, in entry order.
    appendPlistMarker(out_, 0xD0, entries.size());
    appendRefs(entries.size(), [&entries](std::size_t i) { return entries[i].first; });
    appendRefs(entries.size(), [&entries](std::size_t i) { return entries[i].second; });
    pieceDone();
    return ref;
}

void BinaryPlistWriter::finish(Ref top) {
    // The offset table starts right after the last object, and no object lies beyond it, so this
    // position sizes every offset. A table starting at byte 70,000 uses 4-byte offsets.
    const std::uint64_t tableOffset = flushed_ + out_.size();
    if (tableOffset > kLargestOffset) {
        refuseLongList();
    }
    const std::size_t offsetWidth = widthFor(tableOffset);
    auto offset = offsets_.begin();
    // A piece of offsets at a time, each written in place.
    while (offset != offsets_.end()) {
        // At most kPiece / offsetWidth offsets per round, so each round adds about one piece
        // before pieceDone flushes it.
        const auto count = static_cast<std::size_t>(
            std::min<std::ptrdiff_t>(offsets_.end() - offset, kPiece / offsetWidth));
        const std::size_t start = out_.size();
        out_.resize(start + count * offsetWidth);
        std::uint8_t* at = out_.data() + start;
        for (std::size_t i = 0; i < count; ++i, ++offset) {
            // Advances first, then fills the offset from its last byte backwards, lowest byte
            // first, which yields big-endian order.
            at += offsetWidth;
            std::uint32_t value = *offset;
            for (std::size_t b = 0; b < offsetWidth; ++b) {
                *(at - 1 - b) = static_cast<std::uint8_t>(value);
                value >>= 8;
            }
        }
        pieceDone();
    }
    // The 32-byte trailer is six zero bytes, the two widths, then object count, top object and
    // table offset as 8 big-endian bytes each, which is the layout BinaryPlistView reads.
    for (int i = 0; i < 6; ++i) {
        out_.push_back(0);
    }
    out_.push_back(static_cast<std::uint8_t>(offsetWidth));
    out_.push_back(static_cast<std::uint8_t>(refWidth_));
    appendBigEndian(out_, offsets_.size(), 8);
    appendBigEndian(out_, top, 8);
    appendBigEndian(out_, tableOffset, 8);
    // Everything left goes to the sink here, whatever its size.
    sink_(out_.data(), out_.size());
    flushed_ += out_.size();
    out_.clear();
}

} // namespace tw::library
