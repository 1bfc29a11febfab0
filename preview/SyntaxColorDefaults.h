// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PreviewSettings.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tw {
inline namespace preview {

// The keyed property list of default colorizer settings ("SyntaxColoring:Color:..." color lists
// and "SyntaxColoring:..." word lists) as settings values; none when it is not a keyed list.
std::optional<std::map<std::string, SettingsValue>>
parseSyntaxColorDefaults(std::string_view propertyList);

// Registers the shipped "SyntaxColorDefaults" as fallbacks in the settings. Harmless to repeat.
void registerSyntaxColorDefaults(PreviewSettings& settings);

} // namespace preview
} // namespace tw
