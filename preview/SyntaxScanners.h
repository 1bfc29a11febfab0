// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SyntaxDefinition.h"
#include "SyntaxStyles.h"

#include <span>
#include <string_view>

namespace tw {
inline namespace preview {

// The styled copy a recoloring builds: the characters of the range and one style per character.
// Each scanner runs over the whole copy from its start and gives every run it finds exactly the
// given style, replacing what the run had. A scanner given an empty marker does nothing.
struct StyledCopy {
    std::u16string_view text;
    std::span<StyleId> styles;
    const StyleTable& table;

    ModeId modeAt(std::size_t index) const { return table.modeOf(styles[index]); }
    void color(std::size_t from, std::size_t to, StyleId style);
};

// Strings from start to end; an end marker right after the escape character (the first unit of
// escape) does not close the string. An unclosed string runs to the end of the text.
void colorStrings(StyledCopy& copy, std::u16string_view start, std::u16string_view end,
                  std::u16string_view escape, StyleId style);

// Block comments from start to end; an unclosed comment runs to the end of the text.
void colorComments(StyledCopy& copy, std::u16string_view start, std::u16string_view end,
                   StyleId style);

// From start to the next line feed or carriage return (not included) or the end of the text.
void colorOneLineComment(StyledCopy& copy, std::u16string_view start, StyleId style);

// Every occurrence of word that no charset character touches on either side; without a charset
// every occurrence.
void colorIdentifier(StyledCopy& copy, std::u16string_view word, const Charset* charset,
                     StyleId style);

// Tags from start to end. Markers on characters whose mode is ignoredMode neither open nor
// close a tag; pass kUnusedMode to ignore nothing. An unclosed tag runs to the end of the text.
void colorTag(StyledCopy& copy, std::u16string_view start, std::u16string_view end,
              ModeId ignoredMode, StyleId style);

} // namespace preview
} // namespace tw
