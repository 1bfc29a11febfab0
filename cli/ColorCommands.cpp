// SPDX-License-Identifier: GPL-3.0-or-later
// info, scheme, name and names: the color model from the command line.

#include "ColorArgument.h"
#include "ColorJson.h"
#include "CommandLine.h"
#include "Commands.h"
#include "colormodel/ColorInformation.h"
#include "colormodel/ColorNotation.h"
#include "colormodel/Formatter.h"
#include "colormodel/NamedColors.h"
#include "colormodel/SchemeGenerator.h"

#include <iostream>

namespace tw::cli {

namespace {

// What the application shows for a picked color: non-RGB colors are read in calibrated RGB.
ColorValue asCurrentColor(const ColorValue& picked) {
    // Implements info, scheme, name and names. The first three parse their color with
    // parseColorArgument and pass it through asCurrentColor, so non-RGB input is evaluated in
    // calibrated RGB. Each command derives its result from the color model and prints either JSON,
    // through printJson with two-space indentation, or plain text. describe and the ColorJson
    // helpers shape the output.
    if (picked.usesRGBColorspace()) {
        return picked;
    }
    // If conversion gives no color, the picked color is used unchanged.
    return picked.colorUsingColorSpace(ColorSpace::calibratedRGB).value_or(picked);
}

void printJson(const nlohmann::json& json) {
    std::cout << json.dump(2) << '\n';
}

std::string describe(const ColorValue& color) {
    // The space identifier, then each component and alpha in to_string's six-decimal form, such as
    // "(1.000000, 0.500000, 0.000000, alpha 1.000000)" after the identifier.
    std::string text = std::string(identifierOfSpace(color.space())) + "(";
    for (int i = 0; i < color.numberOfComponents(); ++i) {
        text += (i ? ", " : "") + std::to_string(color.component(i));
    }
    return text + ", alpha " + std::to_string(color.alpha()) + ")";
}

} // namespace

int runInfo(const std::vector<std::string>& argv) {
    const Arguments args(argv, {}, {"json"});
    args.requirePositionals(1, "info COLOR [--json]");
    const ColorValue color = asCurrentColor(parseColorArgument(args.positionals()[0]));
    const ColorInformation info = colorInformationOf(color);
    // The contrast color is shown in both JSON and text output.
    const ColorValue contrast = contrastColorOf(color);

    if (args.flag("json")) {
        nlohmann::json notations = nlohmann::json::object();
        // JSON object keys must be strings, so each stored notation number becomes its key text,
        // for example "7".
        for (const auto notation : colorNotationsByNumber()) {
            notations[std::to_string(storedColorNotation(notation))] =
                colorStringForNotation(color, notation);
        }
        nlohmann::json representations = nlohmann::json::object();
        // Keyed by each formatter notation's own name.
        for (const auto& notation : Formatter::allNotations()) {
            representations[std::string(notation.name)] = notation.format(color);
        }
        printJson({{"color", colorToJson(color)},
                   {"rgb", info.rgb},
                   {"rgbPercent", info.rgbPercent},
                   {"hex", info.hex},
                   {"hex2", info.hex2},
                   {"hue", info.hue},
                   {"saturation", info.saturation},
                   {"brightness", info.brightness},
                   {"colorAsText", info.colorAsText},
                   {"alpha", info.alpha},
                   {"cmyk", info.cmyk},
                   {"contrastColor", colorToJson(contrast)},
                   {"notations", notations},
                   {"representations", representations}});
        return 0;
    }

    std::cout << "Color:       " << describe(color) << '\n'
              << "Name:        " << info.colorAsText << '\n'
              << "RGB:         " << info.rgb << "   " << info.rgbPercent << '\n'
              << "HEX:         " << info.hex << "   " << info.hex2 << '\n'
              << "Hue:         " << info.hue << '\n'
              << "Saturation:  " << info.saturation << '\n'
              << "Brightness:  " << info.brightness << '\n'
              << "Alpha:       " << info.alpha << '\n'
              << "CMYK:        " << info.cmyk << '\n'
              << "Contrast:    " << Formatter::colorToHEXRepresentation(contrast) << '\n'
              << "\nCode strings (kindTag):\n";
    for (const auto notation : colorNotationsByNumber()) {
        const auto n = storedColorNotation(notation);
        // Pads numbers below 1000 to three columns: 7 becomes "  7", 42 becomes " 42", 123 stays
        // as it is.
        std::cout << "  "
                  << (n < 10    ? "  "
                      : n < 100 ? " "
                                : "")
                  << n << "  " << colorStringForNotation(color, notation) << '\n';
    }
    return 0;
}

int runScheme(const std::vector<std::string>& argv) {
    const Arguments args(argv, {"kind"}, {"json"});
    args.requirePositionals(1, "scheme COLOR [--kind K] [--json]");
    const ColorValue color = asCurrentColor(parseColorArgument(args.positionals()[0]));
    const auto kindText = args.value("kind");
    // An absent --kind means the stored number of kDefaultSchemeKind; a given one must be a whole
    // number.
    const long long kind =
        kindText ? parseInteger(*kindText, "--kind") : storedSchemeKind(kDefaultSchemeKind);
    std::optional<std::array<ColorValue, 5>> colors;
    // An unknown kind number is not an error: colors stays empty, JSON shows null and the text
    // output says there are no colors.
    if (const auto known = schemeKindFromStored(kind)) {
        colors = schemeColors(schemeInputOf(color), *known);
    }

    if (args.flag("json")) {
        // Stays null when the kind is unknown, so "colors" is null rather than an empty array.
        nlohmann::json list = nullptr;
        if (colors) {
            list = nlohmann::json::array();
            for (const auto& c : *colors) {
                list.push_back(schemeColorToJson(c));
            }
        }
        printJson({{"kind", kind}, {"colors", list}});
        return 0;
    }
    if (!colors) {
        std::cout << "Scheme kind " << kind << " is not a known rule; no colors.\n";
        return 0;
    }
    // Numbered from 1, giving color1 to color5.
    for (std::size_t i = 0; i < colors->size(); ++i) {
        const auto& c = (*colors)[i];
        std::cout << "color" << i + 1 << "  " << Formatter::colorToHEXRepresentation(c) << "  "
                  << Formatter::colorToSimpleRGBRepresentation(c) << "  " << displayNameOf(c)
                  << '\n';
    }
    return 0;
}

int runName(const std::vector<std::string>& argv) {
    const Arguments args(argv, {"dictionary"}, {"json"});
    args.requirePositionals(1, "name COLOR [--dictionary D] [--json]");
    const ColorValue color = asCurrentColor(parseColorArgument(args.positionals()[0]));
    std::optional<std::string> name;
    if (const auto dictionary = args.value("dictionary")) {
        // The dictionary is checked before lookup; the error lists every available dictionary,
        // separated by commas.
        if (!NamedColors::colorDictionaryNamed(*dictionary)) {
            std::string known;
            for (const auto& d : NamedColors::availableColorDictionaries()) {
                known += (known.empty() ? "" : ", ") + d;
            }
            throw UsageError("unknown dictionary '" + *dictionary + "' (known: " + known + ")");
        }
        name = NamedColors::closestColorNameUsingDictionary(color, *dictionary);
    } else {
        name = NamedColors::closestColorName(color);
    }
    if (args.flag("json")) {
        // An empty result becomes JSON null.
        printJson({{"name", name ? nlohmann::json(*name) : nlohmann::json(nullptr)}});
    } else {
        // With no name, an empty line is printed.
        std::cout << name.value_or("") << '\n';
    }
    return 0;
}

int runNames(const std::vector<std::string>& argv) {
    const Arguments args(argv, {}, {"json"});
    // Every positional is a key, and no count is required, so zero positionals are accepted.
    const auto names = NamedColors::closeColorNamesMatchingKeys(args.positionals());
    if (args.flag("json")) {
        printJson({{"names", names}});
    } else {
        for (const auto& n : names) {
            std::cout << n << '\n';
        }
    }
    return 0;
}

} // namespace tw::cli
