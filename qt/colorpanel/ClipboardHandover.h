// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <chrono>

namespace tw::qt {

// Whether standard output reaches someone: a terminal, or a pipe to the program that started
// this one. Started from a desktop entry it goes to a log file or the journal, which nobody
// reads.
bool standardOutputIsRead();

// Puts the text on the clipboard and keeps serving it once the window is gone, until another
// program takes the clipboard over (a copy, or a clipboard manager taking the text) or the
// time is up: an X11 clipboard empties when its owner ends.
void leaveOnClipboard(const QString& text, std::chrono::milliseconds atMost);

} // namespace tw::qt
