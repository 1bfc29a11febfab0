// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Expected.h"

#include <string>

namespace tw::platform {

// Prints an HTML page to a one-page PDF document.
class PdfExport {
public:
    virtual ~PdfExport() = default;
    // Writes the file; a pdfFailed problem with the reason when it could not.
    virtual Expected<void> exportPage(const std::string& html, const std::string& path) = 0;
};

} // namespace tw::platform
