// SPDX-License-Identifier: GPL-3.0-or-later
#include "WordedAlert.h"

namespace tw::app {

platform::AlertRequest wordedAlert(const platform::TextCatalog& texts, std::string_view title,
                                   std::string_view message,
                                   std::initializer_list<std::string_view> buttons,
                                   const std::vector<std::string>& arguments) {
    // Title and message each go through the catalog, but only the message receives the arguments;
    // buttons start empty and are appended in the order given.
    platform::AlertRequest request{texts.text(title), texts.text(message, arguments), {}};
    for (const std::string_view button : buttons) {
        request.buttons.push_back(texts.text(button));
    }
    return request;
}

} // namespace tw::app
