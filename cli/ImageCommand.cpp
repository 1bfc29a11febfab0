// SPDX-License-Identifier: GPL-3.0-or-later
// image: the color a dropped image gives, from the command line.

#include "ColorJson.h"
#include "CommandLine.h"
#include "Commands.h"
#include "ImageDecoding.h"
#include "colormodel/Formatter.h"
#include "imageanalysis/ImageAnalysis.h"

#include <iostream>
#include <optional>

namespace tw::cli {

namespace {

// Gives JSON null for a missing color, so the "edgeColor" and "primaryColor" keys appear in the
// --json output whether or not a color was found.
nlohmann::json colorOrNull(const std::optional<ColorValue>& color) {
    return color ? colorToJson(*color) : nlohmann::json(nullptr);
}

// Either "none", or the space's identifier, then the hex form from Formatter, then the alpha as
// std::to_string prints it.
std::string describe(const std::optional<ColorValue>& color) {
    if (!color) {
        return "none";
    }
    return std::string(identifierOfSpace(color->space())) + " " +
           Formatter::colorToHEXRepresentation(*color) + ", alpha " +
           std::to_string(color->alpha());
}

} // namespace

// An unreadable image is a usage error, while a decoder module that cannot be loaded surfaces as
// the std::runtime_error that decodeImageFile throws.
int runImage(const std::vector<std::string>& argv) {
    const Arguments args(argv, {}, {"json"});
    args.requirePositionals(1, "image FILE [--json]");
    const std::string& path = args.positionals()[0];
    const auto image = decodeImageFile(path);
    if (!image) {
        throw UsageError("'" + path + "' is not an image that can be read");
    }
    const ImageAnalysisResult result = analyseImage(*image);

    if (args.flag("json")) {
        const nlohmann::json json = {{"pass", result.pass},
                                     {"edgeColor", colorOrNull(result.edgeColor)},
                                     {"primaryColor", colorOrNull(result.primaryColor)}};
        std::cout << json.dump(2) << '\n';
        return 0;
    }
    std::cout << "Pass:          " << result.pass << '\n'
              << "Edge color:    " << describe(result.edgeColor) << '\n'
              << "Primary color: " << describe(result.primaryColor) << '\n';
    // Finding no primary color is a normal outcome here: it is reported in words and the command
    // still returns 0.
    if (!result.primaryColor) {
        std::cout << "Could not find a nice matching color for this image.\n";
    }
    return 0;
}

} // namespace tw::cli
