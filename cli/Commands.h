// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tw::cli {

// Each command takes the arguments after its name and returns the exit status. Bad input is
// reported by throwing UsageError.
int runInfo(const std::vector<std::string>& args);
int runScheme(const std::vector<std::string>& args);
int runName(const std::vector<std::string>& args);
int runNames(const std::vector<std::string>& args);
int runLibrary(const std::vector<std::string>& args);
int runPreview(const std::vector<std::string>& args);
int runExport(const std::vector<std::string>& args);
int runImport(const std::vector<std::string>& args);
int runConvert(const std::vector<std::string>& args);
int runContrast(const std::vector<std::string>& args);
int runSimulate(const std::vector<std::string>& args);
int runDelta(const std::vector<std::string>& args);
int runAudit(const std::vector<std::string>& args);
// Runs the desktop application's picker (`tintwell --pick --print`).
int runPick(const std::vector<std::string>& args);
// Offered only in builds with the image module (TINTWELL_CLI_IMAGE).
int runImage(const std::vector<std::string>& args);

} // namespace tw::cli
