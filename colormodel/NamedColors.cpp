// SPDX-License-Identifier: GPL-3.0-or-later
#include "NamedColors.h"

#include "DiagnosticLog.h"
#include "NamedColorData.h"
#include "SearchFolding.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <memory>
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

    // The same over all entries. Among entries at the smallest distance the one first in
    // visiting order wins, as in the linear search.
    std::optional<std::size_t> nearestOverAll(const ColorValue& color) const {
        const double r = color.red(), g = color.green(), b = color.blue();
        if (!(r >= 0.0 && r <= 1.0 && g >= 0.0 && g <= 1.0 && b >= 0.0 && b <= 1.0)) {
            return nearest(color, 0, red.size());
        }
        const int fine[3] = {fineCellOf(r), fineCellOf(g), fineCellOf(b)};
        const Block& block =
            blockOf(fine[0] / kFinePerCoarse, fine[1] / kFinePerCoarse, fine[2] / kFinePerCoarse);
        const std::size_t cell = cellIndex(fine[0] % kFinePerCoarse, fine[1] % kFinePerCoarse,
                                           fine[2] % kFinePerCoarse, kFinePerCoarse);
        // Only the cell's candidates can be nearest; they are in visiting order, so the first
        // at the smallest distance wins.
        float best = FLT_MAX;
        std::size_t bestIndex = red.size();
        for (std::uint32_t k = block.start[cell]; k < block.start[cell + 1]; ++k) {
            const std::size_t i = block.entries[k];
            const float distance = distanceKey(r - red[i], g - green[i], b - blue[i]);
            if (distance < best) {
                best = distance;
                bestIndex = i;
            }
        }
        if (bestIndex == red.size()) {
            return std::nullopt;
        }
        return bestIndex;
    }

private:
    // The unit cube of RGB is cut into fine cells, and each fine cell lists the entries that
    // can be the nearest to a point of the cell. The lists are made for a block of fine cells
    // at a time, when one of them is first searched: the block's coarse cell first gets its
    // candidates from all entries, then each of its fine cells from those (an entry that cannot
    // be the nearest in the coarse cell cannot be in a part of it). Powers of two, so that the
    // cell bounds are exact.
    static constexpr int kCoarseCells = 8;
    static constexpr int kFineCells = 32;
    static constexpr int kFinePerCoarse = kFineCells / kCoarseCells;

    // The candidate lists of the fine cells of one coarse cell, one after the other.
    struct Block {
        std::vector<std::uint32_t> start; // per fine cell, and the end
        std::vector<std::uint32_t> entries;
    };

    static float distanceKey(double dr, double dg, double db) {
        return std::sqrt(static_cast<float>(dr * dr + dg * dg + db * db));
    }

    static int fineCellOf(double component) {
        const int cell = static_cast<int>(component * kFineCells);
        return std::clamp(cell, 0, kFineCells - 1);
    }

    static std::size_t cellIndex(int r, int g, int b, int cellsPerAxis) {
        return static_cast<std::size_t>((r * cellsPerAxis + g) * cellsPerAxis + b);
    }

    const Block& blockOf(int r, int g, int b) const {
        auto& slot = blocks_[cellIndex(r, g, b, kCoarseCells)];
        if (const Block* made = slot.load(std::memory_order_acquire)) {
            return *made;
        }
        const std::lock_guard lock(blocksMutex_);
        if (const Block* made = slot.load(std::memory_order_relaxed)) {
            return *made;
        }
        std::vector<std::uint32_t> all(red.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = static_cast<std::uint32_t>(i);
        }
        const auto coarse = candidatesIn({r, g, b}, 1.0 / kCoarseCells, all);
        auto block = std::make_unique<Block>();
        for (int fr = 0; fr < kFinePerCoarse; ++fr) {
            for (int fg = 0; fg < kFinePerCoarse; ++fg) {
                for (int fb = 0; fb < kFinePerCoarse; ++fb) {
                    block->start.push_back(static_cast<std::uint32_t>(block->entries.size()));
                    const auto fine = candidatesIn(
                        {r * kFinePerCoarse + fr, g * kFinePerCoarse + fg, b * kFinePerCoarse + fb},
                        1.0 / kFineCells, coarse);
                    block->entries.insert(block->entries.end(), fine.begin(), fine.end());
                }
            }
        }
        block->start.push_back(static_cast<std::uint32_t>(block->entries.size()));
        madeBlocks_.push_back(std::move(block));
        slot.store(madeBlocks_.back().get(), std::memory_order_release);
        return *madeBlocks_.back();
    }

    // The smallest over the entries of the farthest distance from an entry to a point of the
    // cell bounds the distance from any point of the cell to its nearest entry. An entry whose
    // nearest distance to the cell is beyond that bound is never the nearest there; every
    // other entry is a candidate. The margin covers the single-precision rounding of the
    // distances that the search compares.
    std::vector<std::uint32_t> candidatesIn(const std::array<int, 3>& cell, double width,
                                            const std::vector<std::uint32_t>& entries) const {
        const double lo[3] = {cell[0] * width, cell[1] * width, cell[2] * width};
        const double hi[3] = {lo[0] + width, lo[1] + width, lo[2] + width};
        const auto across = [](double v, double low, double high) {
            return std::max(v - low, high - v);
        };
        const auto outside = [](double v, double low, double high) {
            return std::max(0.0, std::max(low - v, v - high));
        };
        double bound = DBL_MAX;
        for (const std::uint32_t i : entries) {
            const double dr = across(red[i], lo[0], hi[0]);
            const double dg = across(green[i], lo[1], hi[1]);
            const double db = across(blue[i], lo[2], hi[2]);
            bound = std::min(bound, dr * dr + dg * dg + db * db);
        }
        const double reach = std::sqrt(bound) * (1.0 + 1e-5) + 1e-7;
        const double reachSquared = reach * reach;
        std::vector<std::uint32_t> candidates;
        for (const std::uint32_t i : entries) {
            const double dr = outside(red[i], lo[0], hi[0]);
            const double dg = outside(green[i], lo[1], hi[1]);
            const double db = outside(blue[i], lo[2], hi[2]);
            if (dr * dr + dg * dg + db * db <= reachSquared) {
                candidates.push_back(i);
            }
        }
        return candidates;
    }

    mutable std::array<std::atomic<const Block*>, kCoarseCells * kCoarseCells * kCoarseCells>
        blocks_{};
    mutable std::mutex blocksMutex_;
    mutable std::vector<std::unique_ptr<const Block>> madeBlocks_;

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

const char* entryName(const NamedColorTables& tables, std::size_t flatIndex) {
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
    const auto index = closestColorNameIndex(color);
    if (!index) {
        return std::nullopt;
    }
    return std::string(colorNameAt(*index));
}

std::optional<std::size_t> closestColorNameIndex(const ColorValue& color) {
    // Visiting every dictionary in order and keeping a dictionary's best only when strictly
    // nearer comes to the same as taking, among all entries at the smallest distance, the one
    // first in that order.
    return NamedColorTables::shared().nearestOverAll(color);
}

std::size_t colorNameCount() {
    return NamedColorTables::shared().references.size();
}

std::string_view colorNameAt(std::size_t index) {
    return entryName(NamedColorTables::shared(), index);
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
