// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// "0 0.5 1" for {0, 0.5, 1}; no terminating NUL.
std::string componentsText(const std::vector<double>& values);

// The numbers of a component text; a trailing NUL is allowed. None when the text holds
// anything but numbers, or more than maxCount of them.
std::optional<std::vector<double>> parseComponentsText(const std::string& text,
                                                       std::size_t maxCount = 8);

} // namespace tw::library
