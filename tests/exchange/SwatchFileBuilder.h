// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace tw::testsupport {

// Big-endian byte strings for swatch-file fixtures, laid out by hand from the published
// formats (independent of the code under test).
class BigEndianBytes {
public:
    // Takes a 32-bit value but writes only its low 16 bits, high byte first; any higher bits are
    // dropped.
    BigEndianBytes& u16(std::uint32_t v) {
        bytes_ += static_cast<char>((v >> 8) & 0xFF);
        bytes_ += static_cast<char>(v & 0xFF);
        return *this;
    }
    // Writes the upper half first, so the four bytes come out most significant first.
    BigEndianBytes& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    // Writes the IEEE bit pattern of the float as a big-endian 32-bit value.
    BigEndianBytes& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
    BigEndianBytes& ascii(const std::string& s) {
        bytes_ += s;
        return *this;
    }
    // Each code unit is written as-is, so unpaired surrogates reach the file unchanged. No
    // terminator is added here.
    BigEndianBytes& utf16(const std::u16string& s) {
        for (char16_t unit : s) {
            u16(unit);
        }
        return *this;
    }
    BigEndianBytes& raw(const std::string& s) { return ascii(s); }
    const std::string& str() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::string bytes_;
};

// An Adobe Swatch Exchange file: blocks appended one by one, the count patched in at the end.
class ASEBuilder {
public:
    // A group-start block holds only a name field.
    ASEBuilder& groupStart(const std::u16string& name) { return block(0xC001, nameField(name)); }
    ASEBuilder& groupEnd() { return block(0xC002, BigEndianBytes()); }
    // The body is a name field, the four-character model, the floats, then a 16-bit type. The
    // number of floats is not checked against the model, which lets tests write blocks that are
    // too short.
    ASEBuilder& color(const std::u16string& name, const std::string& model,
                      const std::vector<float>& values, std::uint16_t type) {
        BigEndianBytes body = nameField(name);
        body.ascii(model);
        for (float v : values) {
            body.f32(v);
        }
        body.u16(type);
        return block(0x0001, body);
    }
    // Each block is a 16-bit type, a 32-bit body length and the body. Every block, including
    // unknown types, adds to count_.
    ASEBuilder& block(std::uint16_t type, const BigEndianBytes& body) {
        blocks_.u16(type).u32(static_cast<std::uint32_t>(body.size())).raw(body.str());
        ++count_;
        return *this;
    }
    // The default 0xFFFFFFFF means "claim the real block count", so that exact value can never be
    // claimed.
    std::string bytes(std::uint32_t claimedCount = 0xFFFFFFFF) const {
        BigEndianBytes file;
        // Header layout: "ASEF", version 1 and 0 as two 16-bit fields, then the block count.
        file.ascii("ASEF").u16(1).u16(0).u32(claimedCount == 0xFFFFFFFF ? count_ : claimedCount);
        return file.str() + blocks_.str();
    }

private:
    // The length counts UTF-16 units plus the terminating zero. For example, u"G" becomes 2, 'G',
    // 0, which is six bytes.
    static BigEndianBytes nameField(const std::u16string& name) {
        BigEndianBytes field;
        field.u16(static_cast<std::uint32_t>(name.size() + 1)).utf16(name).u16(0);
        return field;
    }
    BigEndianBytes blocks_;
    std::uint32_t count_ = 0;
};

} // namespace tw::testsupport
