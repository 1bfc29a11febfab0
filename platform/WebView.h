// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tw::platform {

// The preview window's web view.
class WebView {
public:
    virtual ~WebView() = default;
    // Shows the HTML text, without a base address.
    virtual void loadHTML(std::string_view html) = 0;
};

} // namespace tw::platform
