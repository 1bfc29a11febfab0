// SPDX-License-Identifier: GPL-3.0-or-later
// The web engine services linked into the program (tests, tools). The application's executable
// defines webEngineServices() itself and loads them from a module instead.

#include "WebEngineServicesImpl.h"

namespace tw::qt {

WebEngineServices* webEngineServices(QString*) {
    static WebEngineServicesImpl services;
    return &services;
}

} // namespace tw::qt
