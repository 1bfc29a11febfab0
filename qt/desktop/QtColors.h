// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/support/QtText.h"
#include "widgets/QtColor.h"

namespace tw::qt {

using widgets::toQColor;

} // namespace tw::qt
