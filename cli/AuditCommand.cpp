// SPDX-License-Identifier: GPL-3.0-or-later
// audit: the colors of a palette that normal vision or a color-vision deficiency tells apart
// too little, and each color's contrast against white and black.

#include "CommandLine.h"
#include "Commands.h"
#include "NumberArgument.h"
#include "PaletteFiles.h"
#include "colormodel/Contrast.h"
#include "colormodel/CssColorWriting.h"
#include "colormodel/PaletteAudit.h"
#include "exchange/PaletteExport.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

namespace tw::cli {

namespace {

// Implements audit. It loads the palettes of a library file, picks one by index or title, and
// flattens its named colors into a plain list. That list goes to auditPalette with a CIEDE2000
// threshold. The command prints each vision view's close pairs and each color's contrast against
// white and black, as JSON or as text. Everything is indexed in parallel: close pairs name colors
// by position, and result.contrasts[i] belongs to colors[i] and named.colors[i]. Bad options throw
// UsageError.
std::string viewName(const VisionAudit& view) {
    return view.deficiency ? std::string(visionDeficiencyName(*view.deficiency)) : "normal";
}

// Fixed decimals through "%.*f"; for example, decimals(2.3456, 2) gives "2.35".
std::string decimals(double value, int count) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", count, value);
    return buffer;
}

} // namespace

int runAudit(const std::vector<std::string>& argv) {
    constexpr const char* usage =
        "audit LIBRARY_FILE --palette INDEX|TITLE [--threshold D] [--json]";
    const Arguments args(argv, {"palette", "threshold"}, {"json"});
    args.requirePositionals(1, usage);
    const auto choice = args.value("palette");
    // --palette is required even though it is written as an option.
    if (!choice) {
        throw UsageError(std::string("usage: tintwell-cli ") + usage);
    }
    // Used when --threshold is absent; zero is accepted, negatives are refused.
    double threshold = kDefaultAuditThreshold;
    if (const auto text = args.value("threshold")) {
        threshold = parseNumberArgument(*text, "--threshold");
        if (threshold < 0.0) {
            throw UsageError("--threshold must not be negative, not '" + *text + "'");
        }
    }
    const std::string& path = args.positionals()[0];
    // palettesOfFile reads the library file and choosePalette resolves the --palette text among
    // its palettes.
    const auto palette = choosePalette(palettesOfFile(path), *choice, path);
    const ImportedPalette named = namedColorsOfPalette(*palette);
    // Copied in the same order as named.colors, so an index means the same color in colors,
    // named.colors and the audit result.
    std::vector<ColorValue> colors;
    for (const auto& c : named.colors) {
        colors.push_back(c.color);
    }
    const PaletteAuditResult result = auditPalette(colors, threshold);
    const std::string title = palette->textOf(library::keys::kTitle);

    if (args.flag("json")) {
        // ordered_json keeps keys in insertion order, so the output fields appear as written here.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < colors.size(); ++i) {
            list.push_back({{"name", named.colors[i].name},
                            {"hex", cssText(colors[i], CssNotation::hex)},
                            {"contrast",
                             {{"white", result.contrasts[i].againstWhite},
                              {"black", result.contrasts[i].againstBlack}}}});
        }
        nlohmann::ordered_json views = nlohmann::ordered_json::array();
        for (const auto& view : result.views) {
            nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
            for (const auto& p : view.closePairs) {
                // Pairs are written as color indices into the "colors" list, together with their
                // difference.
                pairs.push_back(
                    {{"first", p.first}, {"second", p.second}, {"deltaE", p.difference}});
            }
            views.push_back({{"vision", viewName(view)}, {"pairs", pairs}});
        }
        const nlohmann::ordered_json json{
            {"palette", title}, {"threshold", threshold}, {"colors", list}, {"views", views}};
        std::cout << json.dump(2) << '\n';
        return 0;
    }

    // Hex text followed by the color's name when it has one, for example "#ff8000 Orange", and the
    // bare hex otherwise.
    const auto label = [&](std::size_t i) {
        const std::string hex = cssText(colors[i], CssNotation::hex);
        return named.colors[i].name.empty() ? hex : hex + " " + named.colors[i].name;
    };
    std::cout << "Palette '" << title << "': " << colors.size() << " colors; pairs closer than "
              << decimals(threshold, 2) << " (CIEDE2000)\n";
    for (const auto& view : result.views) {
        const std::size_t n = view.closePairs.size();
        std::string name = viewName(view);
        // Shifts a lowercase first letter to upper case, for example "normal" to "Normal".
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        // Only the normal view gets " vision" appended; n == 1 picks the singular, giving "Normal
        // vision: 1 pair".
        std::cout << '\n'
                  << name << (view.deficiency ? "" : " vision") << ": " << n
                  << (n == 1 ? " pair" : " pairs") << '\n';
        for (const auto& p : view.closePairs) {
            std::cout << "  " << decimals(p.difference, 2) << "  " << label(p.first) << "  /  "
                      << label(p.second) << '\n';
        }
    }
    std::cout << "\nContrast against white and black:\n";
    // Two columns per color: the ratio against white, then against black, then the label.
    for (std::size_t i = 0; i < colors.size(); ++i) {
        std::cout << "  " << contrastRatioText(result.contrasts[i].againstWhite) << "  "
                  << contrastRatioText(result.contrasts[i].againstBlack) << "  " << label(i)
                  << '\n';
    }
    return 0;
}

} // namespace tw::cli
