// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {
inline namespace preview {

// The style of a colored run: the name of the component that colored it (its mode) and its
// foreground color (none when neither the settings nor the definition give one).
struct TextStyle {
    std::string mode;
    std::optional<ColorValue> color;
};

// Index into a StyleTable; 0 is plain text (no mode, no color).
using StyleId = std::uint32_t;
inline constexpr StyleId kPlainStyle = 0;

// Mode names interned as small numbers; 0 is "no mode".
using ModeId = std::uint32_t;
inline constexpr ModeId kNoMode = 0;
// A mode id that no character carries.
inline constexpr ModeId kUnusedMode = 0xFFFFFFFFu;

// The styles in use, each kept once, so a character's style is a small number.
class StyleTable {
public:
    StyleTable();

    StyleId intern(std::string_view mode, const std::optional<ColorValue>& color);
    const TextStyle& style(StyleId id) const { return styles_[id]; }
    ModeId modeOf(StyleId id) const { return modeOfStyle_[id]; }
    // The id of a mode name, kUnusedMode when no style has it yet.
    ModeId modeNamed(std::string_view mode) const;

private:
    std::vector<TextStyle> styles_;
    std::vector<ModeId> modeOfStyle_;
    std::vector<std::string> modes_;
};

} // namespace preview
} // namespace tw
