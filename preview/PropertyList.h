// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tw {
inline namespace preview {

// A property list read into plain values: text, number, boolean, list or keyed record.
// Dates and data are not needed by the preview and read as absent values.
struct PropertyListValue;
using PropertyListArray = std::vector<PropertyListValue>;
using PropertyListDictionary = std::vector<std::pair<std::string, PropertyListValue>>;

struct PropertyListValue {
    std::variant<std::monostate, std::string, double, bool, PropertyListArray,
                 PropertyListDictionary>
        value;

    const std::string* string() const { return std::get_if<std::string>(&value); }
    const double* number() const { return std::get_if<double>(&value); }
    const PropertyListArray* array() const { return std::get_if<PropertyListArray>(&value); }
    const PropertyListDictionary* dictionary() const {
        return std::get_if<PropertyListDictionary>(&value);
    }
    // The value under key when this is a keyed record holding it.
    const PropertyListValue* find(std::string_view key) const;
};

// Reads an XML or binary property list; none when the bytes are not one.
std::optional<PropertyListValue> parsePropertyList(std::string_view bytes);

} // namespace preview
} // namespace tw
