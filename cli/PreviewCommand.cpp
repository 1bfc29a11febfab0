// SPDX-License-Identifier: GPL-3.0-or-later
// preview: the page of a preview template filled with a color and its scheme.

#include "ColorArgument.h"
#include "CommandLine.h"
#include "Commands.h"
#include "preview/PreviewPage.h"
#include "preview/PreviewTemplates.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace tw::cli {

namespace {

constexpr std::string_view kUsage = "preview COLOR [--kind K] [--tag N] [--template FILE]";

// What the application shows for a picked color: non-RGB colors are read in calibrated RGB.
ColorValue asCurrentColor(const ColorValue& picked) {
    if (picked.usesRGBColorspace()) {
        return picked;
    }
    return picked.colorUsingColorSpace(ColorSpace::calibratedRGB).value_or(picked);
}

std::string readTemplateFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw UsageError("cannot read template '" + path + "'");
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        throw UsageError("cannot read template '" + path + "'");
    }
    return text;
}

} // namespace

int runPreview(const std::vector<std::string>& argv) {
    const Arguments args(argv, {"kind", "tag", "template"}, {});
    args.requirePositionals(1, kUsage);
    const ColorValue color = asCurrentColor(parseColorArgument(args.positionals()[0]));

    const auto kindText = args.value("kind");
    long long stored =
        kindText ? parseInteger(*kindText, "--kind") : storedSchemeKind(kDefaultSchemeKind);
    if (stored == storedSchemeKind(SchemeKind::none)) {
        // Opening a preview with no scheme in effect picks the default rule first.
        stored = storedSchemeKind(kDefaultSchemeKind);
    }
    const auto kind = schemeKindFromStored(stored);
    if (!kind) {
        throw UsageError("--kind " + std::to_string(stored) + " is not a known scheme kind");
    }
    const auto tagText = args.value("tag");
    const long long tag = tagText ? parseInteger(*tagText, "--tag") : 0;

    MemoryPreviewSettings settings;
    loadTemplates(settings, shippedResources());
    if (const auto path = args.value("template")) {
        settings.setObjectForKey(templateKeyForTag(tag), readTemplateFile(*path));
    }

    const PreviewPage page = previewStringWithTag(tag, settings, previewColorsOf(color, *kind));
    if (page.beep) {
        // Where the application shows its "No valid template available!" page, the command
        // refuses the input.
        throw UsageError("no valid template for tag " + std::to_string(tag) + " (it is empty)");
    }
    std::cout << page.html << (page.html.ends_with('\n') ? "" : "\n");
    return 0;
}

} // namespace tw::cli
