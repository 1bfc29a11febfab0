// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorList.h"

#include <bitset>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {
inline namespace preview {

// The UTF-16 code units that make up a word for a keyword list.
class Charset {
public:
    explicit Charset(std::u16string_view members);
    bool contains(char16_t c) const { return members_.test(c); }

private:
    std::bitset<0x10000> members_;
};

enum class SyntaxComponentType { blockComment, oneLineComment, string, tag, keywords, other };

// One entry of the component layout. Markers are UTF-16 like the text they are looked for in.
struct SyntaxComponent {
    SyntaxComponentType type = SyntaxComponentType::other;
    std::string name;
    std::optional<std::vector<ColorListElement>> color;
    std::optional<std::u16string> start;
    std::optional<std::u16string> end;
    std::optional<std::u16string> escapeChar;
    std::optional<std::string> ignoredComponent;
    std::optional<std::vector<std::u16string>> keywords;
    std::shared_ptr<const Charset> charset;
};

// The older layout of fixed keys, used when a definition has no component list.
struct FixedKeySyntax {
    std::optional<std::u16string> blockCommentStart, blockCommentEnd;
    std::optional<std::u16string> blockComment2Start, blockComment2End;
    std::optional<std::u16string> oneLineCommentStart;
    std::optional<std::u16string> tagStart, tagEnd;
    std::optional<std::string> tagIgnoredStyle;
    std::optional<std::u16string> stringEscapeChar;
    std::shared_ptr<const Charset> identifiersCharset;
    std::vector<std::u16string> identifiers;
    std::optional<std::vector<std::u16string>> identifiers2;
    std::vector<std::u16string> preprocessorDirectives;
};

// A syntax definition for the template editor's colorizer.
struct SyntaxDefinition {
    // Present in the component layout; absent selects the fixed-key layout.
    std::optional<std::vector<SyntaxComponent>> components;
    FixedKeySyntax fixedKeys;
};

// Reads a definition from a property list; none when the bytes are not a keyed property list.
std::optional<SyntaxDefinition> parseSyntaxDefinition(std::string_view propertyList);

// The shipped "HTML" definition, read once.
std::shared_ptr<const SyntaxDefinition> shippedHtmlSyntaxDefinition();

} // namespace preview
} // namespace tw
