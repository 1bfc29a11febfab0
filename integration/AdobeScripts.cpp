// SPDX-License-Identifier: GPL-3.0-or-later
#include "AdobeScripts.h"

#include "colormodel/Formatter.h"

#include <algorithm>

namespace tw::integration {

std::string adobeScript(AdobeTarget target, std::string_view applicationName, long long senderTag,
                        const ColorValue& color, ScriptSender sender) {
    const std::string indent(sender == ScriptSender::application ? 24 : 28, ' ');
    const bool photoshop = target == AdobeTarget::photoshop;
    // Only tag 1 picks foreground or fill; any other tag, 0 or 2 alike, picks background or
    // stroke.
    const char* part = photoshop ? (senderTag == 1 ? "foreground" : "background")
                                 : (senderTag == 1 ? "fill" : "stroke");
    const std::string record = photoshop ? Formatter::adobeRepresentation(color)
                                         : Formatter::adobeCMYKRepresentation(color);
    std::string script = "tell application \"";
    script += applicationName;
    script += "\"\n" + indent + "activate\n" + indent;
    // For example, Photoshop with tag 1 gives "set foreground color to {…}", and Illustrator with
    // tag 2 gives "set default stroke color in current document to {…}".
    script += photoshop ? "set " : "set default ";
    script += part;
    script += photoshop ? " color to {" : " color in current document to {";
    script += record + "}\n" + indent + "end tell";
    return script;
}

// Both lists are built on the first call and live until the program ends, so the returned
// reference stays valid.
const std::vector<std::string>& adobeApplicationNames(AdobeTarget target) {
    static const std::vector<std::string> photoshop{
        "Adobe Photoshop 2026",    "Adobe Photoshop 2025",    "Adobe Photoshop 2024",
        "Adobe Photoshop 2023",    "Adobe Photoshop 2022",    "Adobe Photoshop 2021",
        "Adobe Photoshop 2020",    "Adobe Photoshop CC 2019", "Adobe Photoshop CC 2018",
        "Adobe Photoshop CC 2017", "Adobe Photoshop CC",      "Adobe Photoshop CS6"};
    static const std::vector<std::string> illustrator{
        "Adobe Illustrator",         "Adobe Illustrator 2026",    "Adobe Illustrator 2025",
        "Adobe Illustrator 2024",    "Adobe Illustrator 2023",    "Adobe Illustrator 2022",
        "Adobe Illustrator CC 2019", "Adobe Illustrator CC 2018", "Adobe Illustrator CC 2017",
        "Adobe Illustrator CS6"};
    return target == AdobeTarget::photoshop ? photoshop : illustrator;
}

std::string chosenAdobeApplication(AdobeTarget target, const std::string* stored) {
    const auto& names = adobeApplicationNames(target);
    // The stored name must match an offered name exactly. A null pointer or a name no longer
    // offered falls back to the list's first entry.
    if (stored && std::find(names.begin(), names.end(), *stored) != names.end()) {
        return *stored;
    }
    return names.front();
}

} // namespace tw::integration
