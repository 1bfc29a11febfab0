// SPDX-License-Identifier: GPL-3.0-or-later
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
inline namespace colormodel {

const std::string* NamedColorDictionary::valueForName(std::string_view colorName) const {
    const auto it = indexByName_.find(std::string(colorName));
    return it == indexByName_.end() ? nullptr : &entries_[it->second].value;
}

// The dictionaries with every value parsed once, laid out flat for the nearest-name search.
// The flat tables are built at first use straight from the built-in rows (each name listed
// once), which is all a nearest-name search needs; the dictionaries with their name look-up
// are built only when a name or a dictionary is asked for.
class NamedColorTables {
public:
    static const NamedColorTables& shared() {
        static const NamedColorTables tables;
        return tables;
    }

    const std::vector<NamedColorDictionary>& dictionaries() const {
        std::call_once(dictionariesOnce_, [this] { buildDictionaries(); });
        return dictionaries_;
    }

    // Parsed entries of all dictionaries, in visiting order (dictionaries, then entries).
    std::vector<double> red, green, blue;
    struct Reference {
        std::uint32_t dictionary;
        std::uint32_t entry; // row of the built-in dictionary, and entry of its dictionary
    };
    std::vector<Reference> references;
    // The flat range of each dictionary.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;

    const NamedColorDictionary* find(std::string_view name) const {
        for (const auto& d : dictionaries()) {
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
            const float distance = distanceKey(r - red[i], g - green[i], b - blue[i]);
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

    // The same over all entries, visiting only the grid cells near the color. Among entries at
    // the smallest distance the one first in visiting order wins, as in the linear search.
    std::optional<std::size_t> nearestOverAll(const ColorValue& color) const {
        const double point[3] = {color.red(), color.green(), color.blue()};
        int home[3];
        for (int axis = 0; axis < 3; ++axis) {
            home[axis] = cellOf(point[axis]);
        }
        float best = FLT_MAX;
        std::size_t bestIndex = red.size();
        for (int ring = 0; ring < kCellsPerAxis; ++ring) {
            visitRing(home, ring, [&](int cell) {
                for (std::uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
                    const float distance = distanceKey(
                        point[0] - cellRed[k], point[1] - cellGreen[k], point[2] - cellBlue[k]);
                    const std::size_t index = cellEntry[k];
                    if (distance < best || (distance == best && index < bestIndex)) {
                        best = distance;
                        bestIndex = index;
                    }
                }
            });
            // Cells outside the rings visited so far lie at least ring cell widths away. The
            // margin covers the single-precision rounding of the distances.
            const double reach = ring * kCellWidth;
            if (bestIndex != red.size() &&
                reach > static_cast<double>(best) * (1.0 + 1e-5) + 1e-7) {
                break;
            }
        }
        if (bestIndex == red.size()) {
            return std::nullopt;
        }
        return bestIndex;
    }

private:
    static constexpr int kCellsPerAxis = 8;
    static constexpr double kCellWidth = 1.0 / kCellsPerAxis;

    static float distanceKey(double dr, double dg, double db) {
        return std::sqrt(static_cast<float>(dr * dr + dg * dg + db * db));
    }

    static int cellOf(double component) {
        const int cell = static_cast<int>(component * kCellsPerAxis);
        return std::clamp(cell, 0, kCellsPerAxis - 1);
    }

    static int cellIndex(int r, int g, int b) {
        return (r * kCellsPerAxis + g) * kCellsPerAxis + b;
    }

    // Calls visit for every cell whose largest per-axis offset from home is exactly ring.
    template <typename Visit>
    static void visitRing(const int (&home)[3], int ring, Visit&& visit) {
        const auto inside = [](int c) { return c >= 0 && c < kCellsPerAxis; };
        for (int dr = -ring; dr <= ring; ++dr) {
            const int r = home[0] + dr;
            if (!inside(r)) {
                continue;
            }
            for (int dg = -ring; dg <= ring; ++dg) {
                const int g = home[1] + dg;
                if (!inside(g)) {
                    continue;
                }
                // Inside the shell only the two faces of the blue axis belong to the ring.
                const bool onShell = std::abs(dr) == ring || std::abs(dg) == ring;
                const int step = onShell ? 1 : 2 * ring;
                for (int db = -ring; db <= ring; db += step) {
                    const int b = home[2] + db;
                    if (inside(b)) {
                        visit(cellIndex(r, g, b));
                    }
                }
            }
        }
    }

    void buildGrid() {
        const std::size_t cells = kCellsPerAxis * kCellsPerAxis * kCellsPerAxis;
        std::vector<std::vector<std::uint32_t>> members(cells);
        for (std::size_t i = 0; i < red.size(); ++i) {
            members[static_cast<std::size_t>(
                        cellIndex(cellOf(red[i]), cellOf(green[i]), cellOf(blue[i])))]
                .push_back(static_cast<std::uint32_t>(i));
        }
        cellStart.assign(cells + 1, 0);
        for (std::size_t c = 0; c < cells; ++c) {
            cellStart[c] = static_cast<std::uint32_t>(cellEntry.size());
            for (std::uint32_t i : members[c]) {
                cellEntry.push_back(i);
                cellRed.push_back(red[i]);
                cellGreen.push_back(green[i]);
                cellBlue.push_back(blue[i]);
            }
        }
        cellStart[cells] = static_cast<std::uint32_t>(cellEntry.size());
    }

    // The parsed entries grouped by grid cell.
    std::vector<std::uint32_t> cellStart;
    std::vector<std::uint32_t> cellEntry;
    std::vector<double> cellRed, cellGreen, cellBlue;

    NamedColorTables() {
        for (std::size_t d = 0; d < named_color_data::kDictionaryCount; ++d) {
            const auto& source = named_color_data::kDictionaries[d];
            const std::size_t begin = red.size();
            for (std::size_t i = 0; i < source.count; ++i) {
                if (const auto parsed = ColorValue::colorWithHexString(source.rows[i].value)) {
                    red.push_back(parsed->red());
                    green.push_back(parsed->green());
                    blue.push_back(parsed->blue());
                    references.push_back(
                        {static_cast<std::uint32_t>(d), static_cast<std::uint32_t>(i)});
                }
            }
            ranges.emplace_back(begin, red.size());
        }
        buildGrid();
    }

    void buildDictionaries() const {
        for (std::size_t d = 0; d < named_color_data::kDictionaryCount; ++d) {
            const auto& source = named_color_data::kDictionaries[d];
            NamedColorDictionary dictionary;
            dictionary.name_ = source.name;
            dictionary.entries_.reserve(source.count);
            for (std::size_t i = 0; i < source.count; ++i) {
                const auto& row = source.rows[i];
                dictionary.indexByName_.emplace(row.name, dictionary.entries_.size());
                dictionary.entries_.push_back({row.name, row.value});
            }
            dictionaries_.push_back(std::move(dictionary));
        }
    }

    mutable std::once_flag dictionariesOnce_;
    mutable std::vector<NamedColorDictionary> dictionaries_;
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

std::string entryName(const NamedColorTables& tables, std::size_t flatIndex) {
    const auto ref = tables.references[flatIndex];
    return named_color_data::kDictionaries[ref.dictionary].rows[ref.entry].name;
}

} // namespace

namespace NamedColors {

std::vector<std::string> availableColorDictionaries() {
    std::vector<std::string> names;
    for (const auto& d : NamedColorTables::shared().dictionaries()) {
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

std::optional<ColorValue>
colorWithNameInDictionary(std::optional<std::string_view> colorName,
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
    for (const auto& dictionary : NamedColorTables::shared().dictionaries()) {
        if (const auto color = colorWithNameInDictionary(colorName, dictionary.name())) {
            return color;
        }
    }
    return std::nullopt;
}

void initializeColorDictionaries() {
    NamedColorTables::shared().dictionaries();
}

void initializeColorNames() {
    ensureNameList();
}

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

std::optional<std::string>
closestColorNameUsingDictionary(const ColorValue& color,
                                std::optional<std::string_view> dictionaryName) {
    if (!dictionaryName) {
        logDiagnostic("Error: Must suply dictionary name to look up color");
        return std::nullopt;
    }
    const auto& tables = NamedColorTables::shared();
    for (std::size_t d = 0; d < named_color_data::kDictionaryCount; ++d) {
        if (named_color_data::kDictionaries[d].name == *dictionaryName) {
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
    // nearer comes to the same as taking, among all entries at the smallest distance, the one
    // first in that order.
    const auto& tables = NamedColorTables::shared();
    const auto index = tables.nearestOverAll(color);
    if (!index) {
        return std::nullopt;
    }
    return entryName(tables, *index);
}

double colorfulness(const ColorValue& color) {
    const double r = color.red(), g = color.green(), b = color.blue();
    const auto absf = [](double v) {
        return static_cast<double>(std::fabs(static_cast<float>(v)));
    };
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

} // namespace colormodel
} // namespace tw
