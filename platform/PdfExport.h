// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tw::platform {

// Prints an HTML page to a one-page PDF document.
class PdfExport {
public:
    virtual ~PdfExport() = default;
    // True when the file was written; otherwise false with a reason in errorMessage.
    virtual bool exportPage(const std::string& html, const std::string& path,
                            std::string& errorMessage) = 0;
};

} // namespace tw::platform
