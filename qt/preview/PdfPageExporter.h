// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tw::qt {

// Lays an HTML page out with the web engine and prints it to a one-page PDF: US Letter,
// 36-point margins, the page scaled down to fit the sheet and centered on it, backgrounds
// printed. Runs a local event loop until the file is written.
class PdfPageExporter {
public:
    // True when the PDF was written; otherwise false with a reason in errorMessage. The file
    // at path is replaced only by a complete PDF.
    static bool exportPage(const QString& html, const QString& path, QString* errorMessage);
};

} // namespace tw::qt
