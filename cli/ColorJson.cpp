// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorJson.h"

#include "colormodel/ColorInformation.h"
#include "colormodel/Formatter.h"

namespace tw::cli {

// Builds JSON for colors: colorToJson writes the space identifier, model, components in order and
// alpha, and schemeColorToJson adds hex, simple RGB and display-name texts from Formatter and
// displayNameOf.
nlohmann::json colorToJson(const ColorValue& color) {
    nlohmann::json components = nlohmann::json::array();
    for (int i = 0; i < color.numberOfComponents(); ++i) {
        components.push_back(color.component(i));
    }
    return {{"space", std::string(identifierOfSpace(color.space()))},
            {"model", color.colorSpaceModel()},
            {"components", components},
            {"alpha", color.alpha()}};
}

nlohmann::json schemeColorToJson(const ColorValue& color) {
    nlohmann::json json = colorToJson(color);
    json["hex"] = Formatter::colorToHEXRepresentation(color);
    json["rgb"] = Formatter::colorToSimpleRGBRepresentation(color);
    json["colorAsText"] = displayNameOf(color);
    return json;
}

} // namespace tw::cli
