// Decoding of keyed archives. The binary property list is checked structurally first, then
// parsed by libplist; the archive graph is then walked with range, class and cycle checks.

#include "ArchiveClasses.h"
#include "BinaryPlistGuard.h"
#include "ColorComponentsText.h"
#include "IccProfiles.h"
#include "KeyedArchive.h"
#include "KeyedArchiveError.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <plist/plist.h>
#include <string>
#include <unordered_map>

namespace tw::library {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw KeyedArchiveError(what);
}

struct PlistDeleter {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistHolder = std::unique_ptr<void, PlistDeleter>;

constexpr unsigned kMaxGraphDepth = 64;
constexpr std::size_t kMaxIndexSetCount = 1u << 20;

std::string stringOf(plist_t node) {
    std::uint64_t length = 0;
    const char* p = plist_get_string_ptr(node, &length);
    return p ? std::string(p, static_cast<std::size_t>(length)) : std::string();
}

Data dataOf(plist_t node) {
    std::uint64_t length = 0;
    const char* p = plist_get_data_ptr(node, &length);
    Data d;
    if (p) {
        d.bytes.assign(reinterpret_cast<const std::uint8_t*>(p),
                       reinterpret_cast<const std::uint8_t*>(p) + length);
    }
    return d;
}

std::int64_t signedOf(plist_t node) {
    std::uint64_t v = 0;
    plist_get_uint_val(node, &v);
    return static_cast<std::int64_t>(v);
}

bool isType(plist_t node, plist_type type) {
    return node && plist_get_node_type(node) == type;
}

class ArchiveReader {
public:
    ArchiveReader(const std::uint8_t* data, std::size_t size) {
        checkBinaryPlist(data, size);
        plist_t parsed = nullptr;
        plist_from_bin(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size),
                       &parsed);
        holder_.reset(parsed);
        if (!parsed) {
            fail("the property list could not be parsed");
        }
        if (!isType(parsed, PLIST_DICT)) {
            fail("the property list is not an archive (its top is not a dictionary)");
        }
        plist_t archiver = plist_dict_get_item(parsed, "$archiver");
        if (!isType(archiver, PLIST_STRING) || stringOf(archiver) != "NSKeyedArchiver") {
            fail("the file is not a keyed archive ($archiver is missing or wrong)");
        }
        plist_t version = plist_dict_get_item(parsed, "$version");
        if (!isType(version, PLIST_UINT) || signedOf(version) != 100000) {
            fail("the keyed archive has an unsupported $version");
        }
        plist_t objects = plist_dict_get_item(parsed, "$objects");
        if (!isType(objects, PLIST_ARRAY)) {
            fail("the keyed archive has no $objects array");
        }
        plist_array_iter iter = nullptr;
        plist_array_new_iter(objects, &iter);
        for (;;) {
            plist_t item = nullptr;
            plist_array_next_item(objects, iter, &item);
            if (!item) {
                break;
            }
            objects_.push_back(item);
        }
        std::free(iter);
        states_.assign(objects_.size(), State{});
        plist_t top = plist_dict_get_item(parsed, "$top");
        plist_t root = isType(top, PLIST_DICT) ? plist_dict_get_item(top, "root") : nullptr;
        if (!isType(root, PLIST_UID)) {
            fail("the keyed archive has no root object");
        }
        plist_get_uid_val(root, &rootUid_);
        checkUid(rootUid_);
        if (rootUid_ == 0) {
            fail("the keyed archive's root is nil");
        }
    }

    RecordRef decodeRootRecord() {
        std::uint64_t expanded = 0;
        const Value root = decodeObject(rootUid_, 0, expanded);
        RecordRef record = root.record();
        if (!record) {
            fail("the archive's root object is not a dictionary");
        }
        return record;
    }

    IndexSet decodeRootIndexSet() {
        plist_t node = objects_[rootUid_];
        if (classOf(node, rootUid_) != ArchiveClass::indexSet) {
            fail("the archive's root object is not an index set");
        }
        return decodeIndexSet(node);
    }

private:
    struct State {
        std::uint8_t mark = 0; // 0 unvisited, 1 being decoded, 2 decoded container
        std::uint64_t expanded = 0;
        Value value;
    };

    void checkUid(std::uint64_t uid) const {
        if (uid >= objects_.size()) {
            fail("reference " + std::to_string(uid) + " is out of range (the archive holds " +
                 std::to_string(objects_.size()) + " objects)");
        }
    }

    std::uint64_t uidOf(plist_t node, const char* what) const {
        if (!isType(node, PLIST_UID)) {
            fail(std::string(what) + " is not an object reference");
        }
        std::uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        checkUid(uid);
        return uid;
    }

    ArchiveClass classOf(plist_t node, std::uint64_t uid) {
        plist_t classRef = plist_dict_get_item(node, "$class");
        const std::uint64_t classUid = uidOf(classRef, "an object's $class");
        if (const auto it = classes_.find(classUid); it != classes_.end()) {
            return it->second;
        }
        plist_t classDict = objects_[classUid];
        if (!isType(classDict, PLIST_DICT)) {
            fail("the class of object " + std::to_string(uid) + " is not a class description");
        }
        std::vector<std::string> names;
        if (plist_t name = plist_dict_get_item(classDict, "$classname");
            isType(name, PLIST_STRING)) {
            names.push_back(stringOf(name));
        }
        for (const char* listKey : {"$classhints", "$classes"}) {
            plist_t list = plist_dict_get_item(classDict, listKey);
            if (!isType(list, PLIST_ARRAY)) {
                continue;
            }
            const std::uint32_t n = plist_array_get_size(list);
            for (std::uint32_t i = 0; i < n; ++i) {
                plist_t item = plist_array_get_item(list, i);
                if (isType(item, PLIST_STRING)) {
                    names.push_back(stringOf(item));
                }
            }
        }
        if (names.empty()) {
            fail("the class of object " + std::to_string(uid) + " has no name");
        }
        for (const auto& name : names) {
            if (const auto known = archiveClassNamed(name)) {
                classes_.emplace(classUid, *known);
                return *known;
            }
        }
        fail("object " + std::to_string(uid) + " is of class '" + names.front() +
             "', which a library file may not hold");
    }

    // The text an object reference points at: an inline string or a mutable-string object.
    std::string textAt(std::uint64_t uid, const char* what) {
        plist_t node = objects_[uid];
        if (isType(node, PLIST_STRING)) {
            return stringOf(node);
        }
        if (isType(node, PLIST_DICT) && classOf(node, uid) == ArchiveClass::string) {
            return stringField(node, uid);
        }
        fail(std::string(what) + " (object " + std::to_string(uid) + ") is not a text");
    }

    std::string stringField(plist_t node, std::uint64_t uid) {
        plist_t s = plist_dict_get_item(node, "NS.string");
        if (isType(s, PLIST_STRING)) {
            return stringOf(s);
        }
        if (isType(s, PLIST_UID)) {
            const std::uint64_t inner = uidOf(s, "NS.string");
            if (isType(objects_[inner], PLIST_STRING)) {
                return stringOf(objects_[inner]);
            }
        }
        fail("the string object " + std::to_string(uid) + " has no text");
    }

    // Data stored inline or as a data object; asObject tells which.
    std::optional<Data> dataField(plist_t node, const char* key, bool* asObject = nullptr) {
        plist_t field = plist_dict_get_item(node, key);
        if (!field) {
            return std::nullopt;
        }
        if (asObject) {
            *asObject = false;
        }
        if (isType(field, PLIST_DATA)) {
            return dataOf(field);
        }
        if (isType(field, PLIST_UID)) {
            const std::uint64_t uid = uidOf(field, key);
            plist_t target = objects_[uid];
            if (isType(target, PLIST_DATA)) {
                return dataOf(target);
            }
            if (isType(target, PLIST_DICT) && classOf(target, uid) == ArchiveClass::data) {
                if (asObject) {
                    *asObject = true;
                }
                plist_t inner = plist_dict_get_item(target, "NS.data");
                if (isType(inner, PLIST_DATA)) {
                    return dataOf(inner);
                }
            }
        }
        fail(std::string("the field ") + key + " does not hold data");
    }

    static std::optional<std::int64_t> intField(plist_t node, const char* key) {
        plist_t field = plist_dict_get_item(node, key);
        if (isType(field, PLIST_UINT)) {
            return signedOf(field);
        }
        if (isType(field, PLIST_BOOLEAN)) {
            std::uint8_t b = 0;
            plist_get_bool_val(field, &b);
            return b ? 1 : 0;
        }
        if (isType(field, PLIST_REAL)) {
            double d = 0;
            plist_get_real_val(field, &d);
            if (d > -9.2e18 && d < 9.2e18) {
                return static_cast<std::int64_t>(d);
            }
        }
        return std::nullopt;
    }

    std::vector<std::uint64_t> uidArray(plist_t node, const char* key, std::uint64_t uid) {
        plist_t array = plist_dict_get_item(node, key);
        if (!isType(array, PLIST_ARRAY)) {
            fail("object " + std::to_string(uid) + " has no " + key + " array");
        }
        std::vector<std::uint64_t> uids;
        const std::uint32_t n = plist_array_get_size(array);
        uids.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint64_t element = uidOf(plist_array_get_item(array, i), key);
            if (element == 0) {
                fail("object " + std::to_string(uid) + " holds nil in " + key);
            }
            uids.push_back(element);
        }
        return uids;
    }

    void addExpanded(std::uint64_t& expanded, std::uint64_t amount) const {
        expanded += amount;
        if (expanded > 64 * objects_.size() + 4096) {
            fail("the archive's objects are shared too often to be expanded");
        }
    }

    Value decodeObject(std::uint64_t uid, unsigned depth, std::uint64_t& expanded) {
        checkUid(uid);
        if (uid == 0) {
            fail("a value is nil where an object is required");
        }
        if (depth > kMaxGraphDepth) {
            fail("objects are nested too deeply");
        }
        State& state = states_[uid];
        if (state.mark == 1) {
            fail("object " + std::to_string(uid) + " contains itself");
        }
        if (state.mark == 2) {
            addExpanded(expanded, state.expanded);
            return state.value;
        }
        plist_t node = objects_[uid];
        switch (plist_get_node_type(node)) {
        case PLIST_STRING:
            addExpanded(expanded, 1);
            return Value(stringOf(node));
        case PLIST_UINT:
            addExpanded(expanded, 1);
            return Value(Integer{signedOf(node)});
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            addExpanded(expanded, 1);
            return Value(Real{d});
        }
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(node, &b);
            addExpanded(expanded, 1);
            return Value(Boolean{b != 0});
        }
        case PLIST_DATA:
            addExpanded(expanded, 1);
            return Value(dataOf(node));
        case PLIST_DICT:
            break;
        default:
            fail("object " + std::to_string(uid) + " is of a kind an archive may not hold");
        }

        const ArchiveClass cls = classOf(node, uid);
        switch (cls) {
        case ArchiveClass::string:
            addExpanded(expanded, 1);
            return Value(stringField(node, uid));
        case ArchiveClass::data: {
            plist_t inner = plist_dict_get_item(node, "NS.data");
            if (!isType(inner, PLIST_DATA)) {
                fail("the data object " + std::to_string(uid) + " has no bytes");
            }
            addExpanded(expanded, 1);
            return Value(dataOf(inner));
        }
        case ArchiveClass::date: {
            plist_t time = plist_dict_get_item(node, "NS.time");
            double seconds = 0;
            if (isType(time, PLIST_REAL)) {
                plist_get_real_val(time, &seconds);
            } else if (isType(time, PLIST_UINT)) {
                seconds = static_cast<double>(signedOf(time));
            } else {
                fail("the date object " + std::to_string(uid) + " has no NS.time");
            }
            addExpanded(expanded, 1);
            return Value(Date{seconds});
        }
        case ArchiveClass::color:
            addExpanded(expanded, 1);
            return Value(decodeColor(node, uid, depth));
        case ArchiveClass::array:
        case ArchiveClass::dictionary:
            return decodeContainer(node, uid, cls, depth, expanded);
        case ArchiveClass::colorSpace:
        case ArchiveClass::indexSet:
            break;
        }
        fail("object " + std::to_string(uid) + " is of class '" +
             std::string(archiveClassName(cls)) + "', which may not appear there");
    }

    Value decodeContainer(plist_t node, std::uint64_t uid, ArchiveClass cls, unsigned depth,
                          std::uint64_t& expanded) {
        states_[uid].mark = 1;
        std::uint64_t own = 1;
        Value result;
        if (cls == ArchiveClass::array) {
            auto list = makeList();
            const auto uids = uidArray(node, "NS.objects", uid);
            list->items().reserve(uids.size());
            for (const auto element : uids) {
                list->append(decodeObject(element, depth + 1, own));
            }
            result = Value(list);
        } else {
            auto record = makeRecord();
            const auto keys = uidArray(node, "NS.keys", uid);
            const auto values = uidArray(node, "NS.objects", uid);
            if (keys.size() != values.size()) {
                fail("the dictionary " + std::to_string(uid) +
                     " has different numbers of keys and values");
            }
            for (std::size_t i = 0; i < keys.size(); ++i) {
                std::string key = textAt(keys[i], "a dictionary key");
                record->set(key, decodeObject(values[i], depth + 1, own));
            }
            result = Value(record);
        }
        addExpanded(expanded, own);
        State& state = states_[uid];
        state.mark = 2;
        state.expanded = own;
        state.value = result;
        return result;
    }

    StoredColor decodeColor(plist_t node, std::uint64_t uid, unsigned depth) {
        const auto code = intField(node, "NSColorSpace");
        if (!code) {
            fail("the color object " + std::to_string(uid) + " has no NSColorSpace");
        }
        if (plist_dict_get_item(node, "NSComponents") &&
            plist_dict_get_item(node, "NSCustomColorSpace")) {
            return decodeCustomSpaceColor(node, uid, *code);
        }
        switch (*code) {
        case 1:
        case 2:
            return legacyColor(node, uid, "NSRGB",
                               *code == 1 ? ColorSpace::calibratedRGB : ColorSpace::deviceRGB);
        case 3:
        case 4:
            return legacyColor(node, uid, "NSWhite",
                               *code == 3 ? ColorSpace::calibratedWhite : ColorSpace::deviceWhite);
        case 5:
            return legacyColor(node, uid, plist_dict_get_item(node, "NSCMYK") ? "NSCMYK" : "NSCYMK",
                               ColorSpace::deviceCMYK);
        case 6:
            return decodeCatalogColor(node, uid, depth);
        case 10:
            fail("the color object " + std::to_string(uid) +
                 " is a pattern color, which is not supported");
        default:
            break;
        }
        for (const auto& [key, space] : {std::pair{"NSRGB", ColorSpace::calibratedRGB},
                                         std::pair{"NSWhite", ColorSpace::calibratedWhite},
                                         std::pair{"NSCMYK", ColorSpace::deviceCMYK}}) {
            if (plist_dict_get_item(node, key)) {
                return legacyColor(node, uid, key, space);
            }
        }
        fail("the color object " + std::to_string(uid) + " has an unknown form (" +
             std::to_string(*code) + ")");
    }

    std::vector<double> componentsOf(plist_t node, std::uint64_t uid, const char* key) {
        const auto data = dataField(node, key);
        if (!data) {
            fail("the color object " + std::to_string(uid) + " has no " + key);
        }
        const std::string text(data->bytes.begin(), data->bytes.end());
        const auto values = parseComponentsText(text);
        if (!values) {
            fail("the color object " + std::to_string(uid) + " has malformed " + key);
        }
        return *values;
    }

    static ColorValue colorFrom(ColorSpace space, const std::vector<double>& values,
                                std::uint64_t uid) {
        const auto n = static_cast<std::size_t>(componentCountOfSpace(space));
        if (values.size() < n) {
            fail("the color object " + std::to_string(uid) + " has too few components");
        }
        const double alpha = values.size() > n ? values[n] : 1.0;
        return ColorValue::colorWithComponents(space, values.data(), static_cast<int>(n), alpha);
    }

    StoredColor legacyColor(plist_t node, std::uint64_t uid, const char* key, ColorSpace space) {
        return StoredColor{colorFrom(space, componentsOf(node, uid, key), uid), nullptr,
                           std::nullopt};
    }

    StoredColor decodeCatalogColor(plist_t node, std::uint64_t uid, unsigned depth) {
        CatalogName name;
        name.catalog = textAt(uidOf(plist_dict_get_item(node, "NSCatalogName"), "NSCatalogName"),
                              "NSCatalogName");
        name.name =
            textAt(uidOf(plist_dict_get_item(node, "NSColorName"), "NSColorName"), "NSColorName");
        const std::uint64_t fallbackUid =
            uidOf(plist_dict_get_item(node, "NSColor"), "a named color's fallback");
        std::uint64_t ignored = 0;
        const Value fallback = decodeObject(fallbackUid, depth + 1, ignored);
        const StoredColor* color = fallback.color();
        if (!color) {
            fail("the named color " + std::to_string(uid) + " has no fallback color");
        }
        StoredColor result = *color;
        result.catalogName = name;
        return result;
    }

    StoredColor decodeCustomSpaceColor(plist_t node, std::uint64_t uid, std::int64_t code) {
        auto form = std::make_shared<ColorArchiveForm>();
        form->legacyCode = code;
        for (const char* key : {"NSRGB", "NSWhite", "NSCMYK"}) {
            if (auto legacy = dataField(node, key)) {
                form->legacyKey = key;
                form->legacyText = *legacy;
                break;
            }
        }
        form->componentsText = *dataField(node, "NSComponents");
        const std::uint64_t spaceUid =
            uidOf(plist_dict_get_item(node, "NSCustomColorSpace"), "NSCustomColorSpace");
        plist_t spaceNode = objects_[spaceUid];
        if (!isType(spaceNode, PLIST_DICT) ||
            classOf(spaceNode, spaceUid) != ArchiveClass::colorSpace) {
            fail("the color space of color " + std::to_string(uid) + " is not a color space");
        }
        form->spaceFields = scalarFields(spaceNode, {"$class"});
        form->extraFields = scalarFields(node, {"$class", "NSColorSpace", "NSRGB", "NSWhite",
                                                "NSCMYK", "NSComponents", "NSCustomColorSpace"});

        std::optional<Data> icc;
        for (const auto& f : form->spaceFields) {
            if (f.key == "NSICC") {
                if (const auto* d = std::get_if<Data>(&f.value)) {
                    icc = *d;
                }
            }
        }
        auto model = intField(spaceNode, "NSModel");
        if (!model && icc && icc->bytes.size() >= 20) {
            const std::string signature(icc->bytes.begin() + 16, icc->bytes.begin() + 20);
            model = signature == "GRAY" ? 0 : signature == "CMYK" ? 2 : 1;
        }
        if (!model) {
            model = code == 3 || code == 4 ? 0 : code == 5 ? 2 : 1;
        }
        ColorSpace space = ColorSpace::sRGB;
        if (*model == 0) {
            space = ColorSpace::calibratedWhite;
        } else if (*model == 2) {
            space = ColorSpace::deviceCMYK;
        } else if (intField(spaceNode, "NSSpaceID") == 12) {
            space = ColorSpace::displayP3;
        } else if (intField(spaceNode, "NSID") != 7 && icc) {
            space = rgbSpaceOfProfile(icc->bytes);
        }
        const std::string text(form->componentsText.bytes.begin(),
                               form->componentsText.bytes.end());
        const auto values = parseComponentsText(text);
        if (!values) {
            fail("the color object " + std::to_string(uid) + " has malformed NSComponents");
        }
        return StoredColor{colorFrom(space, *values, uid), std::move(form), std::nullopt};
    }

    // The fields of an object dictionary that are plain values or data objects, in key order.
    std::vector<ArchivedField> scalarFields(plist_t node, std::initializer_list<const char*> skip) {
        std::vector<ArchivedField> fields;
        plist_dict_iter rawIter = nullptr;
        plist_dict_new_iter(node, &rawIter);
        const std::unique_ptr<void, decltype(&std::free)> iter(rawIter, &std::free);
        for (;;) {
            char* rawKey = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter.get(), &rawKey, &value);
            if (!rawKey) {
                break;
            }
            std::string key(rawKey);
            std::free(rawKey);
            bool skipped = false;
            for (const char* s : skip) {
                skipped = skipped || key == s;
            }
            if (skipped) {
                continue;
            }
            ArchivedField field;
            field.key = key;
            switch (plist_get_node_type(value)) {
            case PLIST_UINT:
                field.value = signedOf(value);
                break;
            case PLIST_REAL: {
                double d = 0;
                plist_get_real_val(value, &d);
                field.value = d;
                break;
            }
            case PLIST_BOOLEAN: {
                std::uint8_t b = 0;
                plist_get_bool_val(value, &b);
                field.value = b != 0;
                break;
            }
            case PLIST_STRING:
                field.value = stringOf(value);
                break;
            case PLIST_DATA:
                field.value = dataOf(value);
                break;
            case PLIST_UID: {
                bool asObject = false;
                const auto data = dataField(node, key.c_str(), &asObject);
                field.value = *data;
                field.dataAsObject = asObject;
                break;
            }
            default:
                continue; // nothing else appears in the color forms
            }
            fields.push_back(std::move(field));
        }
        std::sort(fields.begin(), fields.end(),
                  [](const ArchivedField& a, const ArchivedField& b) { return a.key < b.key; });
        return fields;
    }

    IndexSet decodeIndexSet(plist_t node) {
        const auto rangeCount = intField(node, "NSRangeCount");
        if (!rangeCount || *rangeCount < 0) {
            fail("the index set has no NSRangeCount");
        }
        std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
        if (*rangeCount == 1) {
            const auto location = intField(node, "NSLocation");
            const auto length = intField(node, "NSLength");
            if (!location || !length || *location < 0 || *length < 0) {
                fail("the index set's range is malformed");
            }
            ranges.emplace_back(*location, *length);
        } else if (*rangeCount > 1) {
            const auto data = dataField(node, "NSRangeData");
            if (!data) {
                fail("the index set has no NSRangeData");
            }
            std::vector<std::uint64_t> numbers;
            std::uint64_t current = 0;
            unsigned shift = 0;
            for (const std::uint8_t byte : data->bytes) {
                if (shift > 63) {
                    fail("the index set's range data is malformed");
                }
                current |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
                if (byte & 0x80) {
                    shift += 7;
                } else {
                    numbers.push_back(current);
                    current = 0;
                    shift = 0;
                }
            }
            if (shift != 0 || numbers.size() != 2 * static_cast<std::uint64_t>(*rangeCount)) {
                fail("the index set's range data does not match NSRangeCount");
            }
            for (std::size_t i = 0; i < numbers.size(); i += 2) {
                ranges.emplace_back(numbers[i], numbers[i + 1]);
            }
        }
        IndexSet set;
        std::uint64_t total = 0;
        for (const auto& [location, length] : ranges) {
            total += length;
            if (length > kMaxIndexSetCount || total > kMaxIndexSetCount ||
                location > UINT64_MAX - length) {
                fail("the index set is too large");
            }
            for (std::uint64_t i = 0; i < length; ++i) {
                set.addIndex(static_cast<std::size_t>(location + i));
            }
        }
        return set;
    }

    PlistHolder holder_;
    std::vector<plist_t> objects_;
    std::vector<State> states_;
    std::unordered_map<std::uint64_t, ArchiveClass> classes_;
    std::uint64_t rootUid_ = 0;
};

} // namespace

RecordRef decodeKeyedArchive(const std::uint8_t* data, std::size_t size) {
    return ArchiveReader(data, size).decodeRootRecord();
}

IndexSet decodeIndexSetArchive(const std::uint8_t* data, std::size_t size) {
    return ArchiveReader(data, size).decodeRootIndexSet();
}

} // namespace tw::library
