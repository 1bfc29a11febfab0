// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace tw {
inline namespace exchange {

// The files the exports ship, compiled into the program: "ExportPage.html" (the skeleton of the
// export page). Absent for another name.
std::optional<std::string_view> exchangeResource(std::string_view name);

} // namespace exchange
} // namespace tw
