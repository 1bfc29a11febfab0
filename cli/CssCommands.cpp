// SPDX-License-Identifier: GPL-3.0-or-later
// convert and delta: CSS color texts and color differences.

#include "ColorArgument.h"
#include "CommandLine.h"
#include "Commands.h"
#include "colormodel/ColorDifference.h"
#include "colormodel/CssColorWriting.h"

#include <cstdio>
#include <iostream>

namespace tw::cli {

// Implements convert and delta. runConvert requires one color and a --to notation, resolves the
// name with cssNotationFromName, and prints the color as cssText writes it. Notation errors are
// raised before the color is parsed. runDelta parses two colors and prints their deltaE2000
// difference with four decimals, for example "2.3456".
int runConvert(const std::vector<std::string>& argv) {
    constexpr const char* usage =
        "convert COLOR --to hex|rgb|hsl|hwb|lab|lch|oklab|oklch|display-p3";
    const Arguments args(argv, {"to"}, {});
    args.requirePositionals(1, usage);
    const auto to = args.value("to");
    if (!to) {
        throw UsageError(std::string("usage: tintwell-cli ") + usage);
    }
    const auto notation = cssNotationFromName(*to);
    if (!notation) {
        throw UsageError("unknown notation '" + *to +
                         "' (known: hex, rgb, hsl, hwb, lab, lch, oklab, oklch, display-p3)");
    }
    std::cout << cssText(parseColorArgument(args.positionals()[0]), *notation) << '\n';
    return 0;
}

int runDelta(const std::vector<std::string>& argv) {
    const Arguments args(argv, {}, {});
    args.requirePositionals(2, "delta COLOR COLOR");
    const ColorValue first = parseColorArgument(args.positionals()[0]);
    const ColorValue second = parseColorArgument(args.positionals()[1]);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", deltaE2000(first, second));
    std::cout << buffer << '\n';
    return 0;
}

} // namespace tw::cli
