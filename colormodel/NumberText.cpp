// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberText.h"

#include <cmath>
#include <cstdio>

namespace tw {
inline namespace colormodel {
namespace NumberText {

char* writeUnsigned(char* out, std::uint64_t value, int minDigits) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int pad = minDigits - n; pad > 0; --pad) {
        *out++ = '0';
    }
    while (n > 0) {
        *out++ = digits[--n];
    }
    return out;
}

char* writeInt(char* out, std::int64_t value) {
    if (value < 0) {
        *out++ = '-';
        // Negating in unsigned arithmetic also covers the most negative value.
        return writeUnsigned(out, 0 - static_cast<std::uint64_t>(value));
    }
    return writeUnsigned(out, static_cast<std::uint64_t>(value));
}

char* writeHex(char* out, std::uint64_t value, int minDigits, bool upper) {
    const char* const alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[16];
    int n = 0;
    do {
        digits[n++] = alphabet[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int pad = minDigits - n; pad > 0; --pad) {
        *out++ = '0';
    }
    while (n > 0) {
        *out++ = digits[--n];
    }
    return out;
}

char* writeWhole(char* out, double value) {
    // Below 2^64 the rounded value is exact as an unsigned integer; nearbyint rounds as printf
    // does (to nearest, halves to even, in the current rounding mode). Larger and non-finite
    // values are left to printf.
    const double magnitude = std::fabs(value);
    if (!(magnitude < 18446744073709551616.0)) {
        char buffer[kMaxWholeLength];
        const int n = std::snprintf(buffer, sizeof buffer, "%.0f", value);
        for (int i = 0; i < n && i < static_cast<int>(sizeof buffer) - 1; ++i) {
            *out++ = buffer[i];
        }
        return out;
    }
    if (std::signbit(value)) {
        *out++ = '-';
    }
    return writeUnsigned(out, static_cast<std::uint64_t>(std::fabs(std::nearbyint(value))));
}

} // namespace NumberText
} // namespace colormodel
} // namespace tw
