// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tw::qt {

// A script that turns the document shown into the document the given page makes, without a
// new load, when the two differ only in texts and attribute values (as two pages of one
// template with other colors do). It parses the page as a load would, compares the trees and
// changes the shown document only when every node matches in kind, name, namespace and
// attribute names, and the page holds nothing that runs or moves on its own (scripts, event
// handler attributes, transitions, animations, a refresh): those would act differently in a
// page changed in place. Run in an isolated world, its result is true when the document was
// changed and false (or no value) when the page has to be loaded instead.
QString inPlacePageUpdateScript(const QString& html);

} // namespace tw::qt
