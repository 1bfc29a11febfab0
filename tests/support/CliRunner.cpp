// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace tw::testing {

namespace {

// Wraps the text in single quotes for the POSIX shell. Each quote inside becomes '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// Reads 4096 bytes at a time until fread gives 0, at end of file or on error.
std::string readAll(FILE* file) {
    std::string text;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        text.append(buffer.data(), n);
    }
    return text;
}

} // namespace

// Standard output comes through the popen pipe, and standard error goes to a temporary file. Its
// name joins the process id with a counter, so concurrent test processes and repeated calls each
// get their own file.
CliResult runCliCommandLine(const std::string& arguments) {
    static std::atomic<int> counter{0};
    const auto errFile = std::filesystem::temp_directory_path() /
                         ("tintwell-cli-stderr-" + std::to_string(::getpid()) + "-" +
                          std::to_string(counter++) + ".txt");
    const std::string command =
        std::string(TINTWELL_CLI_PATH) + " " + arguments + " 2>" + quoted(errFile.string());
    CliResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        // The result keeps status -1 and empty texts when the shell cannot be started.
        return result;
    }
    result.out = readAll(pipe);
    const int raw = pclose(pipe);
    // A run ended by a signal has no exit code and reads as -1.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        result.err = readAll(f);
        std::fclose(f);
    }
    std::filesystem::remove(errFile);
    return result;
}

// Quotes each argument and joins them with spaces, so the shell passes each one as a single word,
// spaces and quotes included.
CliResult runCli(const std::vector<std::string>& args) {
    std::string line;
    for (const auto& a : args) {
        line += (line.empty() ? "" : " ") + quoted(a);
    }
    return runCliCommandLine(line);
}

} // namespace tw::testing
