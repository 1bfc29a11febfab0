// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtTextCatalog.h"

#include "qt/support/QtText.h"

#include <QCoreApplication>

namespace tw::qt {

std::string QtTextCatalog::text(std::string_view sourceText,
                                const std::vector<std::string>& arguments) const {
    // Copied so that translate() gets a null-terminated key; the arguments are filled into the
    // translated text, so translations keep the placeholders.
    const std::string source(sourceText);
    const QString translated = QCoreApplication::translate("Problems", source.c_str());
    return platform::fillArguments(ss(translated), arguments);
}

} // namespace tw::qt
