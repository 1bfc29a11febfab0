// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tw::library {

// The only classes a library file may hold.
enum class ArchiveClass { dictionary, array, string, data, date, color, colorSpace, indexSet };

// The accepted class of a platform class name (mutable and immutable variants alike).
std::optional<ArchiveClass> archiveClassNamed(std::string_view name);

// The class name written for the class, and its chain of superclasses as written in
// "$classes".
std::string_view archiveClassName(ArchiveClass cls);
const std::vector<std::string_view>& archiveClassChain(ArchiveClass cls);

} // namespace tw::library
