// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyntaxScanners.h"

#include "colormodel/TextScanner.h"

#include <algorithm>

namespace tw {
inline namespace preview {

namespace {

constexpr auto npos = std::u16string_view::npos;

} // namespace

// Positions are relative to the copy. The end is clamped to the copy's length, and an empty or
// inverted span colors nothing.
void StyledCopy::color(std::size_t from, std::size_t to, StyleId style) {
    to = std::min(to, styles.size());
    if (from < to) {
        std::fill(styles.begin() + static_cast<std::ptrdiff_t>(from),
                  styles.begin() + static_cast<std::ptrdiff_t>(to), style);
    }
}

// Finds a start marker, then the first end marker after it that is not directly preceded by the
// first unit of escape. Example with escape \: in "a\"b" the quote at 3 follows \, so the search
// goes on to the quote at 5, and units 0 to 5 are colored. `text[e-1]` is always valid because e
// is past a non-empty start marker.
void colorStrings(StyledCopy& copy, std::u16string_view start, std::u16string_view end,
                  std::u16string_view escape, StyleId style) {
    if (start.empty() || end.empty()) {
        return;
    }
    const std::u16string_view text = copy.text;
    const std::size_t n = text.size();
    const bool escaping = !escape.empty();
    const char16_t escapeUnit = escaping ? escape.front() : u'\0';
    std::size_t position = 0;
    for (;;) {
        const std::size_t s = text.find(start, position);
        if (s == npos) {
            return;
        }
        position = s + start.size();
        bool unclosedAtEnd = false;
        while (position < n) {
            const std::size_t e = text.find(end, position);
            // An unclosed string colors to the end and stops the scan, since nothing after it can
            // start a new string.
            if (e == npos) {
                // No end marker: the scan runs off the end and the string with it.
                position = n;
                unclosedAtEnd = true;
                break;
            }
            position = e + end.size();
            if (!(escaping && text[e - 1] == escapeUnit)) {
                break;
            }
        }
        copy.color(s, position, style);
        if (unclosedAtEnd) {
            return;
        }
    }
}

// Block comments do not nest: the first end marker after the start closes the comment. The end is
// searched only after the start marker, so a marker can't close itself. An unclosed comment colors
// to the end, after which the next search finds nothing.
void colorComments(StyledCopy& copy, std::u16string_view start, std::u16string_view end,
                   StyleId style) {
    if (start.empty() || end.empty()) {
        return;
    }
    const std::u16string_view text = copy.text;
    std::size_t position = 0;
    for (;;) {
        const std::size_t s = text.find(start, position);
        if (s == npos) {
            return;
        }
        const std::size_t e = text.find(end, s + start.size());
        position = e == npos ? text.size() : e + end.size();
        copy.color(s, position, style);
    }
}

// Colors from each start marker up to the line break that `skipUpToCharactersFromSet` reaches, or
// to the end of the copy. The next search resumes there.
void colorOneLineComment(StyledCopy& copy, std::u16string_view start, StyleId style) {
    if (start.empty()) {
        return;
    }
    TextScanner scanner{copy.text};
    for (;;) {
        const std::size_t s = copy.text.find(start, scanner.scanLocation);
        if (s == npos) {
            return;
        }
        scanner.scanLocation = s + start.size();
        skipUpToCharactersFromSet(scanner, std::u16string_view(u"\n\r"));
        copy.color(s, scanner.scanLocation, style);
    }
}

// With a charset, a match counts only when no charset member directly adjoins it on either side.
// Example with letters as the charset and the word "if": in "gift if", the match at 1 follows 'g'
// and is skipped, while the match at 5 is colored.
void colorIdentifier(StyledCopy& copy, std::u16string_view word, const Charset* charset,
                     StyleId style) {
    if (word.empty()) {
        return;
    }
    const std::u16string_view text = copy.text;
    const std::size_t n = text.size();
    std::size_t position = 0;
    if (charset) {
        while (position < n && !charset->contains(text[position])) {
            ++position;
        }
    }
    for (;;) {
        const std::size_t p = text.find(word, position);
        if (p == npos) {
            return;
        }
        const std::size_t after = p + word.size();
        position = after;
        if (charset) {
            if (p > 0 && charset->contains(text[p - 1])) {
                continue;
            }
            if (after < n && charset->contains(text[after])) {
                continue;
            }
        }
        copy.color(p, after, style);
    }
}

// A start marker sitting in the ignored mode is skipped, and end markers in that mode are passed
// over. An unclosed tag colors to the end. Start markers inside a tag become part of it, because
// the search resumes after the tag.
void colorTag(StyledCopy& copy, std::u16string_view start, std::u16string_view end,
              ModeId ignoredMode, StyleId style) {
    if (start.empty() || end.empty()) {
        return;
    }
    const std::u16string_view text = copy.text;
    const std::size_t n = text.size();
    std::size_t position = 0;
    for (;;) {
        const std::size_t s = text.find(start, position);
        if (s == npos) {
            return;
        }
        const ModeId startMode = copy.modeAt(s);
        position = s + start.size();
        if (startMode == ignoredMode) {
            continue;
        }
        while (position < n) {
            const std::size_t e = text.find(end, position);
            if (e == npos) {
                position = n;
                break;
            }
            const ModeId endMode = copy.modeAt(e);
            position = e + end.size();
            if (endMode != ignoredMode) {
                break;
            }
        }
        copy.color(s, position, style);
    }
}

} // namespace preview
} // namespace tw
