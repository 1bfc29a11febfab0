// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteHTMLPage.h"

#include "ExchangeResources.h"
#include "colormodel/Formatter.h"

namespace tw {
inline namespace exchange {

namespace {

// The row of an entry shown with labelled scheme blocks; none for plain entries, grey schemes and
// kinds outside the table.
const SchemeKindInfo* labelledSchemeOf(const PageEntry& entry) {
    if (!entry.saveAsScheme || !entry.schemeKind) {
        return nullptr;
    }
    const auto* info = schemeKindInfo(*entry.schemeKind);
    return info && !info->exportLabel.empty() ? info : nullptr;
}

std::string labelled(const std::string& text, std::string_view label) {
    return label.empty() ? text : text + " (" + std::string(label) + ")";
}

void appendSwatch(std::string& out, const char* outerClass, const char* colorClass,
                  const std::optional<ColorValue>& color) {
    out += "\n\t<div class=\"item\">\n\t\t<div class=\"";
    out += outerClass;
    out += "\">\n\t\t\t<div class=\"";
    out += colorClass;
    out += "\"";
    if (color) {
        // Six hex digits made from the components: nothing stored in a file reaches the style.
        const ColorValue rgb =
            color->usesRGBColorspace() || color->usesMonochromeColorspace()
                ? *color
                : color->colorUsingColorSpace(ColorSpace::deviceRGB).value_or(*color);
        out += " style=\"background-color:" + Formatter::colorToHEXRepresentation(rgb) + ";\"";
    }
    out += "></div>\n\t\t</div>\n\t</div>\n";
}

void appendText(std::string& out, const std::string& title, const std::string& description,
                const PageEntry::Texts& texts) {
    out += "\n\t<div class=\"text\">\n\t\t<h3><strong>" + escapeHTML(title) +
           "</strong><br />\n\t\t<small>" + escapeHTML(description) + "</small></h3>" +
           escapeHTML(texts.colorAsText) + "<br />\n\t\tHEX: " + escapeHTML(texts.hex) +
           "<br />\n\t\tRGB: " + escapeHTML(texts.rgb) + "\n\t</div>\n";
}

} // namespace

std::string_view defaultExportPageSkeleton() {
    // The skeleton is compiled in; the bare marker only stands in should it ever be missing.
    return exchangeResource("ExportPage.html").value_or("%ITEMS%");
}

std::string escapeHTML(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string htmlString(const PagePalette& palette, std::string_view skeleton) {
    std::string items = "\t<h1><strong>" + escapeHTML(palette.title) +
                        "</strong><br />\n\t<small>" + escapeHTML(palette.description) +
                        "</small></h1>\n\n";
    for (const auto& entry : palette.entries) {
        const auto* scheme = labelledSchemeOf(entry);
        const std::string_view mainLabel = scheme ? "Main" : "";
        appendSwatch(items, "outer", "color", entry.main.color);
        appendText(items, labelled(entry.title, mainLabel), labelled(entry.description, mainLabel),
                   entry.main);
        if (!scheme) {
            continue;
        }
        for (int n = 1; n <= 5; ++n) {
            if (!scheme->pageColors.contains(n)) {
                continue;
            }
            const auto& texts = entry.scheme[n - 1];
            appendSwatch(items, "outerScheme", "colorScheme", texts.color);
            appendText(items, labelled(entry.title, scheme->exportLabel),
                       labelled(entry.description, scheme->exportLabel), texts);
        }
    }

    // One pass over the skeleton: inserted text is never searched again, so a marker inside a
    // record's text cannot make the page grow without end.
    static constexpr std::string_view kMarker = "%ITEMS%";
    std::string page;
    page.reserve(skeleton.size() + items.size());
    std::size_t at = 0;
    for (std::size_t found; (found = skeleton.find(kMarker, at)) != std::string_view::npos;
         at = found + kMarker.size()) {
        page.append(skeleton.substr(at, found - at));
        page.append(items);
    }
    page.append(skeleton.substr(at));
    return page;
}

} // namespace exchange
} // namespace tw
