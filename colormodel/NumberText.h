// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace tw {
inline namespace colormodel {
namespace NumberText {

// Writers of the few printf conversions the notations use, without parsing a format each time.
// Each writes at out and returns the end of what it wrote; no terminating zero.

// Room that writeUnsigned, writeInt and writeHex need at most.
inline constexpr std::size_t kMaxIntegerLength = 24;
// Room that writeWhole needs at most: the largest double has 309 digits.
inline constexpr std::size_t kMaxWholeLength = 320;

// "%0Nu" with N = minDigits (1 for plain "%u").
char* writeUnsigned(char* out, std::uint64_t value, int minDigits = 1);
// "%i".
char* writeInt(char* out, std::int64_t value);
// "%0Nx", or "%0NX" when upper.
char* writeHex(char* out, std::uint64_t value, int minDigits, bool upper);
// "%.0f": the value rounded to a whole number, halves to even, with printf's "-" for a negative
// sign (so -0.2 gives "-0"); nan and inf as printf writes them.
char* writeWhole(char* out, double value);

} // namespace NumberText
} // namespace colormodel
} // namespace tw
