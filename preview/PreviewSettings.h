// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorList.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tw {
inline namespace preview {

// A settings value the preview and the template editor use: a text, or a list of numbers and
// texts (a color's list form, a word list).
using SettingsList = std::vector<ColorListElement>;
using SettingsValue = std::variant<std::string, SettingsList>;

// The per-user settings store as the preview and the template editor see it. Values set by the
// user win over registered defaults; a key never written and never registered is absent.
class PreviewSettings {
public:
    virtual ~PreviewSettings() = default;

    virtual std::optional<SettingsValue> objectForKey(std::string_view key) const = 0;
    virtual void setObjectForKey(std::string_view key, SettingsValue value) = 0;
    virtual void removeObjectForKey(std::string_view key) = 0;
    // Adds fallbacks for keys the user has not set; earlier registrations of a key are replaced.
    virtual void registerDefaults(const std::map<std::string, SettingsValue>& defaults) = 0;
};

// Typed reads: absent when the key is missing or holds the other kind of value.
std::optional<std::string> stringForKey(const PreviewSettings& settings, std::string_view key);
std::optional<SettingsList> listForKey(const PreviewSettings& settings, std::string_view key);
// The texts of a list value; numbers in it are skipped.
std::optional<std::vector<std::string>> stringListForKey(const PreviewSettings& settings,
                                                         std::string_view key);

// Settings kept in memory: the command-line tool and the tests use it.
class MemoryPreviewSettings final : public PreviewSettings {
public:
    std::optional<SettingsValue> objectForKey(std::string_view key) const override;
    void setObjectForKey(std::string_view key, SettingsValue value) override;
    void removeObjectForKey(std::string_view key) override;
    void registerDefaults(const std::map<std::string, SettingsValue>& defaults) override;

private:
    std::map<std::string, SettingsValue, std::less<>> values_;
    std::map<std::string, SettingsValue, std::less<>> defaults_;
};

} // namespace preview
} // namespace tw
