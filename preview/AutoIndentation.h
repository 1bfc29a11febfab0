// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tw {
inline namespace preview {

// After a Return typed at returnLocation (the text already holds the line break there): the
// spaces and tabs that begin the line above, to be typed at the insertion point; empty when
// that line does not begin with whitespace.
std::u16string indentationAfterReturn(std::u16string_view text, std::size_t returnLocation);

// Whether an edit's replacement text is a Return.
bool isReturn(std::u16string_view replacement);

} // namespace preview
} // namespace tw
