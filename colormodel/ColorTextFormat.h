// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// A color as a program prints it for its caller: "hex" (the default; "#FF8000"), a notation's
// name as the code-string choice lists it, or a code-string number. None for a format that is
// none of these.
std::optional<std::string> colorTextInFormat(const ColorValue& color, std::string_view format);

// What a usage message says the format may be.
inline constexpr std::string_view kColorTextFormats =
    "hex, a code-string number as in 'info', or a notation name";

} // namespace tw
