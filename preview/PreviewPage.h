// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PreviewSettings.h"
#include "colormodel/ColorValue.h"
#include "colormodel/SchemeGenerator.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tw {
inline namespace preview {

// The page shown when the chosen template is missing or empty.
inline constexpr std::string_view kNoValidTemplatePage =
    "<br /><br /><br /><br /><br /><center>No valid template available!</center>";

// What the preview shows for the current color and scheme.
struct PreviewColors {
    ColorValue mainColor;
    // The five scheme colors; none when the scheme kind has no rule.
    std::optional<std::array<ColorValue, 5>> schemeColors;
    SchemeKind schemeKind = kDefaultSchemeKind;
};

// The current color with its scheme under the given kind.
PreviewColors previewColorsOf(const ColorValue& mainColor, SchemeKind kind);

struct PreviewPage {
    std::string html;
    // No usable template: the caller sounds the system beep.
    bool beep = false;
};

// The page of the template chosen by tag, its color placeholders replaced by CSS colors.
PreviewPage previewStringWithTag(long long tag, const PreviewSettings& settings,
                                 const PreviewColors& colors);

// Replaces every occurrence of the six color placeholders in a template (exact, case-sensitive).
std::string fillTemplatePlaceholders(std::string text, const PreviewColors& colors);

} // namespace preview
} // namespace tw
