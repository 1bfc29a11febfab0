// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImportedPalette.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tw {
inline namespace exchange {

// Reads big-endian fields from a byte string; reading past the end throws PaletteFileError.
class BigEndianReader {
public:
    // truncation: what the error says when a field runs past the end; by default that the
    // file is truncated.
    explicit BigEndianReader(std::string_view bytes, std::string truncation = {})
        : bytes_(bytes), truncation_(std::move(truncation)) {}

    std::size_t offset() const { return at_; }
    // Never underflows: need and skipTo keep at_ within bytes_.size().
    std::size_t remaining() const { return bytes_.size() - at_; }
    bool atEnd() const { return at_ == bytes_.size(); }

    std::uint16_t u16() {
        need(2);
        // byte(0) is the high byte; need(2) above makes both reads in range.
        const auto value = static_cast<std::uint16_t>((byte(0) << 8) | byte(1));
        at_ += 2;
        return value;
    }
    std::uint32_t u32() {
        // The high half is read in its own statement, so the two u16() calls run in order; in one
        // expression their order would be unspecified.
        const std::uint32_t high = u16();
        return (high << 16) | u16();
    }
    // The 32 bits are reinterpreted as an IEEE float, not converted.
    float f32() { return std::bit_cast<float>(u32()); }
    // The field is a view into the same bytes the reader views, valid only while the caller's data
    // lives.
    std::string_view take(std::size_t count) {
        need(count);
        const auto field = bytes_.substr(at_, count);
        at_ += count;
        return field;
    }
    // skipTo can move backward as well as forward; an offset equal to the size is allowed and
    // leaves the reader at its end.
    void skipTo(std::size_t offset) {
        if (offset > bytes_.size()) {
            fail();
        }
        at_ = offset;
    }
    // count UTF-16BE code units.
    std::u16string utf16(std::size_t count) {
        // The whole field is checked before any unit is read, so a short field throws without
        // partial reads.
        need(count * 2);
        std::u16string text(count, u'\0');
        for (auto& unit : text) {
            unit = static_cast<char16_t>(u16());
        }
        return text;
    }

private:
    // Unchecked; every caller calls need first.
    unsigned byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[at_ + i]); }
    void need(std::size_t count) const {
        if (count > remaining()) {
            fail();
        }
    }
    [[noreturn]] void fail() const {
        // With no custom message, the error gives the total size, for example "after 10 bytes".
        throw PaletteFileError(truncation_.empty()
                                   ? "the file is truncated (it ends in the middle of a field, "
                                     "after " +
                                         std::to_string(bytes_.size()) + " bytes)"
                                   : truncation_);
    }

    // A view: the reader does not own the bytes, so they must outlive it.
    std::string_view bytes_;
    std::string truncation_;
    std::size_t at_ = 0;
};

} // namespace exchange
} // namespace tw
