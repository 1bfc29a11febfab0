// SPDX-License-Identifier: GPL-3.0-or-later
// pick: a color from the screen, through the desktop application's picker (`tintwell --pick
// --print`), which knows the session's ways of reading the screen. Bind it to a key in the
// desktop's own shortcut settings to pick from anywhere.

#include "ColorArgument.h"
#include "ColorJson.h"
#include "CommandLine.h"
#include "Commands.h"
#include "colormodel/ColorInformation.h"
#include "colormodel/ColorTextFormat.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace tw::cli {
namespace {

// The desktop application beside this program (installed), or in the build tree.
std::filesystem::path findApplication() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw std::runtime_error("cannot find this program's folder");
    }
    const std::filesystem::path folder = self.parent_path();
    for (const auto& candidate : {folder / "tintwell", folder / ".." / "qt" / "tintwell"}) {
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.lexically_normal();
        }
    }
    throw std::runtime_error("the Tintwell application (tintwell) is not installed beside " +
                             self.string());
}

struct ChildResult {
    int status = -1;
    std::string output;
};

// Runs the program with the arguments, its standard output read back, standard error passed on.
ChildResult run(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        throw std::runtime_error(std::string("cannot start the picker: ") + std::strerror(errno));
    }
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        throw std::runtime_error(std::string("cannot start the picker: ") + std::strerror(errno));
    }
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    ChildResult result;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0) {
            result.output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string formatted(const ColorValue& color, const std::optional<std::string>& format) {
    if (!format) {
        return *colorTextInFormat(color, "hex");
    }
    if (auto text = format->empty() ? std::nullopt : colorTextInFormat(color, *format)) {
        return std::move(*text);
    }
    throw UsageError("unknown --format '" + *format + "' (" + std::string(kColorTextFormats) + ")");
}

} // namespace

int runPick(const std::vector<std::string>& argv) {
    const Arguments args(argv, {"format"}, {"json"});
    args.requirePositionals(0, "pick [--format FORMAT] [--json]");
    const std::optional<std::string> format = args.value("format");
    if (format) {
        formatted(ColorValue::colorWithCalibratedWhite(0, 1), format); // bad formats fail first
    }
    const ChildResult result = run(findApplication(), {"--pick", "--print"});
    if (result.status == 1) {
        std::cerr << "tintwell-cli pick: cancelled\n";
        return 1;
    }
    if (result.status != 0) {
        return 1; // the picker said why on standard error
    }
    std::string line = result.output.substr(0, result.output.find('\n'));
    const ColorValue color = parseColorArgument(line);
    if (args.flag("json")) {
        nlohmann::json json = colorToJson(color);
        json["hex"] = colorInformationOf(color).hex;
        std::cout << json.dump(2) << '\n';
    } else {
        std::cout << formatted(color, format) << '\n';
    }
    return 0;
}

} // namespace tw::cli
