// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Expected.h"

namespace tw::platform {

// Where the layers below the controller send the problems the user must hear of; the
// controller words them and shows them.
class ProblemReporter {
public:
    virtual ~ProblemReporter() = default;
    virtual void report(const Problem& problem) = 0;
};

} // namespace tw::platform
