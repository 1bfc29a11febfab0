// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfPrinting.h"

#include "ModuleLoader.h"
#include "QtModuleEntries.h"

#include <array>

namespace tw::cli {

bool printPageToPdf(const std::string& html, const std::string& path, std::string& error) {
    const auto print = reinterpret_cast<TintwellCliPrintPdf>(
        loadModuleEntry(TINTWELL_CLI_PDF_MODULE, TINTWELL_CLI_PRINT_PDF, error));
    if (print == nullptr) {
        error = "this build has no web engine to print PDF files (" + error + ")";
        return false;
    }
    std::array<char, 1024> reason{};
    if (print(html.data(), html.size(), path.c_str(), reason.data(), reason.size()) == 0) {
        error = reason.data();
        return false;
    }
    return true;
}

} // namespace tw::cli
