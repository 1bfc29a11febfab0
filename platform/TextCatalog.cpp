// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextCatalog.h"

namespace tw::platform {

// Only one digit follows '%', so "%10" reads as argument one followed by "0". A placeholder past
// the argument count, such as "%3" with two arguments, is copied as it stands. The ++i skips the
// digit once it has been replaced.
std::string fillArguments(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < arguments.size()) {
                text += arguments[index];
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

} // namespace tw::platform
