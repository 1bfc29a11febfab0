// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw::platform {

// The general clipboard. Copying clears it and puts the text there as plain text only.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void copyPlainText(std::string_view text) = 0;
    // The clipboard's plain text; none when it holds no text.
    virtual std::optional<std::string> plainText() const { return std::nullopt; }
};

} // namespace tw::platform
