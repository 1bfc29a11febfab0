// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Expected.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw::cli {

// Prints an HTML page to a one-page US Letter PDF: its bytes. A pdfFailed problem with the
// reason when the page could not be printed or the web engine module cannot be loaded. What the
// engine writes to standard error (its processes' diagnostics) is kept back, and shown only when
// the printing fails.
platform::Expected<std::vector<std::uint8_t>> printPageToPdf(const std::string& html);

} // namespace tw::cli
