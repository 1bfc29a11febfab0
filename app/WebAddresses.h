// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The product's web pages. The build may set each address (-DTINTWELL_URL_HOME=... and so on).

#ifndef TINTWELL_URL_HOME
#define TINTWELL_URL_HOME "https://tintwell.app/"
#endif
#ifndef TINTWELL_URL_SUPPORT
// A build definition must be a string literal, since each one initializes a const char* below; any
// left undefined falls back to the default here.
#define TINTWELL_URL_SUPPORT "https://tintwell.app/support/"
#endif
#ifndef TINTWELL_URL_MANUAL
#define TINTWELL_URL_MANUAL "https://tintwell.app/manual/"
#endif
#ifndef TINTWELL_URL_THEORY
#define TINTWELL_URL_THEORY "https://tintwell.app/color-theory/"
#endif
#ifndef TINTWELL_URL_PALETTES
#define TINTWELL_URL_PALETTES "https://tintwell.app/palettes/"
#endif
#ifndef TINTWELL_URL_COLOR_PICKER
#define TINTWELL_URL_COLOR_PICKER "https://tintwell.app/color-picker/"
#endif

namespace tw::app::web {

// Inline constexpr, so every file including this header shares one definition of each pointer.
inline constexpr const char* kHomePage = TINTWELL_URL_HOME;
inline constexpr const char* kSupportPage = TINTWELL_URL_SUPPORT;
inline constexpr const char* kManualPage = TINTWELL_URL_MANUAL;
inline constexpr const char* kColorTheoryPage = TINTWELL_URL_THEORY;
inline constexpr const char* kPalettesPage = TINTWELL_URL_PALETTES;
inline constexpr const char* kColorPickerPage = TINTWELL_URL_COLOR_PICKER;

} // namespace tw::app::web
