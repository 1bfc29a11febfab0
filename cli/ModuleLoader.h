// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Expected.h"

#include <string>

namespace tw::cli {

// The commands that need Qt (decoding images, printing with the web engine) live in modules
// built beside tintwell-cli and loaded only when such a command runs, so that every other
// command starts without loading Qt.
//
// Returns the address of the entry point `symbol` in the module file `fileName` found beside
// the running executable, or a moduleUnavailable problem with the reason. A module stays
// loaded until the process ends.
platform::Expected<void*> loadModuleEntry(const std::string& fileName, const char* symbol);

} // namespace tw::cli
