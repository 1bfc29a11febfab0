// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tw::testing {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs tintwell-cli with the arguments, each passed as one word.
CliResult runCli(const std::vector<std::string>& args);

// Runs tintwell-cli with an argument text that the shell splits (quotes allowed).
CliResult runCliCommandLine(const std::string& arguments);

} // namespace tw::testing
