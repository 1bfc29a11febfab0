// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tw::platform {

// The software-update facility.
class UpdateCheck {
public:
    virtual ~UpdateCheck() = default;
    // Looks for a newer version in the background; shows something only when it finds one.
    virtual void checkInBackground() = 0;
};

} // namespace tw::platform
