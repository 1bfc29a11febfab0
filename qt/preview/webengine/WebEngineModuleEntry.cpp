// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of the web engine module the application loads on first use.

#include "WebEngineServicesImpl.h"

extern "C" __attribute__((visibility("default"))) tw::qt::WebEngineServices*
tintwell_webengine_services_v1() {
    static tw::qt::WebEngineServicesImpl services;
    return &services;
}
