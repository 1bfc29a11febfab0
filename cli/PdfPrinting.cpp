// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfPrinting.h"

#include "ModuleLoader.h"
#include "QtModuleEntries.h"

#include <array>

namespace tw::cli {

platform::Expected<void> printPageToPdf(const std::string& html, const std::string& path) {
    const auto failed = [&path](std::string reason) {
        return platform::Problem{platform::ProblemKind::pdfFailed, std::move(reason), path, {}};
    };
    const auto entry = loadModuleEntry(TINTWELL_CLI_PDF_MODULE, TINTWELL_CLI_PRINT_PDF);
    if (!entry) {
        return failed("this build has no web engine to print PDF files (" + entry.problem().detail +
                      ")");
    }
    const auto print = reinterpret_cast<TintwellCliPrintPdf>(*entry);
    std::array<char, 1024> reason{};
    if (print(html.data(), html.size(), path.c_str(), reason.data(), reason.size()) == 0) {
        return failed(reason.data());
    }
    return {};
}

} // namespace tw::cli
