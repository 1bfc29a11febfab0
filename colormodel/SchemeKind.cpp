// SPDX-License-Identifier: GPL-3.0-or-later
#include "SchemeKind.h"

namespace tw {
inline namespace colormodel {

namespace {

// The row order is the order of the rule control. Grey has an empty label and no scheme colors.
// Tetrad and square add colors 1, 3 and 5 to swatches but show only 3 and 5 on pages.
constexpr SchemeKindInfo kSchemeKinds[] = {
    {SchemeKind::variation, "Variation", "Variation", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
    {SchemeKind::variationSmallSteps,
     "Variation, Small Steps",
     "Variation",
     {1, 2, 3, 4, 5},
     {1, 2, 3, 4, 5}},
    {SchemeKind::variationLargeSteps,
     "Variation, Large Steps",
     "Variation",
     {1, 2, 3, 4, 5},
     {1, 2, 3, 4, 5}},
    {SchemeKind::grey, "Grey", "", {}, {}},
    {SchemeKind::complementary, "Complementary", "Complementary", {3}, {3}},
    {SchemeKind::splitComplementary, "Split Complementary", "Split Complementary", {2, 4}, {2, 4}},
    {SchemeKind::triad, "Triad", "Triad", {2, 4}, {2, 4}},
    {SchemeKind::tetrad, "Tetrad", "Tetrad", {1, 3, 5}, {3, 5}},
    {SchemeKind::square, "Square", "Square", {1, 3, 5}, {3, 5}},
    {SchemeKind::analogous, "Analogous", "Analogous", {1, 2, 4, 5}, {1, 2, 4, 5}},
    {SchemeKind::appScheme,
     "Tintwell App Scheme",
     "Tintwell App Scheme",
     {1, 2, 3, 4, 5},
     {1, 2, 3, 4, 5}},
};

} // namespace

std::span<const SchemeKindInfo> schemeKindTable() {
    return kSchemeKinds;
}

// A linear search over eleven rows. The pointer is into the static table, so it stays valid for
// the whole run.
const SchemeKindInfo* schemeKindInfo(SchemeKind kind) {
    for (const auto& row : kSchemeKinds) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

// Matches the stored number against each row's number. Zero (none) has no row and gives nullopt,
// while 222 gives variation.
std::optional<SchemeKind> schemeKindFromStored(std::int64_t stored) {
    for (const auto& row : kSchemeKinds) {
        if (storedSchemeKind(row.kind) == stored) {
            return row.kind;
        }
    }
    return std::nullopt;
}

} // namespace colormodel
} // namespace tw
