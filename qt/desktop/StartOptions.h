// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InstanceBus.h"

#include <QStringList>

namespace tw::qt {

// The program's command line: `tintwell [--pick [--print]] [FILE…]`.
struct StartOptions {
    StartRequest request;
    // With --pick: pick once, print the color on standard output and end, without the
    // application (what `tintwell-cli pick` runs).
    bool printPick = false;
};

// Reads the arguments (the program's name first); files become absolute paths, so that the
// running instance, whose folder may differ, finds them. Prints help or an error and exits
// for --help, --version and unknown options.
StartOptions parseStartOptions(const QStringList& arguments);

// Picks one color from the screen and prints it as "calibrated:R,G,B" (components 0…1).
// Returns 0 when picked, 1 when cancelled, 2 when picking is not available (said on standard
// error).
int pickAndPrint();

} // namespace tw::qt
