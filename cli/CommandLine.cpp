// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <algorithm>
#include <charconv>

namespace tw::cli {

// Parses a command's arguments and offers helpers for counts and integers. The Arguments
// constructor walks the list once. "--name" and one-letter "-x" are options, "--" turns everything
// after it into positionals, and other texts such as "-" are positionals. Value options take
// "=value" or the next argument. Flags refuse "=value", and any other name throws UsageError. All
// values are kept, and value returns the last one given. parseInteger accepts only a complete long
// long text: "12" passes, while "12a", " 12", "" or an out-of-range number throw.
Arguments::Arguments(std::vector<std::string> args, std::vector<std::string> valueOptions,
                     std::vector<std::string> flagOptions) {
    const auto contains = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    bool onlyPositionals = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--name" options, and "-x" for one-letter names.
        const bool longOption = arg.size() >= 3 && arg.compare(0, 2, "--") == 0;
        const bool shortOption = arg.size() == 2 && arg[0] == '-' && arg[1] != '-';
        if (onlyPositionals || (!longOption && !shortOption)) {
            if (arg == "--" && !onlyPositionals) {
                onlyPositionals = true;
                continue;
            }
            positionals_.push_back(arg);
            continue;
        }
        std::string name = arg.substr(longOption ? 2 : 1);
        std::optional<std::string> inlineValue;
        if (const auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (contains(valueOptions, name)) {
            if (inlineValue) {
                values_.emplace_back(name, *inlineValue);
            } else if (i + 1 < args.size()) {
                values_.emplace_back(name, args[++i]);
            } else {
                throw UsageError("option " + arg + " needs a value");
            }
        } else if (contains(flagOptions, name) && !inlineValue) {
            flags_.push_back(name);
        } else {
            throw UsageError("unknown option " + arg);
        }
    }
}

bool Arguments::flag(std::string_view name) const {
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

std::optional<std::string> Arguments::value(std::string_view name) const {
    for (auto it = values_.rbegin(); it != values_.rend(); ++it) {
        if (it->first == name) {
            return it->second;
        }
    }
    return std::nullopt;
}

void Arguments::requirePositionals(std::size_t n, std::string_view usage) const {
    if (positionals_.size() != n) {
        throw UsageError("usage: tintwell-cli " + std::string(usage));
    }
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

long long parseInteger(std::string_view text, std::string_view what) {
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        throw UsageError(std::string(what) + " must be a whole number, not '" + std::string(text) +
                         "'");
    }
    return value;
}

} // namespace tw::cli
