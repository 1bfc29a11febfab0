// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewTemplates.h"

#include "PreviewResources.h"

namespace tw {
inline namespace preview {

// A linear search on the stored numbers. No match falls back to index 1, the stripes entry, so a
// stored 0 or 7 shows Stripes.
const PreviewTemplateInfo& previewTemplateOfTag(std::int64_t stored) {
    for (const auto& info : kPreviewTemplates) {
        if (storedPreviewTag(info.tag) == stored) {
            return info;
        }
    }
    return kPreviewTemplates[1]; // stripes
}

std::string_view templateKeyForTag(std::int64_t tag) {
    return previewTemplateOfTag(tag).settingsKey;
}

// Copies the compiled-in bytes into a string of its own on each call; unknown names give none.
ResourceReader shippedResources() {
    return [](std::string_view name) -> std::optional<std::string> {
        if (const auto bytes = previewResource(name)) {
            return std::string(*bytes);
        }
        return std::nullopt;
    };
}

// Each template is handled on its own. A readable one overwrites the stored text, and an
// unreadable one has its key removed, so one failure does not stop the other two.
void loadTemplates(PreviewSettings& settings, const ResourceReader& readResource) {
    for (const auto& shipped : kPreviewTemplates) {
        if (auto text = readResource(shipped.resource)) {
            settings.setObjectForKey(shipped.settingsKey, std::move(*text));
        } else {
            settings.removeObjectForKey(shipped.settingsKey);
        }
    }
}

} // namespace preview
} // namespace tw
