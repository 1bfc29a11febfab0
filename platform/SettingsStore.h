// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::platform {

// The per-user settings. Keys are literal texts; a key never written reads as false, 0 or
// absent.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool boolValue(std::string_view key) const = 0;
    virtual std::int64_t integerValue(std::string_view key) const = 0;
    virtual std::optional<std::string> textValue(std::string_view key) const = 0;

    virtual void setBool(std::string_view key, bool value) = 0;
    virtual void setInteger(std::string_view key, std::int64_t value) = 0;
    virtual void setText(std::string_view key, std::string_view value) = 0;
    virtual void remove(std::string_view key) = 0;

    // Writes pending changes to disk now.
    virtual void synchronize() = 0;
};

} // namespace tw::platform
