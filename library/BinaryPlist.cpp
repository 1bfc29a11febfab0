// SPDX-License-Identifier: GPL-3.0-or-later
#include "BinaryPlist.h"

#include "HugePageBuffer.h"
#include "KeyedArchiveError.h"
#include "colormodel/Utf.h"

#include <algorithm>
#include <bit>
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

constexpr BinaryPlistWriter::Ref kNoRef = UINT32_MAX;
constexpr std::size_t kPiece = 1u << 20;
// Larger scalars are written without looking for an equal one: keeping them would cost as much
// memory as they take in the file.
constexpr std::size_t kLargestKeptScalar = 64u << 10;

} // namespace

// The encoded bytes of the scalars that may be met again, each with its object and its note:
// 4-byte units in blocks that never move, addressed by unit.
class BinaryPlistWriter::KeptScalars {
public:
    // Blocks start small, for the many small archives, and double up to this many units. A
    // position is the block's number times this, plus the unit in the block.
    static constexpr std::size_t kBlockUnits = 1u << 20;
    static constexpr std::size_t kFirstBlockUnits = 1u << 12;

    std::uint64_t add(Ref ref, std::string_view bytes) {
        const std::size_t units = 4 + (bytes.size() + 3) / 4;
        if (blocks_.empty() || used_ + units > capacity_) {
            capacity_ =
                std::min(kBlockUnits, kFirstBlockUnits << std::min<std::size_t>(blocks_.size(), 8));
            capacity_ = std::max(capacity_, units);
            blocks_.emplace_back(capacity_ * sizeof(std::uint32_t));
            used_ = 0;
        }
        std::uint32_t* at = unitsOf(blocks_.back()) + used_;
        at[0] = ref;
        at[1] = static_cast<std::uint32_t>(bytes.size());
        at[2] = 0; // the note's two words
        at[3] = 0;
        std::memcpy(at + 4, bytes.data(), bytes.size());
        const std::uint64_t position = (blocks_.size() - 1) * kBlockUnits + used_;
        used_ += units;
        return position;
    }
    Ref refAt(std::uint64_t position) const { return unitAt(position)[0]; }
    std::uint32_t* noteAt(std::uint64_t position) {
        return const_cast<std::uint32_t*>(unitAt(position)) + 2;
    }
    std::string_view bytesAt(std::uint64_t position) const {
        const std::uint32_t* at = unitAt(position);
        return {reinterpret_cast<const char*>(at + 4), at[1]};
    }

private:
    static std::uint32_t* unitsOf(const HugePageBuffer& block) {
        return static_cast<std::uint32_t*>(block.data());
    }
    const std::uint32_t* unitAt(std::uint64_t position) const {
        return unitsOf(blocks_[static_cast<std::size_t>(position / kBlockUnits)]) +
               position % kBlockUnits;
    }
    std::vector<HugePageBuffer> blocks_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

BinaryPlistWriter::BinaryPlistWriter(Sink sink, std::uint64_t maxObjects)
    : sink_(std::move(sink)), refWidth_(widthFor(maxObjects)), maxObjects_(maxObjects),
      kept_(std::make_unique<KeptScalars>()) {
    smallIntegers_.fill({kNoRef, nullptr});
    out_.reserve(kPiece + 64);
    const std::uint8_t header[] = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    out_.insert(out_.end(), std::begin(header), std::end(header));
}

BinaryPlistWriter::~BinaryPlistWriter() = default;

BinaryPlistWriter::Ref BinaryPlistWriter::newObject() {
    if (objectCount_ >= maxObjects_ || objectCount_ >= kNoRef) {
        throw KeyedArchiveError("the records hold too many objects to be written");
    }
    const std::uint64_t offset = flushed_ + out_.size();
    const auto ref = static_cast<Ref>(objectCount_++);
    if (!offsets_.empty() && static_cast<std::uint32_t>(offset) < offsets_.back()) {
        gibibyteStarts_.push_back(ref); // offsets only grow: the low bits wrapped
    }
    offsets_.push_back(static_cast<std::uint32_t>(offset));
    return ref;
}

void BinaryPlistWriter::pieceDone() {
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
        case 4: {
            std::uint32_t bigEndian = ref;
            if constexpr (std::endian::native == std::endian::little) {
                bigEndian = __builtin_bswap32(ref);
            }
            std::memcpy(at, &bigEndian, 4);
            at += 4;
            break;
        }
        default:
            for (std::size_t b = refWidth_; b-- > 0;) {
                *at++ = static_cast<std::uint8_t>(b < 4 ? ref >> (8 * b) : 0);
            }
            break;
        }
    }
}

BinaryPlistWriter::ScalarSlot* BinaryPlistWriter::slots() const {
    return static_cast<ScalarSlot*>(scalarTable_.data());
}

void BinaryPlistWriter::reserveScalars(std::size_t count) {
    std::size_t slots = slotCount_ == 0 ? 1024 : slotCount_;
    while ((scalarTableUsed_ + count) * 10 > slots * 7) {
        slots *= 2;
    }
    if (slots != slotCount_) {
        growScalarTable(slots);
    }
}

void BinaryPlistWriter::growScalarTable(std::size_t count) {
    HugePageBuffer table(count * sizeof(ScalarSlot));
    auto* grown = static_cast<ScalarSlot*>(table.data());
    const std::size_t mask = count - 1;
    for (std::size_t i = 0; i < slotCount_; ++i) {
        const ScalarSlot& entry = slots()[i];
        if (entry.position != 0) {
            std::size_t slot = entry.hash & mask;
            while (grown[slot].position != 0) {
                slot = (slot + 1) & mask;
            }
            grown[slot] = entry;
        }
    }
    scalarTable_ = std::move(table);
    slotCount_ = count;
}

BinaryPlistWriter::NotedRef BinaryPlistWriter::addScalar() {
    return addScalar(static_cast<std::uint32_t>(hashOf(viewOf(scratch_))));
}

BinaryPlistWriter::NotedRef BinaryPlistWriter::addScalar(std::uint32_t hash) {
    const std::string_view encoded = viewOf(scratch_);
    if (encoded.size() > kLargestKeptScalar) {
        return {addUniqueScalar(), nullptr};
    }
    if ((scalarTableUsed_ + 1) * 10 > slotCount_ * 7) {
        growScalarTable(slotCount_ == 0 ? 1024 : slotCount_ * 2);
    }
    ScalarSlot* table = slots();
    const std::size_t mask = slotCount_ - 1;
    std::size_t slot = hash & mask;
    // The stored hash spares most comparisons with the bytes of other scalars.
    while (table[slot].position != 0) {
        if (table[slot].hash == hash && kept_->bytesAt(table[slot].position - 1) == encoded) {
            return {kept_->refAt(table[slot].position - 1),
                    kept_->noteAt(table[slot].position - 1)};
        }
        slot = (slot + 1) & mask;
    }
    const Ref ref = addUniqueScalar();
    const std::uint64_t position = kept_->add(ref, encoded);
    if (position >= UINT32_MAX - 1) {
        return {ref, nullptr}; // the table addresses 16 GiB of scalars; later ones are not shared
    }
    table[slot] = {static_cast<std::uint32_t>(position + 1), hash};
    ++scalarTableUsed_;
    return {ref, kept_->noteAt(position)};
}

BinaryPlistWriter::Ref BinaryPlistWriter::addUniqueScalar() {
    const Ref ref = newObject();
    out_.insert(out_.end(), scratch_.begin(), scratch_.end());
    pieceDone();
    return ref;
}

void BinaryPlistWriter::encodeText(std::string_view utf8, std::vector<std::uint8_t>& encoded) {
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

void BinaryPlistWriter::prefetchText(std::string_view utf8) {
    if (slotCount_ > 0 && utf8.size() <= 64) { // longer ones: not worth encoding twice
        prefetch(textHash(utf8));
    }
}

void BinaryPlistWriter::encodeData(const std::uint8_t* bytes, std::size_t size,
                                   std::vector<std::uint8_t>& encoded) {
    encoded.clear();
    appendMarker(encoded, 0x40, size);
    encoded.insert(encoded.end(), bytes, bytes + size);
}

std::uint32_t BinaryPlistWriter::textHash(std::string_view utf8) {
    // Short ASCII texts, the most common, are encoded on the stack.
    constexpr std::size_t kShort = 64;
    const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && utf8.size() <= kShort) {
        std::uint8_t encoded[kShort + 3];
        std::size_t length = 0;
        if (utf8.size() < 15) {
            encoded[length++] = static_cast<std::uint8_t>(0x50 | utf8.size());
        } else {
            encoded[length++] = 0x5F;
            encoded[length++] = 0x10;
            encoded[length++] = static_cast<std::uint8_t>(utf8.size());
        }
        std::memcpy(encoded + length, utf8.data(), utf8.size());
        length += utf8.size();
        return static_cast<std::uint32_t>(hashOf({reinterpret_cast<const char*>(encoded), length}));
    }
    thread_local std::vector<std::uint8_t> encoded;
    encodeText(utf8, encoded);
    return static_cast<std::uint32_t>(hashOf(viewOf(encoded)));
}

std::uint32_t BinaryPlistWriter::dataHash(const std::uint8_t* bytes, std::size_t size) {
    thread_local std::vector<std::uint8_t> encoded;
    encodeData(bytes, size, encoded);
    return static_cast<std::uint32_t>(hashOf(viewOf(encoded)));
}

void BinaryPlistWriter::prefetch(std::uint32_t hash) {
    if (slotCount_ > 0) {
        __builtin_prefetch(slots() + (hash & (slotCount_ - 1)));
    }
}

BinaryPlistWriter::Ref BinaryPlistWriter::text(std::string_view utf8) {
    return notedText(utf8).ref;
}

BinaryPlistWriter::NotedRef BinaryPlistWriter::notedText(std::string_view utf8) {
    encodeText(utf8, scratch_);
    return addScalar();
}

BinaryPlistWriter::NotedRef BinaryPlistWriter::notedText(std::string_view utf8,
                                                         std::uint32_t hash) {
    encodeText(utf8, scratch_);
    return addScalar(hash);
}

BinaryPlistWriter::Ref BinaryPlistWriter::uniqueText(std::string_view utf8) {
    encodeText(utf8, scratch_);
    return addUniqueScalar();
}

BinaryPlistWriter::Ref BinaryPlistWriter::integer(std::int64_t value) {
    return notedInteger(value).ref;
}

BinaryPlistWriter::NotedRef BinaryPlistWriter::notedInteger(std::int64_t value) {
    // Small numbers (kinds, flags, tags) come with nearly every record.
    const bool small = value >= 0 && value < static_cast<std::int64_t>(smallIntegers_.size());
    if (small && smallIntegers_[static_cast<std::size_t>(value)].ref != kNoRef) {
        return smallIntegers_[static_cast<std::size_t>(value)];
    }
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
    const NotedRef noted = addScalar();
    if (small) {
        smallIntegers_[static_cast<std::size_t>(value)] = noted;
    }
    return noted;
}

BinaryPlistWriter::Ref BinaryPlistWriter::real(double value) {
    return notedReal(value).ref;
}

BinaryPlistWriter::NotedRef BinaryPlistWriter::notedReal(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::vector<std::uint8_t>& encoded = scratch_;
    encoded.assign(1, 0x23);
    appendBigEndian(encoded, bits, 8);
    return addScalar();
}

BinaryPlistWriter::Ref BinaryPlistWriter::boolean(bool value) {
    return notedBoolean(value).ref;
}

BinaryPlistWriter::NotedRef BinaryPlistWriter::notedBoolean(bool value) {
    NotedRef& known = booleans_[value ? 1 : 0];
    if (known.ref == kNoRef) {
        scratch_.assign(1, static_cast<std::uint8_t>(value ? 0x09 : 0x08));
        known = addScalar();
    }
    return known;
}

BinaryPlistWriter::Ref BinaryPlistWriter::data(const std::uint8_t* bytes, std::size_t size) {
    return notedData(bytes, size).ref;
}

BinaryPlistWriter::NotedRef BinaryPlistWriter::notedData(const std::uint8_t* bytes,
                                                         std::size_t size) {
    encodeData(bytes, size, scratch_);
    return addScalar();
}

BinaryPlistWriter::Ref BinaryPlistWriter::data(const std::uint8_t* bytes, std::size_t size,
                                               std::uint32_t hash) {
    encodeData(bytes, size, scratch_);
    return addScalar(hash).ref;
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
    const Ref ref = addUniqueScalar();
    if (value < (std::uint64_t{1} << 32)) {
        if (value >= uids_.size()) {
            uids_.resize(static_cast<std::size_t>(value) + uids_.size() / 2 + 16, kNoRef);
        }
        uids_[value] = ref;
    }
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::array(const std::vector<Ref>& elements) {
    const Ref ref = newObject();
    appendMarker(out_, 0xA0, elements.size());
    appendRefs(elements.size(), [&elements](std::size_t i) { return elements[i]; });
    pieceDone();
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::arrayInPieces(const std::deque<Ref>& elements) {
    const Ref ref = newObject();
    appendMarker(out_, 0xA0, elements.size());
    for (const Ref element : elements) {
        appendRefs(1, [element](std::size_t) { return element; });
        pieceDone();
    }
    return ref;
}

BinaryPlistWriter::Ref
BinaryPlistWriter::dictionary(const std::vector<std::pair<Ref, Ref>>& entries) {
    const Ref ref = newObject();
    appendMarker(out_, 0xD0, entries.size());
    appendRefs(entries.size(), [&entries](std::size_t i) { return entries[i].first; });
    appendRefs(entries.size(), [&entries](std::size_t i) { return entries[i].second; });
    pieceDone();
    return ref;
}

void BinaryPlistWriter::finish(Ref top) {
    const std::uint64_t tableOffset = flushed_ + out_.size();
    const std::size_t offsetWidth = widthFor(tableOffset);
    std::uint64_t high = 0;
    std::size_t nextStart = 0;
    Ref ref = 0;
    auto low = offsets_.begin();
    // A piece of offsets at a time, each written in place.
    while (low != offsets_.end()) {
        const auto count = static_cast<std::size_t>(
            std::min<std::ptrdiff_t>(offsets_.end() - low, kPiece / offsetWidth));
        const std::size_t start = out_.size();
        out_.resize(start + count * offsetWidth);
        std::uint8_t* at = out_.data() + start;
        for (std::size_t i = 0; i < count; ++i, ++low, ++ref) {
            if (nextStart < gibibyteStarts_.size() && gibibyteStarts_[nextStart] == ref) {
                high += std::uint64_t{1} << 32;
                ++nextStart;
            }
            std::uint64_t offset = high | *low;
            at += offsetWidth;
            for (std::size_t b = 0; b < offsetWidth; ++b) {
                *(at - 1 - b) = static_cast<std::uint8_t>(offset);
                offset >>= 8;
            }
        }
        pieceDone();
    }
    for (int i = 0; i < 6; ++i) {
        out_.push_back(0);
    }
    out_.push_back(static_cast<std::uint8_t>(offsetWidth));
    out_.push_back(static_cast<std::uint8_t>(refWidth_));
    appendBigEndian(out_, objectCount_, 8);
    appendBigEndian(out_, top, 8);
    appendBigEndian(out_, tableOffset, 8);
    sink_(out_.data(), out_.size());
    flushed_ += out_.size();
    out_.clear();
}

} // namespace tw::library
