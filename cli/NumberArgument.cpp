// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberArgument.h"

#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tw::cli {

// std::from_chars reads no leading whitespace or '+', so " 1" and "+1" are refused like any other
// text that is no number.
double parseNumberArgument(std::string_view text, std::string_view what) {
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // ptr != end refuses trailing text ("0.5x"), and an out-of-range text ("1e400") sets ec.
    // isfinite refuses "inf" and "nan", which from_chars accepts.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        throw UsageError(std::string(what) + " must be a number, not '" + std::string(text) + "'");
    }
    return value;
}

} // namespace tw::cli
