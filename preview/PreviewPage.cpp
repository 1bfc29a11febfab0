// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewPage.h"

#include "PreviewTemplates.h"
#include "colormodel/Formatter.h"

namespace tw {
inline namespace preview {

namespace {

void replaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    std::size_t from = 0;
    while ((from = text.find(placeholder, from)) != std::string::npos) {
        text.replace(from, placeholder.size(), value);
        from += value.size();
    }
}

} // namespace

PreviewColors previewColorsOf(const ColorValue& mainColor, SchemeKind kind) {
    return {mainColor, schemeColors(schemeInputOf(mainColor), kind), kind};
}

std::string fillTemplatePlaceholders(std::string text, const PreviewColors& colors) {
    static constexpr std::string_view kNumbered[5] = {"%COLOR1ORVARIATION%", "%COLOR2ORVARIATION%",
                                                      "%COLOR3ORVARIATION%", "%COLOR4ORVARIATION%",
                                                      "%COLOR5ORVARIATION%"};
    static constexpr float kVariationAlphas[5] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f};

    const std::string main = Formatter::colorToRGBRepresentationAlpha(colors.mainColor);
    std::array<std::string, 5> numbered;
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        if (colors.schemeKind == SchemeKind::grey) {
            numbered[i] =
                Formatter::colorToRGBRepresentationWithAlpha(colors.mainColor, kVariationAlphas[i]);
        } else if (colors.schemeColors) {
            numbered[i] = Formatter::colorToRGBRepresentationAlpha((*colors.schemeColors)[i]);
        } else {
            // A kind without a rule has no scheme colors: the page shows the main color in
            // their place rather than leaving invalid CSS behind.
            numbered[i] = main;
        }
    }

    // The replacement texts hold no '%', so a replaced value never forms a new placeholder.
    replaceAll(text, "%MAINCOLOR%", main);
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        replaceAll(text, kNumbered[i], numbered[i]);
    }
    return text;
}

PreviewPage previewStringWithTag(long long tag, const PreviewSettings& settings,
                                 const PreviewColors& colors) {
    const auto stored = stringForKey(settings, templateKeyForTag(tag));
    if (!stored || stored->empty()) {
        return {std::string(kNoValidTemplatePage), true};
    }
    return {fillTemplatePlaceholders(*stored, colors), false};
}

} // namespace preview
} // namespace tw
