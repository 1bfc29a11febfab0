// SPDX-License-Identifier: GPL-3.0-or-later
#include "RawArchive.h"

#include <map>
#include <plist/plist.h>

namespace tw::testsupport {

// Lays out the magic header, the objects back to back, the offset table and the 32-byte trailer;
// nothing in objects or topIndex is checked, so malformed lists can be built.
std::vector<std::uint8_t> rawBinaryPlist(const std::vector<std::vector<std::uint8_t>>& objects,
                                         std::uint64_t topIndex) {
    std::vector<std::uint8_t> out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint64_t> offsets;
    for (const auto& o : objects) {
        // Each offset is where its object starts, counted from the start of the file including the
        // 8-byte header.
        offsets.push_back(out.size());
        out.insert(out.end(), o.begin(), o.end());
    }
    const std::uint64_t tableOffset = out.size();
    // The smallest byte count that holds the table's own offset, which exceeds every object
    // offset: 300 needs 2, since 300 >> 8 is 1 but 300 >> 16 is 0.
    std::uint8_t width = 1;
    while ((tableOffset >> (8 * width)) != 0) {
        ++width;
    }
    for (const auto offset : offsets) {
        // Offsets are written big-endian, most significant byte first.
        for (int i = width - 1; i >= 0; --i) {
            out.push_back(static_cast<std::uint8_t>(offset >> (8 * i)));
        }
    }
    const auto put64 = [&](std::uint64_t v) {
        for (int i = 7; i >= 0; --i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    // The trailer: six unused bytes, offset size, reference size, then object count, top object
    // and table offset as 64-bit big-endian numbers.
    for (int i = 0; i < 6; ++i) {
        out.push_back(0);
    }
    out.push_back(width);
    // References are declared as two bytes once there are more than 255 objects.
    out.push_back(objects.size() > 255 ? 2 : 1);
    put64(objects.size());
    put64(topIndex);
    put64(tableOffset);
    return out;
}

// Each add returns the new object's index in $objects, which other objects then refer to; indexes
// are not checked.
std::size_t ArchiveObjects::addString(const std::string& text) {
    objects.push_back({Object::string, text, {}, {}});
    return objects.size() - 1;
}

std::size_t ArchiveObjects::addArray(const std::vector<std::size_t>& elements) {
    objects.push_back({Object::array, {}, elements, {}});
    return objects.size() - 1;
}

std::size_t
ArchiveObjects::addDictionary(const std::vector<std::pair<std::size_t, std::size_t>>& entries) {
    objects.push_back({Object::dictionary, {}, {}, entries});
    return objects.size() - 1;
}

std::size_t ArchiveObjects::addObjectOfClass(const std::string& className) {
    objects.push_back({Object::foreign, className, {}, {}});
    return objects.size() - 1;
}

// Location and length are set after the aggregate initialization, which leaves them at 0.
std::size_t ArchiveObjects::addIndexSet(std::uint64_t location, std::uint64_t length) {
    Object o{Object::indexSet, {}, {}, {}};
    o.location = location;
    o.length = length;
    objects.push_back(o);
    return objects.size() - 1;
}

// index must already exist; the list is read only when the object is an array.
void ArchiveObjects::setArray(std::size_t index, const std::vector<std::size_t>& elements) {
    objects[index].elements = elements;
}

// Class descriptions are numbered after all objects, in the order classes are first used, and
// appended in that same order so each UID matches. Example: with objects 0 to 2 and an array
// first, NSMutableArray gets 3, and the next new class 4.
std::vector<std::uint8_t> ArchiveObjects::archive(std::uint64_t root, const std::string& archiver,
                                                  std::uint64_t version) const {
    // Class descriptions go after the objects.
    std::map<std::string, std::size_t> classes;
    std::vector<std::string> classOrder;
    // A class used again reuses its first index, so each class is described once.
    const auto classIndex = [&](const std::string& name) {
        if (!classes.contains(name)) {
            classes[name] = objects.size() + classOrder.size();
            classOrder.push_back(name);
        }
        return classes[name];
    };
    plist_t list = plist_new_array();
    for (const auto& o : objects) {
        plist_t node = nullptr;
        switch (o.kind) {
        case Object::string:
            node = plist_new_string(o.text.c_str());
            break;
        case Object::array: {
            node = plist_new_dict();
            plist_t elements = plist_new_array();
            // Elements and keys are written as UIDs as given, so they can point anywhere,
            // including at the object itself or past the end.
            for (auto e : o.elements) {
                plist_array_append_item(elements, plist_new_uid(e));
            }
            plist_dict_set_item(node, "NS.objects", elements);
            plist_dict_set_item(node, "$class", plist_new_uid(classIndex("NSMutableArray")));
            break;
        }
        case Object::dictionary: {
            node = plist_new_dict();
            plist_t keys = plist_new_array();
            plist_t values = plist_new_array();
            for (auto [k, v] : o.entries) {
                plist_array_append_item(keys, plist_new_uid(k));
                plist_array_append_item(values, plist_new_uid(v));
            }
            plist_dict_set_item(node, "NS.keys", keys);
            plist_dict_set_item(node, "NS.objects", values);
            plist_dict_set_item(node, "$class", plist_new_uid(classIndex("NSMutableDictionary")));
            break;
        }
        // A foreign object carries only its class reference, with no other keys.
        case Object::foreign:
            node = plist_new_dict();
            plist_dict_set_item(node, "$class", plist_new_uid(classIndex(o.text)));
            break;
        // The index set is always written as one range.
        case Object::indexSet:
            node = plist_new_dict();
            plist_dict_set_item(node, "NSRangeCount", plist_new_uint(1));
            plist_dict_set_item(node, "NSLocation", plist_new_uint(o.location));
            plist_dict_set_item(node, "NSLength", plist_new_uint(o.length));
            plist_dict_set_item(node, "$class", plist_new_uid(classIndex("NSIndexSet")));
            break;
        }
        plist_array_append_item(list, node);
    }
    for (const auto& name : classOrder) {
        plist_t description = plist_new_dict();
        plist_dict_set_item(description, "$classname", plist_new_string(name.c_str()));
        plist_t chain = plist_new_array();
        plist_array_append_item(chain, plist_new_string(name.c_str()));
        plist_array_append_item(chain, plist_new_string("NSObject"));
        plist_dict_set_item(description, "$classes", chain);
        plist_array_append_item(list, description);
    }
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "$archiver", plist_new_string(archiver.c_str()));
    plist_dict_set_item(top, "$version", plist_new_uint(version));
    plist_t topMap = plist_new_dict();
    plist_dict_set_item(topMap, "root", plist_new_uid(root));
    plist_dict_set_item(top, "$top", topMap);
    plist_dict_set_item(top, "$objects", list);
    char* bin = nullptr;
    std::uint32_t length = 0;
    // The tree is encoded to bytes by the library, copied into the vector, and then both the
    // buffer and the tree are freed.
    plist_to_bin(top, &bin, &length);
    std::vector<std::uint8_t> bytes(bin, bin + length);
    plist_to_bin_free(bin);
    plist_free(top);
    return bytes;
}

} // namespace tw::testsupport
