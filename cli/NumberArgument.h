// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tw::cli {

// A finite decimal number in a text ("0.5", "10", "1e-2"), or a UsageError naming the option.
double parseNumberArgument(std::string_view text, std::string_view what);

} // namespace tw::cli
