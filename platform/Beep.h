// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tw::platform {

// The system's alert sound.
class Beep {
public:
    virtual ~Beep() = default;
    virtual void beep() = 0;
};

} // namespace tw::platform
