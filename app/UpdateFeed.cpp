// SPDX-License-Identifier: GPL-3.0-or-later
#include "UpdateFeed.h"

#include <cctype>
#include <expat.h>
#include <memory>

namespace tw::app {
namespace {

// Names in this namespace URI are the Sparkle ones; the parser reports them with this URI before
// the space.
constexpr std::string_view kSparkle = "http://www.andymatuschak.org/xml-namespaces/sparkle";

// Shared by the three handlers through the parser's user data; items.back() is the item being read
// while inItem is set.
struct FeedState {
    std::vector<UpdateItem> items;
    bool inItem = false;
    std::string element; // the item's child being read
    std::string text;
};

// Names arrive as "namespace local" (namespace processing with a space separator).
std::pair<std::string_view, std::string_view> splitName(const XML_Char* name) {
    const std::string_view full(name);
    // Namespace URIs contain no spaces, so the last space splits URI from local name; a name
    // without one has no namespace.
    const auto space = full.rfind(' ');
    if (space == std::string_view::npos) {
        return {{}, full};
    }
    return {full.substr(0, space), full.substr(space + 1)};
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& state = *static_cast<FeedState*>(data);
    const auto [ns, local] = splitName(name);
    // Every item start appends a fresh UpdateItem, which the other handlers fill through
    // items.back().
    if (ns.empty() && local == "item") {
        state.inItem = true;
        state.items.emplace_back();
        return;
    }
    // Elements outside items, such as the channel's own title, are skipped.
    if (!state.inItem) {
        return;
    }
    state.text.clear();
    // Sparkle elements get a "sparkle:" prefix so onEnd can tell them from plain ones; each nested
    // child start resets the element and text.
    state.element = std::string(ns == kSparkle ? "sparkle:" : "") + std::string(local);
    if (ns.empty() && local == "enclosure") {
        UpdateItem& item = state.items.back();
        // Expat passes attributes as name, value pairs ending in a null name.
        for (int i = 0; attributes[i] != nullptr; i += 2) {
            const auto [attributeNs, attribute] = splitName(attributes[i]);
            const std::string value = attributes[i + 1];
            if (attributeNs.empty() && attribute == "url") {
                item.downloadAddress = value;
            } else if (attributeNs == kSparkle && attribute == "version" && item.version.empty()) {
                item.version = value;
            } else if (attributeNs == kSparkle && attribute == "shortVersionString" &&
                       item.shortVersion.empty()) {
                item.shortVersion = value;
            }
        }
    }
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
    auto& state = *static_cast<FeedState*>(data);
    const auto [ns, local] = splitName(name);
    if (ns.empty() && local == "item") {
        state.inItem = false;
        return;
    }
    if (!state.inItem) {
        return;
    }
    UpdateItem& item = state.items.back();
    // Text is assigned when the child closes, after all its pieces have arrived.
    if (state.element == "title") {
        item.title = state.text;
    } else if (state.element == "description") {
        item.notes = state.text;
    } else if (state.element == "sparkle:version") {
        item.version = state.text;
    } else if (state.element == "sparkle:shortVersionString") {
        item.shortVersion = state.text;
    }
    state.element.clear();
    state.text.clear();
}

void XMLCALL onText(void* data, const XML_Char* s, int length) {
    auto& state = *static_cast<FeedState*>(data);
    // Character data can come in several pieces, hence the appending; growth stops once the text
    // reaches the feed limit.
    if (state.inItem && !state.element.empty() && state.text.size() < kMaximumFeedSize) {
        state.text.append(s, static_cast<std::size_t>(length));
    }
}

int XMLCALL refuseExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*) {
    // Refusing makes the parse fail, so a feed that refers to an external entity yields an error
    // instead of being loaded.
    return XML_STATUS_ERROR;
}

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

UpdateFeedResult parseUpdateFeed(std::string_view xml) {
    UpdateFeedResult result;
    // Checked first so the size also fits the int that XML_Parse takes.
    if (xml.size() > kMaximumFeedSize) {
        result.error = "the update feed is too large";
        return result;
    }
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreateNS(nullptr, ' '), &XML_ParserFree);
    if (!parser) {
        result.error = "out of memory";
        return result;
    }
    FeedState state;
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetExternalEntityRefHandler(parser.get(), refuseExternalEntity);
    // The whole feed is one final buffer.
    if (XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE) !=
        XML_STATUS_OK) {
        result.error = std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
                       std::to_string(XML_GetCurrentLineNumber(parser.get()));
        return result;
    }
    // Only version, shortVersion and title are trimmed; a version-less item takes the short
    // version, and one with neither is dropped.
    for (UpdateItem& item : state.items) {
        item.version = trimmed(item.version);
        item.shortVersion = trimmed(item.shortVersion);
        item.title = trimmed(item.title);
        if (item.version.empty()) {
            item.version = item.shortVersion;
        }
        if (!item.version.empty()) {
            result.items.push_back(std::move(item));
        }
    }
    return result;
}

// Returns −1, 0 or 1 as a is older than, equal to or newer than b.
int compareVersions(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < a.size() || j < b.size()) {
        // Separators between parts do not count.
        while (i < a.size() && (a[i] == '.' || a[i] == '-' || a[i] == ' ')) {
            ++i;
        }
        while (j < b.size() && (b[j] == '.' || b[j] == '-' || b[j] == ' ')) {
            ++j;
        }
        // For "1.2" against "1.2.1", a ends first and rest is "1": not zeros, no letter, so −1.
        // For "1.2b1" against "1.2", rest is "b1": a letter, so −1. When both end, rest is empty,
        // counts as all zeros and gives 0.
        if (i >= a.size() || j >= b.size()) {
            // "1.2" against "1.2.1": the longer one is newer, unless what it adds is all zeros
            // or a pre-release mark ("1.2b1" comes before "1.2").
            const std::string_view rest = i < a.size() ? a.substr(i) : b.substr(j);
            if (rest.find_first_not_of("0.") == std::string_view::npos) {
                return 0;
            }
            const bool preRelease = std::isalpha(static_cast<unsigned char>(rest[0])) != 0;
            return (i < a.size()) != preRelease ? 1 : -1;
        }
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && isDigit(a[ei])) {
                ++ei;
            }
            while (ej < b.size() && isDigit(b[ej])) {
                ++ej;
            }
            std::string_view na = a.substr(i, ei - i);
            std::string_view nb = b.substr(j, ej - j);
            // Leading zeros are stripped, then the longer digit run is the larger number and equal
            // lengths compare digit by digit; nothing is converted, so long runs cannot overflow.
            // "010" against "9": "10" is longer, so 1.
            na.remove_prefix(std::min(na.find_first_not_of('0'), na.size()));
            nb.remove_prefix(std::min(nb.find_first_not_of('0'), nb.size()));
            if (na.size() != nb.size()) {
                return na.size() < nb.size() ? -1 : 1;
            }
            if (const int c = na.compare(nb); c != 0) {
                return c < 0 ? -1 : 1;
            }
            i = ei;
            j = ej;
        } else {
            // A letter part ("1.0b2") comes before a number part ("1.0.1").
            if (isDigit(a[i]) != isDigit(b[j])) {
                return isDigit(a[i]) ? 1 : -1;
            }
            // Two letters compare by character code: "1.0a" is older than "1.0b".
            if (a[i] != b[j]) {
                return a[i] < b[j] ? -1 : 1;
            }
            ++i;
            ++j;
        }
    }
    return 0;
}

std::optional<UpdateItem> newerUpdate(const std::vector<UpdateItem>& items,
                                      std::string_view runningVersion) {
    std::optional<UpdateItem> newest;
    for (const UpdateItem& item : items) {
        // Only strictly newer versions qualify, and of equal versions the first in the feed is
        // kept.
        if (compareVersions(item.version, runningVersion) > 0 &&
            (!newest || compareVersions(item.version, newest->version) > 0)) {
            newest = item;
        }
    }
    return newest;
}

void configureUpdateSettings(platform::SettingsStore& settings) {
    settings.setBool(kUpdateAutomaticChecks, false);
    settings.setBool(kUpdateAutomaticInstall, false);
    settings.remove(kUpdateSkippedVersion);
}

} // namespace tw::app
