// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/TextCatalog.h"

namespace tw::qt {

// The application's texts through Qt's translators (QCoreApplication::translate, context
// "Problems"); without a translator installed, the source texts.
class QtTextCatalog final : public platform::TextCatalog {
public:
    std::string text(std::string_view sourceText,
                     const std::vector<std::string>& arguments = {}) const override;
};

} // namespace tw::qt
