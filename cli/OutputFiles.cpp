// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputFiles.h"

#include "CommandLine.h"
#include "library/ArchiveFiles.h"

#include <chrono>

namespace tw::cli {

double secondsSinceReferenceDate() {
    using namespace std::chrono;
    // system_clock counts from the Unix epoch, and duration<double> keeps the fraction of a
    // second. Subtracting the reference offset moves the count to 2001-01-01.
    return duration<double>(system_clock::now().time_since_epoch()).count() -
           library::kReferenceDateUnixSeconds;
}

void refuseUnusableOutputPath(const std::string& path, const char* nothingDone) {
    // An empty optional means the path is usable; a reason is turned into bad input, which main
    // reports with status 2.
    if (const auto problem = library::unusableFilePathProblem(path)) {
        throw UsageError(path + ": " + *problem + "; " + nothingDone);
    }
}

void removeLeftTemporaryFiles(const std::string& path) {
    // The current time is passed so that the age of each temporary file can be judged against it.
    library::removeStaleTemporaryFilesOf(path, secondsSinceReferenceDate());
}

} // namespace tw::cli
