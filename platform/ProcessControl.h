// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tw::platform {

// The application process itself.
class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    // Turns the process into an ordinary application with a taskbar entry and activates it.
    // Failures are ignored.
    virtual void becomeForegroundApplication() = 0;
    // Starts a detached process that waits 1 second and starts this program again, the
    // program's path passed as one argument. Does not wait for it; failures are ignored.
    virtual void startRelaunchProcess() = 0;
    // Ends the application normally: the termination steps run.
    virtual void terminate() = 0;
};

} // namespace tw::platform
