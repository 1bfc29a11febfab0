// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyntaxColorDefaults.h"

#include "PreviewResources.h"
#include "PropertyList.h"
#include "colormodel/DiagnosticLog.h"

namespace tw {
inline namespace preview {

std::optional<std::map<std::string, SettingsValue>>
parseSyntaxColorDefaults(std::string_view propertyList) {
    // Returns none unless the text parses and its root is a dictionary. An empty dictionary gives
    // an empty map, not none.
    const auto root = parsePropertyList(propertyList);
    if (!root || !root->dictionary()) {
        return std::nullopt;
    }
    std::map<std::string, SettingsValue> defaults;
    for (const auto& [key, value] : *root->dictionary()) {
        // String values become text settings. Arrays become lists that keep only their number and
        // string items, in order, so an array of other items still gives an empty list. Values of
        // any other kind are dropped.
        if (const auto* text = value.string()) {
            defaults.emplace(key, *text);
        } else if (const auto* items = value.array()) {
            SettingsList list;
            for (const auto& item : *items) {
                if (const auto* number = item.number()) {
                    list.emplace_back(*number);
                } else if (const auto* itemText = item.string()) {
                    list.emplace_back(*itemText);
                }
            }
            defaults.emplace(key, std::move(list));
        }
    }
    return defaults;
}

void registerSyntaxColorDefaults(PreviewSettings& settings) {
    // The resource is read and parsed only on the first call. A missing or unreadable resource is
    // logged once and leaves an empty map, so later calls register nothing and log nothing.
    static const auto shipped = [] {
        const auto bytes = previewResource("SyntaxColorDefaults.plist");
        auto defaults = bytes ? parseSyntaxColorDefaults(*bytes) : std::nullopt;
        if (!defaults) {
            logDiagnostic("ERROR: the syntax color defaults cannot be read");
        }
        return defaults.value_or(std::map<std::string, SettingsValue>{});
    }();
    settings.registerDefaults(shipped);
}

} // namespace preview
} // namespace tw
