// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyntaxDefinition.h"

#include "PreviewResources.h"
#include "PropertyList.h"
#include "colormodel/DiagnosticLog.h"
#include "colormodel/Utf.h"

namespace tw {
inline namespace preview {

namespace {

// Gives none for a missing key or a value that is not a string. Otherwise the string is converted
// from UTF-8 to UTF-16 for matching against the text.
std::optional<std::u16string> textOf(const PropertyListValue& owner, std::string_view key) {
    const auto* value = owner.find(key);
    if (!value || !value->string()) {
        return std::nullopt;
    }
    return utf16FromUtf8(*value->string(), MalformedUtf8::announcedSequence);
}

// Same rule as `textOf`, but the text stays UTF-8 for names compared with mode names.
std::optional<std::string> utf8TextOf(const PropertyListValue& owner, std::string_view key) {
    const auto* value = owner.find(key);
    if (!value || !value->string()) {
        return std::nullopt;
    }
    return *value->string();
}

// Non-string items are skipped. An array with no strings still gives a present empty list, which
// `colorWithComponents` uses instead of the settings.
std::optional<std::vector<std::u16string>> wordsOf(const PropertyListValue& owner,
                                                   std::string_view key) {
    const auto* value = owner.find(key);
    if (!value || !value->array()) {
        return std::nullopt;
    }
    std::vector<std::u16string> words;
    for (const auto& item : *value->array()) {
        if (const auto* text = item.string()) {
            words.push_back(utf16FromUtf8(*text, MalformedUtf8::announcedSequence));
        }
    }
    return words;
}

// Number and string items are kept in order; other items are dropped.
std::optional<std::vector<ColorListElement>> colorListOf(const PropertyListValue& owner,
                                                         std::string_view key) {
    const auto* value = owner.find(key);
    if (!value || !value->array()) {
        return std::nullopt;
    }
    std::vector<ColorListElement> list;
    for (const auto& item : *value->array()) {
        if (const auto* number = item.number()) {
            list.emplace_back(*number);
        } else if (const auto* text = item.string()) {
            list.emplace_back(*text);
        }
    }
    return list;
}

// A missing charset gives null, and `colorIdentifier` then does no word-boundary check.
std::shared_ptr<const Charset> charsetOf(const PropertyListValue& owner, std::string_view key) {
    if (const auto members = textOf(owner, key)) {
        return std::make_shared<const Charset>(*members);
    }
    return nullptr;
}

// A missing or unknown type gives `other`, which the colorizer skips.
SyntaxComponentType typeNamed(std::string_view name) {
    if (name == "BlockComment") {
        return SyntaxComponentType::blockComment;
    }
    if (name == "OneLineComment") {
        return SyntaxComponentType::oneLineComment;
    }
    if (name == "String") {
        return SyntaxComponentType::string;
    }
    if (name == "Tag") {
        return SyntaxComponentType::tag;
    }
    if (name == "Keywords") {
        return SyntaxComponentType::keywords;
    }
    return SyntaxComponentType::other;
}

// Each field is read independently; an absent key leaves that field none, or empty for the type
// and name.
SyntaxComponent componentOf(const PropertyListValue& entry) {
    SyntaxComponent c;
    c.type = typeNamed(utf8TextOf(entry, "Type").value_or(""));
    c.name = utf8TextOf(entry, "Name").value_or("");
    c.color = colorListOf(entry, "Color");
    c.start = textOf(entry, "Start");
    c.end = textOf(entry, "End");
    c.escapeChar = textOf(entry, "EscapeChar");
    c.ignoredComponent = utf8TextOf(entry, "IgnoredComponent");
    c.keywords = wordsOf(entry, "Keywords");
    c.charset = charsetOf(entry, "Charset");
    return c;
}

FixedKeySyntax fixedKeysOf(const PropertyListValue& root) {
    FixedKeySyntax f;
    f.blockCommentStart = textOf(root, "BlockComment:Start");
    f.blockCommentEnd = textOf(root, "BlockComment:End");
    f.blockComment2Start = textOf(root, "BlockComment2:Start");
    f.blockComment2End = textOf(root, "BlockComment2:End");
    f.oneLineCommentStart = textOf(root, "OneLineComment:Start");
    f.tagStart = textOf(root, "Tag:Start");
    f.tagEnd = textOf(root, "Tag:End");
    f.tagIgnoredStyle = utf8TextOf(root, "Tag:IgnoredStyle");
    f.stringEscapeChar = textOf(root, "String:EscapeChar");
    f.identifiersCharset = charsetOf(root, "Identifiers:Charset");
    // The identifier and directive lists default to empty. `identifiers2` stays optional because
    // its absence makes the colorizer use the user identifiers instead.
    f.identifiers = wordsOf(root, "Identifiers").value_or(std::vector<std::u16string>{});
    f.identifiers2 = wordsOf(root, "Identifiers2");
    f.preprocessorDirectives =
        wordsOf(root, "PreprocessorDirectives").value_or(std::vector<std::u16string>{});
    return f;
}

} // namespace

// Each UTF-16 unit sets its own bit. The bitset covers all 65536 values, so any `char16_t` is in
// range, and surrogate halves are stored separately.
Charset::Charset(std::u16string_view members) {
    for (const char16_t c : members) {
        members_.set(c);
    }
}

std::optional<SyntaxDefinition> parseSyntaxDefinition(std::string_view propertyList) {
    const auto root = parsePropertyList(propertyList);
    if (!root || !root->dictionary()) {
        return std::nullopt;
    }
    SyntaxDefinition definition;
    // A Components array, even an empty one, selects the component layout, and entries that are
    // not dictionaries are dropped. Without such an array, the fixed keys are used.
    if (const auto* list = root->find("Components"); list && list->array()) {
        definition.components.emplace();
        for (const auto& entry : *list->array()) {
            if (entry.dictionary()) {
                definition.components->push_back(componentOf(entry));
            }
        }
    }
    // The fixed keys are read in every case but are used only when there is no component list.
    definition.fixedKeys = fixedKeysOf(*root);
    return definition;
}

std::shared_ptr<const SyntaxDefinition> shippedHtmlSyntaxDefinition() {
    // Read on the first call only. A failure is logged and gives an empty definition, which falls
    // back to the fixed-key layout.
    static const std::shared_ptr<const SyntaxDefinition> shipped = [] {
        const auto bytes = previewResource("HTML.plist");
        auto definition = bytes ? parseSyntaxDefinition(*bytes) : std::nullopt;
        if (!definition) {
            logDiagnostic("ERROR: the HTML syntax definition cannot be read");
            return std::make_shared<const SyntaxDefinition>();
        }
        return std::make_shared<const SyntaxDefinition>(std::move(*definition));
    }();
    return shipped;
}

} // namespace preview
} // namespace tw
