// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewTemplates.h"

#include "PreviewResources.h"

namespace tw {

std::string_view templateKeyForTag(long long tag) {
    switch (tag) {
    case 1:
        return kWebTemplateKey;
    case 3:
        return kSquaresTemplateKey;
    default:
        return kStripesTemplateKey;
    }
}

ResourceReader shippedResources() {
    return [](std::string_view name) -> std::optional<std::string> {
        if (const auto bytes = previewResource(name)) {
            return std::string(*bytes);
        }
        return std::nullopt;
    };
}

void loadTemplates(PreviewSettings& settings, const ResourceReader& readResource) {
    struct Shipped {
        std::string_view resource;
        std::string_view key;
    };
    static constexpr Shipped kShipped[] = {{"Web.html", kWebTemplateKey},
                                           {"Stripes.html", kStripesTemplateKey},
                                           {"Squares.html", kSquaresTemplateKey}};
    for (const auto& shipped : kShipped) {
        if (auto text = readResource(shipped.resource)) {
            settings.setObjectForKey(shipped.key, std::move(*text));
        } else {
            settings.removeObjectForKey(shipped.key);
        }
    }
}

} // namespace tw
