// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferenceNearestName.h"

#include "colormodel/NamedColors.h"

#include <cfloat>

namespace tw::testing {

// Strict comparisons keep the earlier entry on ties within a dictionary and the earlier dictionary
// on ties between them; with no parseable entry anywhere, the result is nullopt.
std::optional<std::string> referenceClosestColorName(const ColorValue& color) {
    double best = FLT_MAX;
    std::optional<std::string> result;
    for (const auto& dictionaryName : NamedColors::availableColorDictionaries()) {
        const auto* dictionary = NamedColors::colorDictionaryNamed(dictionaryName);
        double bestInDictionary = FLT_MAX;
        std::optional<std::string> nameInDictionary;
        for (const auto& entry : dictionary->entries()) {
            const auto parsed = ColorValue::colorWithHexString(entry.value);
            // Entries whose value does not parse are skipped.
            if (!parsed) {
                continue;
            }
            const double d = color.distanceFrom(*parsed);
            if (d < bestInDictionary) {
                bestInDictionary = d;
                nameInDictionary = entry.name;
            }
        }
        if (!nameInDictionary) {
            continue;
        }
        // Dictionaries are compared by the distance to the color looked up again by name, not by
        // the parsed value found above.
        const auto again =
            NamedColors::colorWithNameInDictionary(*nameInDictionary, dictionaryName);
        const double d = color.distanceFrom(*again);
        if (d < best) {
            best = d;
            result = nameInDictionary;
        }
    }
    return result;
}

} // namespace tw::testing
