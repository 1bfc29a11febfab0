// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PreviewSettings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tw {
inline namespace preview {

inline constexpr std::string_view kWebTemplateKey = "webTemplate";
inline constexpr std::string_view kStripesTemplateKey = "stripesTemplate";
inline constexpr std::string_view kSquaresTemplateKey = "squaresTemplate";
inline constexpr std::string_view kCurrentPreviewTagKey = "currentPreviewTag";

// The preview templates. The numbers are the ones stored under "currentPreviewTag" and must not
// change.
enum class PreviewTag : std::int64_t { web = 1, stripes = 2, squares = 3 };

// What is keyed by a preview template.
struct PreviewTemplateInfo {
    PreviewTag tag;
    // The template's name in the preview menu, the preview window and the template editor.
    const char* name;
    // Where the template's text is kept.
    std::string_view settingsKey;
    // The shipped default.
    std::string_view resource;
};

// Every template, in the order of their tags.
inline constexpr PreviewTemplateInfo kPreviewTemplates[] = {
    {PreviewTag::web, "Web", kWebTemplateKey, "Web.html"},
    {PreviewTag::stripes, "Stripes", kStripesTemplateKey, "Stripes.html"},
    {PreviewTag::squares, "Squares", kSquaresTemplateKey, "Squares.html"},
};

constexpr std::int64_t storedPreviewTag(PreviewTag tag) {
    return static_cast<std::int64_t>(tag);
}

// The template a stored tag shows: 1 web, 3 squares, anything else (2, and 0 when no preview was
// chosen yet) stripes.
const PreviewTemplateInfo& previewTemplateOfTag(std::int64_t stored);

// The settings key of the template a stored tag shows.
std::string_view templateKeyForTag(std::int64_t tag);

// Reads a shipped resource by name; none when it cannot be read.
using ResourceReader = std::function<std::optional<std::string>(std::string_view name)>;

// The reader of the resources compiled into the program.
ResourceReader shippedResources();

// Stores the three default templates ("Web", "Stripes", "Squares") under their keys, replacing
// what was stored. A template that cannot be read removes its key. Runs on the first start and
// when the user restores the defaults.
void loadTemplates(PreviewSettings& settings, const ResourceReader& readResource);

} // namespace preview
} // namespace tw
