// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tw::cli {

// Bad input from the user: printed as one line on standard error, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the command name: options (--name VALUE or --flag) and positionals.
class Arguments {
public:
    // valueOptions name the options that take a value; any other --option is a flag.
    Arguments(std::vector<std::string> args, std::vector<std::string> valueOptions,
              std::vector<std::string> flagOptions);

    const std::vector<std::string>& positionals() const { return positionals_; }
    bool flag(std::string_view name) const;
    std::optional<std::string> value(std::string_view name) const;

    // Exactly n positionals, else a UsageError naming the usage.
    void requirePositionals(std::size_t n, std::string_view usage) const;

private:
    std::vector<std::string> positionals_;
    std::vector<std::pair<std::string, std::string>> values_;
    std::vector<std::string> flags_;
};

// Whole number in a text, or a UsageError naming the option.
long long parseInteger(std::string_view text, std::string_view what);

// A count with its noun in the right number: "1 palette", "2 palettes", "0 entries".
std::string counted(std::size_t count, std::string_view one, std::string_view many);

} // namespace tw::cli
