// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteHTMLPage.h"

#include "ExchangeResources.h"
#include "colormodel/Formatter.h"

namespace tw {

namespace {

struct SchemeBlocks {
    const char* label; // appended to title and description, as " (Label)"
    std::vector<int> colors;
};

// The scheme colors an entry shows, by its rule; none for plain entries and unknown rules.
std::optional<SchemeBlocks> schemeBlocksOf(const PageEntry& entry) {
    if (!entry.saveAsScheme) {
        return std::nullopt;
    }
    switch (entry.schemeKind) {
    case 2:
    case 22:
    case 222:
        return SchemeBlocks{"Variation", {1, 2, 3, 4, 5}};
    case 3:
        return SchemeBlocks{"Complementary", {3}};
    case 4:
        return SchemeBlocks{"Split Complementary", {2, 4}};
    case 5:
        return SchemeBlocks{"Triad", {2, 4}};
    case 6:
        return SchemeBlocks{"Tetrad", {3, 5}};
    case 7:
        return SchemeBlocks{"Square", {3, 5}};
    case 8:
        return SchemeBlocks{"Analogous", {1, 2, 4, 5}};
    case 9:
        return SchemeBlocks{"Tintwell App Scheme", {1, 2, 3, 4, 5}};
    default:
        return std::nullopt;
    }
}

std::string labelled(const std::string& text, const char* label) {
    return label ? text + " (" + label + ")" : text;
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
        const auto scheme = schemeBlocksOf(entry);
        const char* mainLabel = scheme ? "Main" : nullptr;
        appendSwatch(items, "outer", "color", entry.main.color);
        appendText(items, labelled(entry.title, mainLabel), labelled(entry.description, mainLabel),
                   entry.main);
        if (!scheme) {
            continue;
        }
        for (int n : scheme->colors) {
            const auto& texts = entry.scheme[n - 1];
            appendSwatch(items, "outerScheme", "colorScheme", texts.color);
            appendText(items, labelled(entry.title, scheme->label),
                       labelled(entry.description, scheme->label), texts);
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

} // namespace tw
