// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// The built-in named-color dictionaries, generated at build time from data/named-colors.
namespace tw {
inline namespace colormodel {
namespace named_color_data {

struct Row {
    const char* name;
    const char* value;
};

struct Dictionary {
    const char* name;
    const Row* rows;
    std::size_t count;
};

extern const Dictionary kDictionaries[];
extern const std::size_t kDictionaryCount;

} // namespace named_color_data
} // namespace colormodel
} // namespace tw
