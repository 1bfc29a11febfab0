// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/Value.h"
#include "qt/support/QtText.h"

#include <QString>
#include <string_view>

namespace tw::qt {

// The most of a text a row of a list, a label or a tip shows.
inline constexpr std::size_t kLongestShownText = 1000;

// UTF-8 text from the core as a row of a list shows it: cut after kLongestShownText bytes (at a
// character's start) with an ellipsis. A library may hold a text of megabytes that thousands of
// records share; each row holds a copy of what it shows.
inline QString qsShown(std::string_view text) {
    if (text.size() <= kLongestShownText) {
        return qs(text);
    }
    std::size_t end = kLongestShownText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end; // not in the middle of a character
    }
    return qs(text.substr(0, end)) + QChar(0x2026);
}

// The text under key of a record as a row shows it, read in place: a long text shared by many
// records is neither copied whole nor shown whole once per row. Empty when absent or not a
// text.
inline QString shownTextOf(const library::Record& record, std::string_view key) {
    const library::Value* value = record.find(key);
    const std::string* text = value ? value->text() : nullptr;
    return text ? qsShown(*text) : QString();
}

} // namespace tw::qt
