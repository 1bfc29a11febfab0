// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QPageSize>
#include <QString>

namespace tw::qt {

// The sheet of the user's paper locale (LC_PAPER): US Letter in North America and the few
// other places that use it, A4 elsewhere and where the locale does not say.
QPageSize userPaperSize();
// The sheet of the size in millimetres as the locale gives it: Letter and A4 by name.
QPageSize paperSizeOf(int widthMm, int heightMm);

// Lays an HTML page out with the web engine and prints it to a one-page PDF: the sheet given
// (the user's paper by default), 36-point margins, the page scaled down to fit the sheet,
// centered across and starting at the top, backgrounds printed. Runs a local event loop until
// the file is written.
class PdfPageExporter {
public:
    // True when the PDF was written; otherwise false with a reason in errorMessage (the
    // system's, "No space left on device", when the file could not be written). The file at
    // path is replaced only by a complete PDF.
    static bool exportPage(const QString& html, const QString& path, QString* errorMessage,
                           const QPageSize& sheet = userPaperSize());
    // The PDF's bytes in pdf, for a caller that writes the file itself.
    static bool printPage(const QString& html, QByteArray* pdf, QString* errorMessage,
                          const QPageSize& sheet = userPaperSize());
};

} // namespace tw::qt
