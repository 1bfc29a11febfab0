// SPDX-License-Identifier: GPL-3.0-or-later
#include "BinaryPlist.h"

#include "colormodel/Utf.h"

#include <algorithm>
#include <cstring>

namespace tw::library {

namespace {

std::uint64_t readBigEndian(const std::uint8_t* p, std::size_t width) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint64_t v, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

std::size_t widthFor(std::uint64_t maximum) {
    if (maximum <= 0xFF) {
        return 1;
    }
    if (maximum <= 0xFFFF) {
        return 2;
    }
    return maximum <= 0xFFFFFFFFu ? 4 : 8;
}

void appendMarker(std::vector<std::uint8_t>& out, std::uint8_t type, std::uint64_t count) {
    if (count < 15) {
        out.push_back(static_cast<std::uint8_t>(type | count));
        return;
    }
    out.push_back(static_cast<std::uint8_t>(type | 0x0F));
    const std::size_t width = widthFor(count);
    out.push_back(static_cast<std::uint8_t>(0x10 | (width == 1   ? 0
                                                    : width == 2 ? 1
                                                    : width == 4 ? 2
                                                                 : 3)));
    appendBigEndian(out, count, width);
}

} // namespace

BinaryPlistView::BinaryPlistView(const std::uint8_t* data, std::size_t size) : data_(data) {
    const std::uint8_t* trailer = data + size - 32;
    offsetWidth_ = trailer[6];
    refWidth_ = trailer[7];
    count_ = static_cast<std::size_t>(readBigEndian(trailer + 8, 8));
    top_ = readBigEndian(trailer + 16, 8);
    offsetTable_ = data + readBigEndian(trailer + 24, 8);
}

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

bool BinaryPlistView::boolean(Ref ref) const {
    return header(ref).info == 0x9;
}

std::int64_t BinaryPlistView::integer(Ref ref) const {
    const Header h = header(ref);
    if (h.info == 4) { // 16 bytes: the low 64 bits
        return static_cast<std::int64_t>(readBigEndian(h.payload + 8, 8));
    }
    return static_cast<std::int64_t>(readBigEndian(h.payload, std::size_t{1} << h.info));
}

double BinaryPlistView::real(Ref ref) const {
    const Header h = header(ref);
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
        if (std::all_of(begin, end, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            return std::string(begin, end);
        }
        return utf8FromLatin1(std::string_view(begin, static_cast<std::size_t>(h.count)));
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(h.count));
    appendUtf8OfUtf16(out, static_cast<std::size_t>(h.count), [&](std::size_t i) {
        return static_cast<char32_t>(readBigEndian(h.payload + 2 * i, 2));
    });
    return out;
}

bool BinaryPlistView::textEquals(Ref ref, std::string_view ascii) const {
    const Header h = header(ref);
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
    return readBigEndian(h.payload, h.info + 1u);
}

std::optional<std::uint64_t> BinaryPlistView::uidIfReference(Ref ref) const {
    const Header h = header(ref);
    if (h.type != 0x8) {
        return std::nullopt;
    }
    return readBigEndian(h.payload, h.info + 1u);
}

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

BinaryPlistView::Ref BinaryPlistView::element(Ref array, std::size_t index) const {
    return refAt(header(array).payload + index * refWidth_);
}

BinaryPlistView::Ref BinaryPlistView::key(Ref dictionary, std::size_t index) const {
    return refAt(header(dictionary).payload + index * refWidth_);
}

BinaryPlistView::Ref BinaryPlistView::value(Ref dictionary, std::size_t index) const {
    const Header h = header(dictionary);
    return refAt(h.payload + (h.count + index) * refWidth_);
}

std::optional<BinaryPlistView::Ref> BinaryPlistView::lookup(Ref dictionary,
                                                            std::string_view key) const {
    const Header h = header(dictionary);
    for (std::uint64_t i = 0; i < h.count; ++i) {
        if (textEquals(refAt(h.payload + i * refWidth_), key)) {
            return refAt(h.payload + (h.count + i) * refWidth_);
        }
    }
    return std::nullopt;
}

namespace {

std::size_t hashOf(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

std::string_view viewOf(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

std::string_view BinaryPlistWriter::scalarBytes(Ref ref) const {
    const Object& o = objects_[ref];
    return {reinterpret_cast<const char*>(scalars_.data() + o.offset), o.length};
}

void BinaryPlistWriter::growScalarTable() {
    std::vector<ScalarSlot> table(scalarTable_.empty() ? 1024 : scalarTable_.size() * 2);
    const std::size_t mask = table.size() - 1;
    for (const ScalarSlot& entry : scalarTable_) {
        if (entry.ref != kNoRef) {
            std::size_t slot = entry.hash & mask;
            while (table[slot].ref != kNoRef) {
                slot = (slot + 1) & mask;
            }
            table[slot] = entry;
        }
    }
    scalarTable_ = std::move(table);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addScalar(std::string_view encoded) {
    if ((scalarTableUsed_ + 1) * 2 > scalarTable_.size()) {
        growScalarTable();
    }
    const std::size_t mask = scalarTable_.size() - 1;
    const auto hash = static_cast<std::uint32_t>(hashOf(encoded));
    std::size_t slot = hash & mask;
    // The stored hash spares most comparisons with the bytes of other scalars.
    while (scalarTable_[slot].ref != kNoRef) {
        if (scalarTable_[slot].hash == hash && scalarBytes(scalarTable_[slot].ref) == encoded) {
            return scalarTable_[slot].ref;
        }
        slot = (slot + 1) & mask;
    }
    const Ref ref = addUniqueScalar(encoded);
    scalarTable_[slot] = {ref, hash};
    ++scalarTableUsed_;
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addUniqueScalar(std::string_view encoded) {
    Object o;
    o.offset = scalars_.size();
    o.length = static_cast<std::uint32_t>(encoded.size());
    scalars_.insert(scalars_.end(), encoded.begin(), encoded.end());
    objects_.push_back(o);
    return static_cast<Ref>(objects_.size() - 1);
}

void BinaryPlistWriter::encodeText(std::string_view utf8) {
    std::vector<std::uint8_t>& encoded = scratch_;
    encoded.clear();
    const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        appendMarker(encoded, 0x50, utf8.size());
        encoded.insert(encoded.end(), utf8.begin(), utf8.end());
    } else {
        const auto units = utf16FromUtf8(utf8, MalformedUtf8::firstByte);
        appendMarker(encoded, 0x60, units.size());
        for (const auto u : units) {
            appendBigEndian(encoded, u, 2);
        }
    }
}

BinaryPlistWriter::Ref BinaryPlistWriter::text(std::string_view utf8) {
    encodeText(utf8);
    return addScalar(viewOf(scratch_));
}

BinaryPlistWriter::Ref BinaryPlistWriter::uniqueText(std::string_view utf8) {
    encodeText(utf8);
    return addUniqueScalar(viewOf(scratch_));
}

BinaryPlistWriter::Ref BinaryPlistWriter::integer(std::int64_t value) {
    std::vector<std::uint8_t>& encoded = scratch_;
    encoded.clear();
    if (value < 0) {
        encoded.push_back(0x13);
        appendBigEndian(encoded, static_cast<std::uint64_t>(value), 8);
    } else {
        const std::size_t width = widthFor(static_cast<std::uint64_t>(value));
        encoded.push_back(static_cast<std::uint8_t>(0x10 | (width == 1   ? 0
                                                            : width == 2 ? 1
                                                            : width == 4 ? 2
                                                                         : 3)));
        appendBigEndian(encoded, static_cast<std::uint64_t>(value), width);
    }
    return addScalar(viewOf(encoded));
}

BinaryPlistWriter::Ref BinaryPlistWriter::real(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::vector<std::uint8_t>& encoded = scratch_;
    encoded.assign(1, 0x23);
    appendBigEndian(encoded, bits, 8);
    return addScalar(viewOf(encoded));
}

BinaryPlistWriter::Ref BinaryPlistWriter::boolean(bool value) {
    scratch_.assign(1, static_cast<std::uint8_t>(value ? 0x09 : 0x08));
    return addScalar(viewOf(scratch_));
}

BinaryPlistWriter::Ref BinaryPlistWriter::data(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t>& encoded = scratch_;
    encoded.clear();
    appendMarker(encoded, 0x40, bytes.size());
    encoded.insert(encoded.end(), bytes.begin(), bytes.end());
    return addScalar(viewOf(encoded));
}

BinaryPlistWriter::Ref BinaryPlistWriter::uid(std::uint64_t value) {
    // Archive references are dense small numbers: look them up by index.
    if (value < uids_.size() && uids_[value] != kNoRef) {
        return uids_[value];
    }
    const std::size_t width = widthFor(value);
    std::vector<std::uint8_t>& encoded = scratch_;
    encoded.assign(1, static_cast<std::uint8_t>(0x80 | (width - 1)));
    appendBigEndian(encoded, value, width);
    const Ref ref = addUniqueScalar(viewOf(encoded));
    if (value < (std::uint64_t{1} << 32)) {
        if (value >= uids_.size()) {
            uids_.resize(static_cast<std::size_t>(value) * 2 + 16, kNoRef);
        }
        uids_[value] = ref;
    }
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::array(const std::vector<Ref>& elements) {
    Object o;
    o.containerMarker = 0xA0;
    o.offset = refs_.size();
    o.length = static_cast<std::uint32_t>(elements.size());
    refs_.insert(refs_.end(), elements.begin(), elements.end());
    objects_.push_back(o);
    return static_cast<Ref>(objects_.size() - 1);
}

BinaryPlistWriter::Ref
BinaryPlistWriter::dictionary(const std::vector<std::pair<Ref, Ref>>& entries) {
    Object o;
    o.containerMarker = 0xD0;
    o.offset = refs_.size();
    o.length = static_cast<std::uint32_t>(entries.size() * 2);
    for (const auto& e : entries) {
        refs_.push_back(e.first);
    }
    for (const auto& e : entries) {
        refs_.push_back(e.second);
    }
    objects_.push_back(o);
    return static_cast<Ref>(objects_.size() - 1);
}

namespace {

// Collects output in pieces of about a megabyte and hands each to the sink.
class ChunkedOutput {
public:
    explicit ChunkedOutput(const BinaryPlistWriter::Sink& sink) : sink_(sink) {
        buffer_.reserve(kChunk + 64);
    }
    std::vector<std::uint8_t>& buffer() { return buffer_; }
    // Called after each object: passes the buffer on once it is full.
    void pieceDone() {
        if (buffer_.size() >= kChunk) {
            flush();
        }
    }
    void flush() {
        if (!buffer_.empty()) {
            sink_(buffer_.data(), buffer_.size());
            buffer_.clear();
        }
    }

private:
    static constexpr std::size_t kChunk = 1u << 20;
    const BinaryPlistWriter::Sink& sink_;
    std::vector<std::uint8_t> buffer_;
};

std::size_t markerSize(std::uint64_t count) {
    return count < 15 ? 1 : 2 + widthFor(count);
}

} // namespace

std::vector<std::uint8_t> BinaryPlistWriter::finish(Ref top) const {
    std::vector<std::uint8_t> out;
    out.reserve(scalars_.size() + refs_.size() * widthFor(objects_.size()) + objects_.size() * 8 +
                64);
    finish(top, [&out](const std::uint8_t* bytes, std::size_t size) {
        out.insert(out.end(), bytes, bytes + size);
    });
    return out;
}

void BinaryPlistWriter::finish(Ref top, const Sink& sink) const {
    const std::size_t refWidth = widthFor(objects_.size());
    const auto containerCount = [](const Object& o) -> std::size_t {
        return o.containerMarker == 0xD0 ? o.length / 2 : o.length;
    };
    ChunkedOutput output(sink);
    std::vector<std::uint8_t>& out = output.buffer();
    const std::uint8_t header[] = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    out.insert(out.end(), std::begin(header), std::end(header));
    std::uint64_t written = sizeof header;
    for (const Object& o : objects_) {
        const std::size_t before = out.size();
        if (o.containerMarker == 0) {
            out.insert(out.end(), scalars_.begin() + static_cast<std::ptrdiff_t>(o.offset),
                       scalars_.begin() + static_cast<std::ptrdiff_t>(o.offset + o.length));
        } else {
            appendMarker(out, o.containerMarker, containerCount(o));
            for (std::size_t i = 0; i < o.length; ++i) {
                appendBigEndian(out, refs_[o.offset + i], refWidth);
            }
        }
        written += out.size() - before;
        output.pieceDone();
    }
    // The offset table, from the objects' sizes again rather than from a table of them all.
    const std::uint64_t tableOffset = written;
    const std::size_t offsetWidth = widthFor(tableOffset);
    std::uint64_t offset = sizeof header;
    for (const Object& o : objects_) {
        appendBigEndian(out, offset, offsetWidth);
        offset += o.containerMarker == 0
                      ? o.length
                      : markerSize(containerCount(o)) + std::uint64_t{o.length} * refWidth;
        output.pieceDone();
    }
    for (int i = 0; i < 6; ++i) {
        out.push_back(0);
    }
    out.push_back(static_cast<std::uint8_t>(offsetWidth));
    out.push_back(static_cast<std::uint8_t>(refWidth));
    appendBigEndian(out, objects_.size(), 8);
    appendBigEndian(out, top, 8);
    appendBigEndian(out, tableOffset, 8);
    output.flush();
}

} // namespace tw::library
