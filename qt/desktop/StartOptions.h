// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InstanceBus.h"

#include <QStringList>

namespace tw::qt {

// The program's command line: `tintwell [--pick [--print [--format F]]] [FILE…]`.
struct StartOptions {
    StartRequest request;
    // With --pick: pick once, print the color on standard output and end, without the
    // application (what `tintwell-cli pick` runs).
    bool printPick = false;
    // With --print: how the color is printed (see colorTextInFormat; empty: hex).
    QString printFormat;
};

// Reads the arguments (the program's name first); files become absolute paths, so that the
// running instance, whose folder may differ, finds them. Prints help or an error and exits
// for --help, --version and unknown options.
StartOptions parseStartOptions(const QStringList& arguments);

// Picks one color from the screen (opaque, as screen pixels are) and prints it in the format
// (empty: hex, "#FF8000"). Returns 0 when picked, 1 when cancelled, 2 when picking is not
// available (said on standard error).
int pickAndPrint(const QString& format = {});

} // namespace tw::qt
