// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw::integration {

enum class AdobeTarget { photoshop, illustrator };

// Who sends the script: the two senders indent the script's lines 2 to 4 differently.
enum class ScriptSender { application, picker };

// The script that hands the color to the target application: for Photoshop the foreground
// color (tag 1) or the background color (any other tag), for Illustrator the current
// document's default fill color (tag 1) or stroke color (any other tag).
std::string adobeScript(AdobeTarget target, std::string_view applicationName, long long senderTag,
                        const ColorValue& color, ScriptSender sender);

// The application names the pop-up menus beside the buttons offer, newest first.
const std::vector<std::string>& adobeApplicationNames(AdobeTarget target);

// The menu's choice as remembered under the settings key, or the newest name when the stored
// one is absent or no longer offered.
std::string chosenAdobeApplication(AdobeTarget target, const std::string* stored);

// Settings keys under which the menus remember their choice.
inline constexpr const char* kPhotoshopApplicationKey = "photoshopApplication";
inline constexpr const char* kIllustratorApplicationKey = "illustratorApplication";

inline constexpr const char* adobeApplicationKey(AdobeTarget target) {
    return target == AdobeTarget::photoshop ? kPhotoshopApplicationKey : kIllustratorApplicationKey;
}

} // namespace tw::integration
