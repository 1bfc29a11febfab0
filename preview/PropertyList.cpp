// SPDX-License-Identifier: GPL-3.0-or-later
#include "PropertyList.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <plist/plist.h>

namespace tw {
inline namespace preview {

namespace {

// Lets unique_ptr own the libplist root, so the whole tree is freed with plist_free on every
// return from parsePropertyList.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPointer = std::unique_ptr<void, PlistDeleter>;

// Nesting deeper than this is not a definition we ship or accept.
constexpr int kMaximumDepth = 32;

// Takes a malloc'd C string from libplist, copies it and then frees it; null gives an empty
// string.
std::string takeString(char* text) {
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

// Maps a node and its children recursively. A null node, a depth past kMaximumDepth, or any other
// node type (dates, data) gives the empty monostate value. The root is depth 0, so 33 levels are
// converted and deeper ones are cut off as empty values.
PropertyListValue convert(plist_t node, int depth) {
    PropertyListValue out;
    if (!node || depth > kMaximumDepth) {
        return out;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        out.value = takeString(text);
        break;
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        out.value = number;
        break;
    }
    case PLIST_UINT: {
        // libplist keeps integers unsigned; negative values come back as their two's complement.
        std::uint64_t number = 0;
        plist_get_uint_val(node, &number);
        // Reinterpreting as signed first turns 0xFFFFFFFFFFFFFFFF into -1, and so into -1.0.
        // Magnitudes above 2^53 lose precision in the double.
        out.value = static_cast<double>(static_cast<std::int64_t>(number));
        break;
    }
    case PLIST_BOOLEAN: {
        std::uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        out.value = flag != 0;
        break;
    }
    case PLIST_ARRAY: {
        PropertyListArray items;
        // Each item is converted one level deeper, keeping the array's order.
        const std::uint32_t size = plist_array_get_size(node);
        items.reserve(size);
        for (std::uint32_t i = 0; i < size; ++i) {
            items.push_back(convert(plist_array_get_item(node, i), depth + 1));
        }
        out.value = std::move(items);
        break;
    }
    case PLIST_DICT: {
        PropertyListDictionary entries;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            // Each call hands back a newly allocated key, which takeString frees. The loop ends
            // when the item comes back null, and that last key is freed too.
            plist_dict_next_item(node, iter, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            entries.emplace_back(takeString(key), convert(item, depth + 1));
        }
        // The dictionary iterator is released with free once all entries are read.
        std::free(iter);
        out.value = std::move(entries);
        break;
    }
    default:
        break;
    }
    return out;
}

} // namespace

// A linear search in entry order that returns the first entry with the key. It gives null for a
// value that is not a dictionary or lacks the key. The pointer points into this value.
const PropertyListValue* PropertyListValue::find(std::string_view key) const {
    if (const auto* entries = dictionary()) {
        for (const auto& [k, v] : *entries) {
            if (k == key) {
                return &v;
            }
        }
    }
    return nullptr;
}

std::optional<PropertyListValue> parsePropertyList(std::string_view bytes) {
    // Empty input is rejected, and so is input longer than the 32-bit length libplist takes,
    // before any parsing.
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    plist_t root = nullptr;
    // The call's return value is not checked; a failed parse is recognised by root staying null.
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    const PlistPointer owner(root);
    if (!root) {
        return std::nullopt;
    }
    // Everything is copied into plain values before owner frees the tree, so the result keeps no
    // libplist memory.
    return convert(root, 0);
}

} // namespace preview
} // namespace tw
