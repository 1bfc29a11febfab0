// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

namespace tw::testsupport {

// Makes a throw-away folder this process's home: settings, data and the library go there
// (data/ and config/ inside it), never into the user's own.
inline void useAsHome(const QTemporaryDir& home) {
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
}

} // namespace tw::testsupport
