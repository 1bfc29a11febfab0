// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tw::platform {

// What running a script gave: success, or the description of what went wrong.
struct ScriptOutcome {
    bool succeeded = false;
    std::string errorDescription;
};

// Runs an AppleScript text and waits until it has finished. Where the machine has no way to
// run one, every script fails with a description that says so.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;
    virtual ScriptOutcome runScript(std::string_view source) = 0;
    // Whether this machine can run scripts at all (the commands that send colors to other
    // applications are offered only then).
    virtual bool isAvailable() const { return true; }
};

} // namespace tw::platform
