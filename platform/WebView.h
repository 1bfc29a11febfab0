// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace tw::platform {

// The preview window's web view.
class WebView {
public:
    // Changes pixels (0xAARRGGBB, straight alpha) in place.
    using PixelTransform = std::function<void(std::span<std::uint32_t> pixels)>;

    virtual ~WebView() = default;
    // Shows the HTML text, without a base address.
    virtual void loadHTML(std::string_view html) = 0;
    // Draws what it shows through the transform from now on, for this page and every later
    // one (none: as it is), when it can do that on its own drawing at less cost than a filter
    // in the page; whether it does.
    virtual bool drawThrough(PixelTransform transform) {
        (void)transform;
        return false;
    }
};

} // namespace tw::platform
