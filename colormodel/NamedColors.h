// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw {
inline namespace colormodel {

// One named-color dictionary: names mapped to value strings, in a fixed visiting order.
class NamedColorDictionary {
public:
    struct Entry {
        std::string name;
        std::string value;
    };

    const std::string& name() const { return name_; }
    // Entries in visiting order; each name once.
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t count() const { return entries_.size(); }
    const std::string* valueForName(std::string_view colorName) const;

private:
    friend class NamedColorTables;
    std::string name_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> indexByName_;
};

namespace NamedColors {

// The eight dictionary names, in visiting order.
std::vector<std::string> availableColorDictionaries();
// Missing arguments are passed as nullopt.
const NamedColorDictionary* colorDictionaryNamed(std::optional<std::string_view> dictionaryName);
std::optional<ColorValue> colorWithNameInDictionary(std::optional<std::string_view> colorName,
                                                    std::optional<std::string_view> dictionaryName);
std::optional<ColorValue> colorWithName(std::optional<std::string_view> colorName);

void initializeColorDictionaries();
void initializeColorNames();
// The sorted xkcd names; null before initializeColorNames has run.
const std::vector<std::string>* colorNames();
// Names of the name list containing every word, ignoring case and diacritics. The name list is
// built first when needed.
std::vector<std::string> closeColorNamesMatchingKeys(const std::vector<std::string>& words);

std::optional<std::string>
closestColorNameUsingDictionary(const ColorValue& color,
                                std::optional<std::string_view> dictionaryName);
// The nearest name over all dictionaries, as stored in its dictionary.
std::optional<std::string> closestColorName(const ColorValue& color);
// The same as an index below colorNameCount(), for callers that keep something per name;
// colorNameAt gives the name. An index stands for one entry of one dictionary: the same name in
// two dictionaries has two indexes.
std::optional<std::size_t> closestColorNameIndex(const ColorValue& color);
std::size_t colorNameCount();
std::string_view colorNameAt(std::size_t index);

double colorfulness(const ColorValue& color);
double hueDistanceFrom(const ColorValue& color, const ColorValue& other);
ColorValue closestMensColor(const ColorValue& color);

} // namespace NamedColors

} // namespace colormodel
} // namespace tw
