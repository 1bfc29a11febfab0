// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewSettings.h"

namespace tw {
inline namespace preview {

// Copies the text when the value is a string. A list value reads as absent, just as a missing key
// does.
std::optional<std::string> stringForKey(const PreviewSettings& settings, std::string_view key) {
    const auto value = settings.objectForKey(key);
    if (!value) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&*value)) {
        return *text;
    }
    return std::nullopt;
}

// objectForKey returns its own copy, so the list can be moved out of it without touching the
// store.
std::optional<SettingsList> listForKey(const PreviewSettings& settings, std::string_view key) {
    auto value = settings.objectForKey(key);
    if (!value) {
        return std::nullopt;
    }
    if (auto* list = std::get_if<SettingsList>(&*value)) {
        return std::move(*list);
    }
    return std::nullopt;
}

// An empty list, or one holding only numbers, gives an empty vector rather than absent.
std::optional<std::vector<std::string>> stringListForKey(const PreviewSettings& settings,
                                                         std::string_view key) {
    const auto list = listForKey(settings, key);
    if (!list) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    for (const auto& element : *list) {
        if (const auto* text = std::get_if<std::string>(&element)) {
            texts.push_back(*text);
        }
    }
    return texts;
}

// User values are looked up first, then defaults. The std::less<> comparator lets a string_view
// key be found without building a std::string.
std::optional<SettingsValue> MemoryPreviewSettings::objectForKey(std::string_view key) const {
    if (const auto it = values_.find(key); it != values_.end()) {
        return it->second;
    }
    if (const auto it = defaults_.find(key); it != defaults_.end()) {
        return it->second;
    }
    return std::nullopt;
}

// Replaces any earlier user value for the key and leaves the defaults untouched.
void MemoryPreviewSettings::setObjectForKey(std::string_view key, SettingsValue value) {
    values_.insert_or_assign(std::string(key), std::move(value));
}

// Removes only the user value, so a registered default for the key shows through again afterwards.
// A missing key is a no-op.
void MemoryPreviewSettings::removeObjectForKey(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
}

// Merges key by key: keys absent from this call keep their earlier defaults.
void MemoryPreviewSettings::registerDefaults(const std::map<std::string, SettingsValue>& defaults) {
    for (const auto& [key, value] : defaults) {
        defaults_.insert_or_assign(key, value);
    }
}

} // namespace preview
} // namespace tw
