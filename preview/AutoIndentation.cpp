// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoIndentation.h"

#include <optional>

namespace tw {
inline namespace preview {

namespace {

bool isLineBreak(char16_t c) {
    return c == u'\n' || c == u'\r';
}
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

} // namespace

bool isReturn(std::u16string_view replacement) {
    return replacement == u"\n" || replacement == u"\r";
}

std::u16string indentationAfterReturn(std::u16string_view text, std::size_t returnLocation) {
    const std::size_t start = returnLocation == 0 ? 0 : returnLocation - 1;
    if (start >= text.size()) {
        return {};
    }
    // Walk back to the start of the line, keeping the whitespace run seen last, which is the
    // line's leading whitespace when the walk ends inside it.
    std::optional<std::size_t> runLast;
    std::size_t lineStart = 0;
    for (std::size_t x = start + 1; x-- > 0;) {
        const char16_t c = text[x];
        if (isLineBreak(c)) {
            lineStart = x + 1;
            break;
        }
        if (isBlank(c)) {
            if (!runLast) {
                runLast = x;
            }
        } else {
            runLast.reset();
        }
    }
    if (!runLast) {
        return {};
    }
    return std::u16string(text.substr(lineStart, *runLast - lineStart + 1));
}

} // namespace preview
} // namespace tw
