// SPDX-License-Identifier: GPL-3.0-or-later
// contrast and simulate: WCAG contrast and color-vision deficiencies.

#include "ColorArgument.h"
#include "CommandLine.h"
#include "Commands.h"
#include "NumberArgument.h"
#include "colormodel/ColorVision.h"
#include "colormodel/Contrast.h"
#include "colormodel/CssColorWriting.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace tw::cli {

namespace {

// Implements the contrast and simulate commands. runContrast parses two colors and gets their
// ratio from contrastRatioOf and the pass/fail levels from contrastLevelsOf. With --suggest it
// asks nearestColorReaching for a foreground that reaches the AA and AAA normal-text thresholds.
// It then prints either a JSON object built by hand or aligned text. runSimulate checks --as and
// the optional --severity, runs the color through a VisionSimulator and prints the result as
// opaque hex. Both commands report bad input by throwing UsageError.
std::string passText(bool passes) {
    return passes ? "pass" : "fail";
}

// Gives the bare JSON literals, so they can be spliced straight into the JSON text that
// runContrast builds by concatenation.
std::string jsonBool(bool value) {
    return value ? "true" : "false";
}

// One suggestion line; color is empty when nearestColorReaching found no color for that level, and
// is then printed as null or "none".
struct Suggestion {
    const char* level;
    std::optional<ColorValue> color;
};

} // namespace

int runContrast(const std::vector<std::string>& argv) {
    // There are no value options, only the json and suggest flags; requirePositionals runs before
    // the positionals are indexed.
    const Arguments args(argv, {}, {"json", "suggest"});
    args.requirePositionals(2, "contrast FOREGROUND BACKGROUND [--json] [--suggest]");
    const ColorValue foreground = parseColorArgument(args.positionals()[0]);
    const ColorValue background = parseColorArgument(args.positionals()[1]);
    const double ratio = contrastRatioOf(foreground, background);
    const ContrastLevels levels = contrastLevelsOf(ratio);
    std::vector<Suggestion> suggestions;
    // Suggestions are computed before the output branch so that JSON and text share them; the
    // AA-then-AAA order here fixes the order in both outputs.
    if (args.flag("suggest")) {
        suggestions = {{"AA", nearestColorReaching(foreground, background, kNormalTextAA)},
                       {"AAA", nearestColorReaching(foreground, background, kNormalTextAAA)}};
    }

    if (args.flag("json")) {
        // Concatenation keeps the keys in this fixed order; the ratio goes through nlohmann dump
        // so it is written as a valid JSON number. The outer object is left open here, so that
        // "suggestions" can be appended before the closing brace.
        std::string json = "{\"ratio\": " + nlohmann::json(ratio).dump() +
                           ", \"normalText\": {\"AA\": " + jsonBool(levels.normalAA) +
                           ", \"AAA\": " + jsonBool(levels.normalAAA) +
                           "}, \"largeText\": {\"AA\": " + jsonBool(levels.largeAA) +
                           ", \"AAA\": " + jsonBool(levels.largeAAA) +
                           "}, \"graphics\": {\"AA\": " + jsonBool(levels.graphicsAA) + "}";
        if (!suggestions.empty()) {
            json += ", \"suggestions\": {";
            for (std::size_t i = 0; i < suggestions.size(); ++i) {
                const auto& s = suggestions[i];
                // A separator goes before every entry but the first; the hex text is quoted by
                // dump, and a missing color becomes null.
                json += std::string(i ? ", " : "") + "\"" + s.level + "\": " +
                        (s.color ? nlohmann::json(cssText(*s.color, CssNotation::hex)).dump()
                                 : std::string("null"));
            }
            json += "}";
        }
        // Supplies the closing brace of the outer object that was left open when the JSON text was
        // started.
        std::cout << json << "}\n";
        return 0;
    }
    std::cout << "Contrast     " << contrastRatioText(ratio) << ":1\n"
              << "Normal text  AA " << passText(levels.normalAA) << "   AAA "
              << passText(levels.normalAAA) << '\n'
              << "Large text   AA " << passText(levels.largeAA) << "   AAA "
              << passText(levels.largeAAA) << '\n'
              << "Graphics     AA " << passText(levels.graphicsAA) << '\n';
    for (const auto& s : suggestions) {
        // level[2] is 'A' for "AAA" and the terminating '\0' for "AA". So "AA" gets ":   " and
        // "AAA" gets ":  ", and both colors start in the same column.
        std::cout << "Nearest " << s.level << (s.level[2] ? ":  " : ":   ");
        if (s.color) {
            std::cout << cssText(*s.color, CssNotation::hex) << "  "
                      << contrastRatioText(contrastRatioOf(*s.color, background)) << ":1\n";
        } else {
            std::cout << "none\n";
        }
    }
    return 0;
}

int runSimulate(const std::vector<std::string>& argv) {
    constexpr const char* usage =
        "simulate COLOR --as protanopia|deuteranopia|tritanopia|protanomaly|deuteranomaly|"
        "tritanomaly|achromatopsia [--severity S]";
    // Both options take a value; simulate has no flags.
    const Arguments args(argv, {"as", "severity"}, {});
    args.requirePositionals(1, usage);
    const auto as = args.value("as");
    // --as is written as an option but is required; without it the usage line is thrown.
    if (!as) {
        throw UsageError(std::string("usage: tintwell-cli ") + usage);
    }
    const auto deficiency = visionDeficiencyFromName(*as);
    if (!deficiency) {
        throw UsageError("unknown deficiency '" + *as +
                         "' (known: protanopia, deuteranopia, tritanopia, protanomaly, "
                         "deuteranomaly, tritanomaly, achromatopsia)");
    }
    // Used unchanged when --severity is absent.
    double severity = 1.0;
    if (const auto text = args.value("severity")) {
        // Only deficiencies for which hasSeverity holds accept --severity, and this is checked
        // before the number is parsed.
        if (!hasSeverity(*deficiency)) {
            throw UsageError(*as + " has no severity; --severity goes with protanomaly, "
                                   "deuteranomaly and tritanomaly");
        }
        severity = parseNumberArgument(*text, "--severity");
        // Both ends are inclusive: 0 and 1 pass, while 1.5 or -0.1 throw.
        if (severity < 0.0 || severity > 1.0) {
            throw UsageError("--severity must lie between 0 and 1, not '" + *text + "'");
        }
    }
    // The color is parsed only after all option checks, so option errors are reported first.
    const ColorValue color = parseColorArgument(args.positionals()[0]);
    const ColorValue simulated = VisionSimulator(*deficiency, severity).simulate(color);
    // The simulated color, opaque: #rrggbb.
    std::cout << cssText(ColorValue::colorWithDeviceRed(simulated.red(), simulated.green(),
                                                        simulated.blue(), 1.0),
                         CssNotation::hex)
              << '\n';
    return 0;
}

} // namespace tw::cli
