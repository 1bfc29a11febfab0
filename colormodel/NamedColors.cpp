#include "NamedColors.h"

#include "DiagnosticLog.h"
#include "NamedColorData.h"
#include "SearchFolding.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <mutex>

namespace tw {

const std::string* NamedColorDictionary::valueForName(std::string_view colorName) const {
    const auto it = indexByName_.find(std::string(colorName));
    return it == indexByName_.end() ? nullptr : &entries_[it->second].value;
}

// The dictionaries with every value parsed once, laid out flat for the nearest-name search.
class NamedColorTables {
public:
    static const NamedColorTables& shared() {
        static const NamedColorTables tables;
        return tables;
    }

    std::vector<NamedColorDictionary> dictionaries;

    // Parsed entries of all dictionaries, in visiting order (dictionaries, then entries).
    std::vector<double> red, green, blue;
    struct Reference {
        std::uint32_t dictionary;
        std::uint32_t entry;
    };
    std::vector<Reference> references;
    // The flat range of each dictionary.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;

    const NamedColorDictionary* find(std::string_view name) const {
        for (const auto& d : dictionaries) {
            if (d.name() == name) {
                return &d;
            }
        }
        return nullptr;
    }

    // The first entry in [begin, end) at the smallest single-precision distance.
    std::optional<std::size_t> nearest(const ColorValue& color, std::size_t begin,
                                       std::size_t end) const {
        const double r = color.red(), g = color.green(), b = color.blue();
        float best = FLT_MAX;
        std::size_t bestIndex = end;
        for (std::size_t i = begin; i < end; ++i) {
            const double dr = r - red[i], dg = g - green[i], db = b - blue[i];
            const float distance = std::sqrt(static_cast<float>(dr * dr + dg * dg + db * db));
            if (distance < best) {
                best = distance;
                bestIndex = i;
            }
        }
        if (bestIndex == end) {
            return std::nullopt;
        }
        return bestIndex;
    }

private:
    NamedColorTables() {
        for (std::size_t d = 0; d < named_color_data::kDictionaryCount; ++d) {
            const auto& source = named_color_data::kDictionaries[d];
            NamedColorDictionary dictionary;
            dictionary.name_ = source.name;
            const std::size_t begin = red.size();
            for (std::size_t i = 0; i < source.count; ++i) {
                const auto& row = source.rows[i];
                // A name listed twice keeps its first value.
                if (!dictionary.indexByName_.emplace(row.name, dictionary.entries_.size())
                         .second) {
                    continue;
                }
                dictionary.entries_.push_back({row.name, row.value});
                if (const auto parsed = ColorValue::colorWithHexString(row.value)) {
                    red.push_back(parsed->red());
                    green.push_back(parsed->green());
                    blue.push_back(parsed->blue());
                    references.push_back({static_cast<std::uint32_t>(d),
                                          static_cast<std::uint32_t>(
                                              dictionary.entries_.size() - 1)});
                }
            }
            ranges.emplace_back(begin, red.size());
            dictionaries.push_back(std::move(dictionary));
        }
    }
};

namespace {

struct NameList {
    std::vector<std::string> names;
    std::vector<std::u16string> folded;
};

std::once_flag nameListOnce;
std::atomic<const NameList*> nameList{nullptr};

const NameList& ensureNameList() {
    std::call_once(nameListOnce, [] {
        static NameList list;
        const auto* xkcd = NamedColorTables::shared().find("xkcd");
        if (xkcd) {
            for (const auto& entry : xkcd->entries()) {
                list.names.push_back(entry.name);
            }
        }
        std::sort(list.names.begin(), list.names.end());
        list.names.erase(std::unique(list.names.begin(), list.names.end()), list.names.end());
        for (const auto& name : list.names) {
            list.folded.push_back(foldForSearch(name));
        }
        nameList.store(&list, std::memory_order_release);
    });
    return *nameList.load(std::memory_order_acquire);
}

const std::string& entryName(const NamedColorTables& tables, std::size_t flatIndex) {
    const auto ref = tables.references[flatIndex];
    return tables.dictionaries[ref.dictionary].entries()[ref.entry].name;
}

} // namespace

namespace NamedColors {

std::vector<std::string> availableColorDictionaries() {
    std::vector<std::string> names;
    for (const auto& d : NamedColorTables::shared().dictionaries) {
        names.push_back(d.name());
    }
    return names;
}

const NamedColorDictionary* colorDictionaryNamed(std::optional<std::string_view> dictionaryName) {
    if (!dictionaryName) {
        logDiagnostic("Error: invalid dictionary name");
        return nullptr;
    }
    return NamedColorTables::shared().find(*dictionaryName);
}

std::optional<ColorValue> colorWithNameInDictionary(std::optional<std::string_view> colorName,
                                                    std::optional<std::string_view> dictionaryName) {
    if (!colorName || !dictionaryName) {
        logDiagnostic("Error: invalid color or dictionary name");
        return std::nullopt;
    }
    const auto* dictionary = NamedColorTables::shared().find(*dictionaryName);
    if (!dictionary) {
        logDiagnostic("Error: invalid dictionary name");
        return std::nullopt;
    }
    const std::string* value = dictionary->valueForName(*colorName);
    if (!value) {
        return std::nullopt;
    }
    return ColorValue::colorWithHexString(*value);
}

std::optional<ColorValue> colorWithName(std::optional<std::string_view> colorName) {
    if (!colorName) {
        logDiagnostic("Error: invalid color name");
        return std::nullopt;
    }
    for (const auto& dictionary : NamedColorTables::shared().dictionaries) {
        if (const auto color = colorWithNameInDictionary(colorName, dictionary.name())) {
            return color;
        }
    }
    return std::nullopt;
}

void initializeColorDictionaries() { NamedColorTables::shared(); }

void initializeColorNames() { ensureNameList(); }

const std::vector<std::string>* colorNames() {
    const NameList* list = nameList.load(std::memory_order_acquire);
    return list ? &list->names : nullptr;
}

std::vector<std::string> closeColorNamesMatchingKeys(const std::vector<std::string>& words) {
    const NameList& list = ensureNameList();
    std::vector<std::u16string> foldedWords;
    for (const auto& word : words) {
        foldedWords.push_back(foldForSearch(word));
    }
    std::vector<std::string> result;
    for (std::size_t i = 0; i < list.names.size(); ++i) {
        const bool matchesAll =
            std::all_of(foldedWords.begin(), foldedWords.end(), [&](const std::u16string& w) {
                // An empty word is contained in nothing, as with the platform's text search.
                return !w.empty() && list.folded[i].find(w) != std::u16string::npos;
            });
        if (matchesAll) {
            result.push_back(list.names[i]);
        }
    }
    return result;
}

std::optional<std::string> closestColorNameUsingDictionary(
    const ColorValue& color, std::optional<std::string_view> dictionaryName) {
    if (!dictionaryName) {
        logDiagnostic("Error: Must suply dictionary name to look up color");
        return std::nullopt;
    }
    const auto& tables = NamedColorTables::shared();
    for (std::size_t d = 0; d < tables.dictionaries.size(); ++d) {
        if (tables.dictionaries[d].name() == *dictionaryName) {
            const auto [begin, end] = tables.ranges[d];
            const auto index = tables.nearest(color, begin, end);
            if (!index) {
                return std::nullopt;
            }
            return entryName(tables, *index);
        }
    }
    logDiagnostic("Error: invalid dictionary name");
    return std::nullopt;
}

std::optional<std::string> closestColorName(const ColorValue& color) {
    // Visiting every dictionary in order and keeping a dictionary's best only when strictly
    // nearer comes to the same as one pass over all entries in that order.
    const auto& tables = NamedColorTables::shared();
    const auto index = tables.nearest(color, 0, tables.red.size());
    if (!index) {
        return std::nullopt;
    }
    return entryName(tables, *index);
}

double colorfulness(const ColorValue& color) {
    const double r = color.red(), g = color.green(), b = color.blue();
    const auto absf = [](double v) { return static_cast<double>(std::fabs(static_cast<float>(v))); };
    return (absf(r - g) + absf(g - b) + absf(b - r)) * 0.5;
}

double hueDistanceFrom(const ColorValue& color, const ColorValue& other) {
    return static_cast<double>(
        std::fabs(static_cast<float>(color.hue()) - static_cast<float>(other.hue())));
}

ColorValue closestMensColor(const ColorValue& color) {
    static const ColorValue colorful[] = {
        ColorValue::colorWithCalibratedRed(1, 0, 0, 1),
        ColorValue::colorWithCalibratedRed(0, 1, 0, 1),
        ColorValue::colorWithCalibratedRed(0, 0, 1, 1),
        ColorValue::colorWithCalibratedRed(0, 1, 1, 1),
        ColorValue::colorWithCalibratedRed(1, 1, 0, 1),
        ColorValue::colorWithCalibratedRed(1, 0, 1, 1),
        ColorValue::colorWithCalibratedRed(1, 0.5, 0, 1),
        ColorValue::colorWithCalibratedRed(0.5, 0, 0.5, 1),
        ColorValue::colorWithCalibratedRed(0.6, 0.4, 0.2, 1),
    };
    static const ColorValue grays[] = {
        ColorValue::colorWithCalibratedWhite(0.0, 1),
        ColorValue::colorWithCalibratedWhite(2.0 / 3.0, 1),
        ColorValue::colorWithCalibratedWhite(0.5, 1),
        ColorValue::colorWithCalibratedWhite(1.0 / 3.0, 1),
    };
    const bool gray = colorfulness(color) < static_cast<double>(0.45f);
    double best = FLT_MAX;
    const ColorValue* chosen = gray ? &grays[0] : &colorful[0];
    const auto consider = [&](const ColorValue& candidate) {
        const double d = gray ? color.distanceFrom(candidate) : hueDistanceFrom(color, candidate);
        if (d < best) {
            best = d;
            chosen = &candidate;
        }
    };
    if (gray) {
        for (const auto& c : grays) {
            consider(c);
        }
    } else {
        for (const auto& c : colorful) {
            consider(c);
        }
    }
    return *chosen;
}

} // namespace NamedColors

} // namespace tw
