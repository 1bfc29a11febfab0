// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <optional>
#include <string>
#include <vector>

namespace tw::library {

// The component texts of archived colors: ASCII decimal numbers separated by single spaces,
// written like C "%.10g".

// Writes the text of one component at out and returns its end: at most kLongestComponentText
// characters, no NUL.
inline constexpr std::size_t kLongestComponentText = 32;
char* writeComponentText(char* out, double value);

// Writes the texts of count values separated by single spaces at out (room for count times
// kLongestComponentText + 1) and returns the end; no NUL.
char* writeComponentsText(char* out, const double* values, std::size_t count);

// The payload archives keep for a color of a calibrated or device space (under NSRGB, NSWhite
// or NSCMYK): its components, then alpha only when it is not 1, and a NUL. Writes it at out
// and returns the end; null, writing nothing, for a color of a profile-based space.
inline constexpr std::size_t kLongestLegacyPayload = 5 * (kLongestComponentText + 1) + 1;
char* writeLegacyPayload(char* out, const ColorValue& color);
// The same of up to four components and alpha.
char* writeLegacyPayload(char* out, const double* components, std::size_t count, double alpha);

// "0 0.5 1" for {0, 0.5, 1}; no terminating NUL.
std::string componentsText(const std::vector<double>& values);

// The numbers of a component text; a trailing NUL is allowed. None when the text holds
// anything but numbers, or more than maxCount of them.
std::optional<std::vector<double>> parseComponentsText(const std::string& text,
                                                       std::size_t maxCount = 8);

} // namespace tw::library
