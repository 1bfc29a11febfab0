// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PreviewSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

inline constexpr std::string_view kWebTemplateKey = "webTemplate";
inline constexpr std::string_view kStripesTemplateKey = "stripesTemplate";
inline constexpr std::string_view kSquaresTemplateKey = "squaresTemplate";
inline constexpr std::string_view kCurrentPreviewTagKey = "currentPreviewTag";

// The settings key of the template a preview tag shows: 1 web, 3 squares, anything else
// (2, and 0 when no preview was chosen yet) stripes.
std::string_view templateKeyForTag(long long tag);

// Reads a shipped resource by name; none when it cannot be read.
using ResourceReader = std::function<std::optional<std::string>(std::string_view name)>;

// The reader of the resources compiled into the program.
ResourceReader shippedResources();

// Stores the three default templates ("Web", "Stripes", "Squares") under their keys, replacing
// what was stored. A template that cannot be read removes its key. Runs on the first start and
// when the user restores the defaults.
void loadTemplates(PreviewSettings& settings, const ResourceReader& readResource);

} // namespace tw
