// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tw::library {

// The encodings of binary property-list ("bplist00") objects that hold no references, as they
// stand in the list, each written over encoded: texts (ASCII, else UTF-16), data, integers,
// reals, booleans and references to archive objects (uids).
void encodePlistText(std::string_view utf8, std::vector<std::uint8_t>& encoded);
void encodePlistData(const std::uint8_t* bytes, std::size_t size,
                     std::vector<std::uint8_t>& encoded);
void encodePlistInteger(std::int64_t value, std::vector<std::uint8_t>& encoded);
void encodePlistReal(double value, std::vector<std::uint8_t>& encoded);
void encodePlistBoolean(bool value, std::vector<std::uint8_t>& encoded);
void encodePlistUid(std::uint32_t value, std::vector<std::uint8_t>& encoded);

// An object's marker: its type and its count, the count in an integer object of its own from
// 15 on.
void appendPlistMarker(std::vector<std::uint8_t>& out, std::uint8_t type, std::uint64_t count);

// The hash by which an equal scalar is found, of its encoding.
std::uint32_t plistScalarHash(std::string_view encoded);
// The same of a text's or data's encoding, without keeping the encoding: it may be taken
// ahead, on another thread, and handed to the writer with the value.
std::uint32_t plistTextHash(std::string_view utf8);
std::uint32_t plistDataHash(const std::uint8_t* bytes, std::size_t size);

} // namespace tw::library
