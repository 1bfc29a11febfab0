#pragma once

#include <string_view>

namespace tw::platform {

// The general clipboard. Copying clears it and puts the text there as plain text only.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void copyPlainText(std::string_view text) = 0;
};

} // namespace tw::platform
