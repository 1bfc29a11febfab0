// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tw::platform {

// A key combination in the stored form: the layout-independent key code (on Linux the X11/XKB
// key code) and the modifiers as classic hot-key bits. Linux keys map as the Mac keyboard's do
// under Qt: Ctrl is command, Super/Meta is control, Alt is option.
struct KeyCombo {
    std::int32_t keyCode = -1;
    std::uint32_t modifiers = 0;

    // Only a combination with a key and at least one modifier can be registered.
    bool isValid() const { return keyCode >= 0 && modifiers != 0; }
    friend bool operator==(const KeyCombo&, const KeyCombo&) = default;
};

namespace classic {
inline constexpr std::uint32_t command = 256;
inline constexpr std::uint32_t shift = 512;
inline constexpr std::uint32_t option = 2048;
inline constexpr std::uint32_t control = 4096;
inline constexpr std::uint32_t function = 8388608;
} // namespace classic

// The recorder's form of the modifiers.
namespace eventflags {
inline constexpr std::uint64_t shift = 131072;
inline constexpr std::uint64_t control = 262144;
inline constexpr std::uint64_t option = 524288;
inline constexpr std::uint64_t command = 1048576;
inline constexpr std::uint64_t function = 8388608;
} // namespace eventflags

// Converts bit by bit; bits of neither form are dropped.
inline std::uint32_t classicModifiersFromEventFlags(std::uint64_t flags) {
    std::uint32_t modifiers = 0;
    modifiers |= (flags & eventflags::command) ? classic::command : 0U;
    modifiers |= (flags & eventflags::shift) ? classic::shift : 0U;
    modifiers |= (flags & eventflags::option) ? classic::option : 0U;
    modifiers |= (flags & eventflags::control) ? classic::control : 0U;
    modifiers |= (flags & eventflags::function) ? classic::function : 0U;
    return modifiers;
}

inline std::uint64_t eventFlagsFromClassicModifiers(std::uint32_t modifiers) {
    std::uint64_t flags = 0;
    flags |= (modifiers & classic::command) ? eventflags::command : 0U;
    flags |= (modifiers & classic::shift) ? eventflags::shift : 0U;
    flags |= (modifiers & classic::option) ? eventflags::option : 0U;
    flags |= (modifiers & classic::control) ? eventflags::control : 0U;
    flags |= (modifiers & classic::function) ? eventflags::function : 0U;
    return flags;
}

} // namespace tw::platform
