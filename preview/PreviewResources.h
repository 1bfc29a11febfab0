// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace tw {
inline namespace preview {

// The files the preview ships, compiled into the program: "Web.html", "Stripes.html",
// "Squares.html" (the default templates), "HTML.plist" (the template editor's syntax
// definition) and "SyntaxColorDefaults.plist" (its default colors). Absent for another name.
std::optional<std::string_view> previewResource(std::string_view name);

} // namespace preview
} // namespace tw
