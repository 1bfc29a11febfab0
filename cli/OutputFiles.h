// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tw::cli {

// Now, in seconds since 2001-01-01.
double secondsSinceReferenceDate();

// A path no file can be written at (a loop of symbolic links, a missing folder, a folder) is
// bad input: a UsageError "PATH: why; nothingDone". A write that fails later (a full disk) is
// not: its caller reports it as an error.
void refuseUnusableOutputPath(const std::string& path, const char* nothingDone);

// Removes the temporary files that runs killed while writing the file left beside it (those at
// least as old as the application lets its own ones be).
void removeLeftTemporaryFiles(const std::string& path);

} // namespace tw::cli
