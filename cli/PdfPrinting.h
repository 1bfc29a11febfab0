#pragma once

#include <string>

namespace tw::cli {

// Prints an HTML page to a one-page US Letter PDF at path. False with a reason when it failed
// or when this build has no web engine.
bool printPageToPdf(const std::string& html, const std::string& path, std::string& error);

} // namespace tw::cli
