// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <optional>
#include <string>

namespace tw::testing {

// The nearest-name search done the slow, literal way: every dictionary visited in order, every
// value parsed anew on every call. The fast search must give exactly its result.
std::optional<std::string> referenceClosestColorName(const ColorValue& color);

} // namespace tw::testing
