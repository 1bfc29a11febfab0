// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Alerts.h"
#include "platform/TextCatalog.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tw::app {

// An alert the controller words itself, in the user's language: its title, its message (with
// "%1" to "%9" replaced by the arguments) and its buttons, each through the catalog.
platform::AlertRequest wordedAlert(const platform::TextCatalog& texts, std::string_view title,
                                   std::string_view message,
                                   std::initializer_list<std::string_view> buttons,
                                   const std::vector<std::string>& arguments = {});

} // namespace tw::app
