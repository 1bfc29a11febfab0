// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyntaxStyles.h"

namespace tw {
inline namespace preview {

// Slot 0 of each table is a placeholder: styles_[0] is plain text with mode kNoMode, and modes_[0]
// is the empty name. The searches below start at 1, so they never return slot 0.
StyleTable::StyleTable() : styles_{TextStyle{}}, modeOfStyle_{kNoMode}, modes_{std::string()} {}

StyleId StyleTable::intern(std::string_view mode, const std::optional<ColorValue>& color) {
    // A linear search keeps each (mode, color) pair once, so interning the same pair again returns
    // the id it already has.
    for (std::size_t i = 1; i < styles_.size(); ++i) {
        if (styles_[i].mode == mode && styles_[i].color == color) {
            return static_cast<StyleId>(i);
        }
    }
    // A new color for a known mode reuses that mode's id; only an unseen name grows modes_.
    ModeId modeId = modeNamed(mode);
    if (modeId == kUnusedMode) {
        modes_.emplace_back(mode);
        modeId = static_cast<ModeId>(modes_.size() - 1);
    }
    styles_.push_back({std::string(mode), color});
    modeOfStyle_.push_back(modeId);
    return static_cast<StyleId>(styles_.size() - 1);
}

ModeId StyleTable::modeNamed(std::string_view mode) const {
    for (std::size_t i = 1; i < modes_.size(); ++i) {
        if (modes_[i] == mode) {
            return static_cast<ModeId>(i);
        }
    }
    return kUnusedMode;
}

} // namespace preview
} // namespace tw
