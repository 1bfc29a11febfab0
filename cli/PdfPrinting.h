// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tw::cli {

// Prints an HTML page to a one-page US Letter PDF at path. False with a reason when it failed
// or when the web engine module cannot be loaded.
bool printPageToPdf(const std::string& html, const std::string& path, std::string& error);

} // namespace tw::cli
