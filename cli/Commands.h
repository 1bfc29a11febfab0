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

} // namespace tw::cli
