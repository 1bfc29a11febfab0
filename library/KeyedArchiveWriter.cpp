// Encoding of keyed archives the way the platform archiver lays them out: "$null" first, the
// root at 1, an object's number reserved when it is first met, its fields encoded depth-first
// (a dictionary's keys before its values), each class description appended after the first
// object of its class.

#include "ArchiveClasses.h"
#include "ColorComponentsText.h"
#include "IccProfiles.h"
#include "KeyedArchive.h"
#include "KeyedArchiveError.h"

#include <cmath>
#include <map>
#include <memory>
#include <plist/plist.h>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tw::library {

namespace {

struct PlistDeleter {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistHolder = std::unique_ptr<void, PlistDeleter>;

plist_t newData(const std::vector<std::uint8_t>& bytes) {
    return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

plist_t newText(std::string_view text) {
    const std::string owned(text);
    return plist_new_string(owned.c_str());
}

std::vector<std::uint8_t> bytesOf(const std::string& text, bool withNul) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (withNul) {
        bytes.push_back(0);
    }
    return bytes;
}

class ArchiveWriter {
public:
    ArchiveWriter() { objects_.push_back(plist_new_string("$null")); }

    ~ArchiveWriter() {
        for (plist_t o : objects_) {
            if (o) {
                plist_free(o);
            }
        }
    }

    std::uint64_t encodeRecordRoot(const Record& root) { return encodeRecord(root); }

    std::uint64_t encodeIndexSetRoot(const IndexSet& set) {
        const std::uint64_t uid = reserve();
        plist_t object = plist_new_dict();
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        for (const std::size_t index : set.indexes()) {
            if (!ranges.empty() && ranges.back().first + ranges.back().second == index) {
                ++ranges.back().second;
            } else {
                ranges.emplace_back(index, 1);
            }
        }
        plist_dict_set_item(object, "NSRangeCount", plist_new_uint(ranges.size()));
        if (ranges.size() == 1) {
            plist_dict_set_item(object, "NSLocation", plist_new_uint(ranges[0].first));
            plist_dict_set_item(object, "NSLength", plist_new_uint(ranges[0].second));
        } else if (ranges.size() > 1) {
            std::vector<std::uint8_t> packed;
            const auto pack = [&](std::uint64_t v) {
                do {
                    std::uint8_t byte = v & 0x7F;
                    v >>= 7;
                    if (v != 0) {
                        byte |= 0x80;
                    }
                    packed.push_back(byte);
                } while (v != 0);
            };
            for (const auto& [location, length] : ranges) {
                pack(location);
                pack(length);
            }
            plist_dict_set_item(object, "NSRangeData", newData(packed));
        }
        finish(uid, object, ArchiveClass::indexSet);
        return uid;
    }

    std::vector<std::uint8_t> archive(std::uint64_t rootUid) {
        PlistHolder top(plist_new_dict());
        plist_dict_set_item(top.get(), "$version", plist_new_uint(100000));
        plist_dict_set_item(top.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
        plist_t topMap = plist_new_dict();
        plist_dict_set_item(topMap, "root", plist_new_uid(rootUid));
        plist_dict_set_item(top.get(), "$top", topMap);
        plist_t objects = plist_new_array();
        for (plist_t& o : objects_) {
            plist_array_append_item(objects, o);
            o = nullptr; // now owned by the array
        }
        plist_dict_set_item(top.get(), "$objects", objects);
        char* bin = nullptr;
        std::uint32_t length = 0;
        plist_to_bin(top.get(), &bin, &length);
        if (!bin) {
            throw KeyedArchiveError("the archive could not be written");
        }
        std::vector<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(bin),
                                        reinterpret_cast<std::uint8_t*>(bin) + length);
        plist_to_bin_free(bin);
        return bytes;
    }

private:
    std::uint64_t reserve() {
        objects_.push_back(nullptr);
        return objects_.size() - 1;
    }

    std::uint64_t append(plist_t node) {
        objects_.push_back(node);
        return objects_.size() - 1;
    }

    void finish(std::uint64_t uid, plist_t object, ArchiveClass cls) {
        plist_dict_set_item(object, "$class", plist_new_uid(classUid(cls)));
        objects_[uid] = object;
    }

    std::uint64_t classUid(ArchiveClass cls) {
        if (const auto it = classUids_.find(cls); it != classUids_.end()) {
            return it->second;
        }
        plist_t description = plist_new_dict();
        plist_t chain = plist_new_array();
        for (const auto name : archiveClassChain(cls)) {
            plist_array_append_item(chain, newText(name));
        }
        plist_dict_set_item(description, "$classes", chain);
        plist_dict_set_item(description, "$classname", newText(archiveClassName(cls)));
        const std::uint64_t uid = append(description);
        classUids_.emplace(cls, uid);
        return uid;
    }

    std::uint64_t encodeText(const std::string& text) {
        if (const auto it = texts_.find(text); it != texts_.end()) {
            return it->second;
        }
        const std::uint64_t uid = append(plist_new_string(text.c_str()));
        texts_.emplace(text, uid);
        return uid;
    }

    std::uint64_t encodeValue(const Value& value) {
        struct Visitor {
            ArchiveWriter& w;
            std::uint64_t operator()(const std::string& t) { return w.encodeText(t); }
            std::uint64_t operator()(const Integer& n) {
                return w.append(plist_new_uint(static_cast<std::uint64_t>(n.value)));
            }
            std::uint64_t operator()(const Real& r) { return w.append(plist_new_real(r.value)); }
            std::uint64_t operator()(const Boolean& b) {
                return w.append(plist_new_bool(b.value ? 1 : 0));
            }
            std::uint64_t operator()(const Date& d) { return w.encodeDate(d); }
            std::uint64_t operator()(const StoredColor& c) { return w.encodeColor(c); }
            std::uint64_t operator()(const Data& d) { return w.append(newData(d.bytes)); }
            std::uint64_t operator()(const ListRef& l) {
                if (!l) {
                    throw KeyedArchiveError("a record holds an empty list reference");
                }
                return w.encodeList(*l);
            }
            std::uint64_t operator()(const RecordRef& r) {
                if (!r) {
                    throw KeyedArchiveError("a record holds an empty record reference");
                }
                return w.encodeRecord(*r);
            }
        };
        return std::visit(Visitor{*this}, value.storage());
    }

    // Containers met again are the same object: they get the same number. A container met
    // again while it is still being encoded holds itself, which records cannot.
    std::optional<std::uint64_t> known(const void* container) {
        if (inProgress_.contains(container)) {
            throw KeyedArchiveError("the records contain themselves");
        }
        if (const auto it = containers_.find(container); it != containers_.end()) {
            return it->second;
        }
        return std::nullopt;
    }

    std::uint64_t encodeList(const List& list) {
        if (const auto uid = known(&list)) {
            return *uid;
        }
        const std::uint64_t uid = reserve();
        inProgress_.insert(&list);
        plist_t elements = plist_new_array();
        for (const auto& item : list.items()) {
            plist_array_append_item(elements, plist_new_uid(encodeValue(item)));
        }
        inProgress_.erase(&list);
        containers_.emplace(&list, uid);
        plist_t object = plist_new_dict();
        plist_dict_set_item(object, "NS.objects", elements);
        finish(uid, object, ArchiveClass::array);
        return uid;
    }

    std::uint64_t encodeRecord(const Record& record) {
        if (const auto uid = known(&record)) {
            return *uid;
        }
        const std::uint64_t uid = reserve();
        inProgress_.insert(&record);
        plist_t keys = plist_new_array();
        for (const auto& [key, value] : record.fields()) {
            plist_array_append_item(keys, plist_new_uid(encodeText(key)));
        }
        plist_t values = plist_new_array();
        for (const auto& [key, value] : record.fields()) {
            plist_array_append_item(values, plist_new_uid(encodeValue(value)));
        }
        inProgress_.erase(&record);
        containers_.emplace(&record, uid);
        plist_t object = plist_new_dict();
        plist_dict_set_item(object, "NS.keys", keys);
        plist_dict_set_item(object, "NS.objects", values);
        finish(uid, object, ArchiveClass::dictionary);
        return uid;
    }

    std::uint64_t encodeDate(const Date& date) {
        const std::uint64_t uid = reserve();
        plist_t object = plist_new_dict();
        plist_dict_set_item(object, "NS.time", plist_new_real(date.secondsSinceReferenceDate));
        finish(uid, object, ArchiveClass::date);
        return uid;
    }

    plist_t fieldNode(const ArchivedField& field) {
        struct Visitor {
            ArchiveWriter& w;
            bool asObject;
            plist_t operator()(std::int64_t v) {
                return plist_new_uint(static_cast<std::uint64_t>(v));
            }
            plist_t operator()(double v) { return plist_new_real(v); }
            plist_t operator()(bool v) { return plist_new_bool(v ? 1 : 0); }
            plist_t operator()(const std::string& v) { return plist_new_string(v.c_str()); }
            plist_t operator()(const Data& d) {
                if (!asObject) {
                    return newData(d.bytes);
                }
                const std::uint64_t uid = w.reserve();
                plist_t object = plist_new_dict();
                plist_dict_set_item(object, "NS.data", newData(d.bytes));
                w.finish(uid, object, ArchiveClass::data);
                return plist_new_uid(uid);
            }
        };
        return std::visit(Visitor{*this, field.dataAsObject}, field.value);
    }

    std::uint64_t encodeColor(const StoredColor& stored) {
        const std::uint64_t uid = reserve();
        plist_t object = plist_new_dict();
        if (stored.catalogName) {
            StoredColor fallback = stored;
            fallback.catalogName.reset();
            plist_dict_set_item(object, "NSColorSpace", plist_new_uint(6));
            plist_dict_set_item(object, "NSCatalogName",
                                plist_new_uid(encodeText(stored.catalogName->catalog)));
            plist_dict_set_item(object, "NSColorName",
                                plist_new_uid(encodeText(stored.catalogName->name)));
            plist_dict_set_item(object, "NSColor", plist_new_uid(encodeColor(fallback)));
        } else if (stored.archiveForm) {
            writeArchivedForm(object, *stored.archiveForm);
        } else {
            writeColorValue(object, stored.color);
        }
        finish(uid, object, ArchiveClass::color);
        return uid;
    }

    void writeArchivedForm(plist_t object, const ColorArchiveForm& form) {
        plist_dict_set_item(object, "NSColorSpace",
                            plist_new_uint(static_cast<std::uint64_t>(form.legacyCode)));
        if (!form.legacyKey.empty()) {
            plist_dict_set_item(object, form.legacyKey.c_str(), newData(form.legacyText.bytes));
        }
        plist_dict_set_item(object, "NSComponents", newData(form.componentsText.bytes));
        for (const auto& field : form.extraFields) {
            plist_dict_set_item(object, field.key.c_str(), fieldNode(field));
        }
        const std::uint64_t spaceUid = reserve();
        plist_t space = plist_new_dict();
        for (const auto& field : form.spaceFields) {
            plist_dict_set_item(space, field.key.c_str(), fieldNode(field));
        }
        finish(spaceUid, space, ArchiveClass::colorSpace);
        plist_dict_set_item(object, "NSCustomColorSpace", plist_new_uid(spaceUid));
    }

    // The legacy payload: components, then alpha only when it is not 1, NUL-terminated.
    static std::vector<std::uint8_t> legacyPayload(std::vector<double> values, double alpha) {
        if (alpha != 1.0) {
            values.push_back(alpha);
        }
        return bytesOf(componentsText(values), true);
    }

    void writeColorValue(plist_t object, const ColorValue& color) {
        const auto& c = color.components();
        switch (color.space()) {
        case ColorSpace::calibratedRGB:
        case ColorSpace::deviceRGB:
            plist_dict_set_item(object, "NSColorSpace",
                                plist_new_uint(color.space() == ColorSpace::calibratedRGB ? 1 : 2));
            plist_dict_set_item(object, "NSRGB",
                                newData(legacyPayload({c[0], c[1], c[2]}, color.alpha())));
            return;
        case ColorSpace::calibratedWhite:
        case ColorSpace::deviceWhite:
            plist_dict_set_item(
                object, "NSColorSpace",
                plist_new_uint(color.space() == ColorSpace::calibratedWhite ? 3 : 4));
            plist_dict_set_item(object, "NSWhite", newData(legacyPayload({c[0]}, color.alpha())));
            return;
        case ColorSpace::deviceCMYK:
            plist_dict_set_item(object, "NSColorSpace", plist_new_uint(5));
            plist_dict_set_item(object, "NSCMYK",
                                newData(legacyPayload({c[0], c[1], c[2], c[3]}, color.alpha())));
            return;
        case ColorSpace::sRGB:
        case ColorSpace::displayP3:
        case ColorSpace::adobeRGB1998:
            break;
        }
        // A profile-based RGB space: the generic-RGB equivalent under NSRGB, the real
        // components under NSComponents and the profile in the custom space.
        const RGBTriple generic =
            convertRGB(color.space(), ColorSpace::calibratedRGB, {c[0], c[1], c[2]});
        plist_dict_set_item(object, "NSColorSpace", plist_new_uint(1));
        plist_dict_set_item(
            object, "NSRGB",
            newData(legacyPayload({generic[0], generic[1], generic[2]}, color.alpha())));
        plist_dict_set_item(
            object, "NSComponents",
            newData(bytesOf(componentsText({c[0], c[1], c[2], color.alpha()}), false)));
        const std::uint64_t spaceUid = reserve();
        plist_t space = plist_new_dict();
        if (const auto profile = iccProfileOf(color.space())) {
            plist_dict_set_item(space, "NSICC", newData(*profile));
        }
        if (color.space() == ColorSpace::sRGB) {
            plist_dict_set_item(space, "NSID", plist_new_uint(7));
        } else if (color.space() == ColorSpace::displayP3) {
            plist_dict_set_item(space, "NSSpaceID", plist_new_uint(12));
        }
        plist_dict_set_item(space, "NSModel", plist_new_uint(1));
        finish(spaceUid, space, ArchiveClass::colorSpace);
        plist_dict_set_item(object, "NSCustomColorSpace", plist_new_uid(spaceUid));
    }

    std::vector<plist_t> objects_;
    std::map<ArchiveClass, std::uint64_t> classUids_;
    std::unordered_map<std::string, std::uint64_t> texts_;
    std::unordered_map<const void*, std::uint64_t> containers_;
    std::unordered_set<const void*> inProgress_;
};

} // namespace

std::vector<std::uint8_t> encodeKeyedArchive(const Record& root) {
    ArchiveWriter writer;
    const std::uint64_t rootUid = writer.encodeRecordRoot(root);
    return writer.archive(rootUid);
}

std::vector<std::uint8_t> encodeIndexSetArchive(const IndexSet& indexes) {
    ArchiveWriter writer;
    const std::uint64_t rootUid = writer.encodeIndexSetRoot(indexes);
    return writer.archive(rootUid);
}

} // namespace tw::library
