// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace tw {
inline namespace colormodel {

// The harmony rule of the five scheme colors. The numbers are the ones the library and the
// settings store under "schemeKind" and must not change.
enum class SchemeKind : std::uint32_t {
    none = 0, // nothing chosen yet: launch and the preview turn it into the default
    grey = 1,
    variationSmallSteps = 2,
    variationLargeSteps = 22,
    variation = 222,
    complementary = 3,
    splitComplementary = 4,
    triad = 5,
    tetrad = 6,
    square = 7,
    analogous = 8,
    appScheme = 9,
};

inline constexpr SchemeKind kDefaultSchemeKind = SchemeKind::variation;

// A set of scheme colors by their numbers 1 to 5.
class SchemeColorSet {
public:
    constexpr SchemeColorSet(std::initializer_list<int> numbers) {
        for (const int n : numbers) {
            bits_ = static_cast<std::uint8_t>(bits_ | (1u << (n - 1)));
        }
    }
    constexpr bool contains(int number) const {
        return number >= 1 && number <= 5 && (bits_ & (1u << (number - 1))) != 0;
    }

private:
    std::uint8_t bits_ = 0;
};

// What is keyed by a kind; the table holds one row for every kind that has a rule.
struct SchemeKindInfo {
    SchemeKind kind;
    // The entry of the rule control.
    const char* menuName;
    // What the HTML and PDF exports put after a scheme color's title and description, as
    // " (Label)"; empty for none.
    std::string_view exportLabel;
    // The scheme colors the swatch, GIMP and CSS exports add after the main color.
    SchemeColorSet swatchColors;
    // The scheme colors the HTML and PDF exports show as labelled blocks.
    SchemeColorSet pageColors;
};

// Every kind with a rule, in the order the rule control lists them.
std::span<const SchemeKindInfo> schemeKindTable();

// The row of the kind; none for a number outside the table (a hand-edited or foreign value).
const SchemeKindInfo* schemeKindInfo(SchemeKind kind);

// The number a kind is stored as.
constexpr std::int64_t storedSchemeKind(SchemeKind kind) {
    return static_cast<std::int64_t>(kind);
}

// The kind of a stored number; none for numbers outside the table.
std::optional<SchemeKind> schemeKindFromStored(std::int64_t stored);

// The kind the application carries for a stored number, kept as it is (reduced to 32 bits) even
// outside the table: such a kind has no rule, and the number is written back unchanged.
constexpr SchemeKind schemeKindCarried(std::int64_t stored) {
    return static_cast<SchemeKind>(static_cast<std::uint32_t>(stored));
}

} // namespace colormodel
} // namespace tw
