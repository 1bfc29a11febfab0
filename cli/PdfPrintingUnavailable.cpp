/*
 * The PDF printing of builds without a web engine: it always fails, with a reason saying so.
 */
#include "PdfPrinting.h"

namespace tw::cli {

bool printPageToPdf(const std::string&, const std::string&, std::string& error) {
    error = "this build has no web engine to print PDF files";
    return false;
}

} // namespace tw::cli
