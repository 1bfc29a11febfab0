// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Expected.h"

#include <string>

namespace tw::cli {

// Prints an HTML page to a one-page US Letter PDF at path. A pdfFailed problem with the reason
// when it failed or when the web engine module cannot be loaded.
platform::Expected<void> printPageToPdf(const std::string& html, const std::string& path);

} // namespace tw::cli
