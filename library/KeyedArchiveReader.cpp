// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding of keyed archives. The binary property list is checked structurally first and then
// read in place; the archive graph is walked with range, class and cycle checks. Every archive
// object is decoded once and shared by all that refer to it, and the decoded size is bounded in
// bytes by the file's size (DecodeBudget).

#include "ArchiveClasses.h"
#include "BinaryPlist.h"
#include "BinaryPlistGuard.h"
#include "ColorComponentsText.h"
#include "IccProfiles.h"
#include "KeyedArchive.h"
#include "KeyedArchiveError.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

namespace tw::library {

namespace {

// Every decoding error ends here, so any failed check leaves the decode with a KeyedArchiveError
// carrying the message. Being noreturn, it lets the value-returning helpers below end in fail
// without a return statement.
[[noreturn]] void fail(const std::string& what) {
    throw KeyedArchiveError(what);
}

using Ref = BinaryPlistView::Ref;
using Kind = BinaryPlistView::Kind;

// decodeObject refuses a depth above this. The root is decoded at depth 0 and each array element,
// dictionary value or catalog fallback one deeper, so nested archive objects stay at most 65
// levels deep. This also bounds the recursion through decodeObject and decodeContainer.
constexpr unsigned kMaxGraphDepth = 64;
// The most indexes an index-set archive may yield, 1,048,576, summed over all its ranges. Each
// index is added one at a time, so this also bounds that loop.
constexpr std::size_t kMaxIndexSetCount = 1u << 20;

// What one more reference to a decoded object costs: a list element, or a record field with its
// own copy of the key.
constexpr std::uint64_t kElementCost = sizeof(Value);
// Per field reference: the value, the key string's own header and four pointers of per-entry
// overhead. The key's characters are added separately in decodeContainer.
constexpr std::uint64_t kFieldCost = sizeof(Value) + sizeof(std::string) + 4 * sizeof(void*);
// What a decoded text or data costs besides its bytes (its shared holder).
constexpr std::uint64_t kSharedLeafCost = 64;

// The bytes a decoded archive may take: a fixed multiple of the file's size plus a constant.
// Shared objects are counted once; a container reached again through another reference is
// counted again with its elements (whoever walks the records walks it again), never its texts.
class DecodeBudget {
public:
    // For example, a 1,000-byte file may decode to 128 × 1,000 + 16,777,216 = 16,905,216 bytes.
    explicit DecodeBudget(std::size_t fileSize)
        : fileSize_(fileSize), limit_(kDecodedBytesPerFileByte * fileSize + kDecodedBytesConstant) {
    }

    // Bytes held once: texts, data, colors, key copies.
    void charge(std::uint64_t bytes) {
        // Held bytes are charged at once and checked alone (subtree 0), so a single huge text or
        // data fails as soon as it is read.
        held_ += bytes;
        check(0);
    }
    // The elements of a subtree (counted per reference); checked together with what is held.
    void check(std::uint64_t subtree) const {
        // held_ is compared with the limit first, so limit_ - held_ cannot wrap. The subtree is
        // then compared with the room left, rather than summing held_ + subtree, which could
        // overflow. Example: a limit of 100, 60 held and a subtree of 50 gives 50 > 40, which
        // fails.
        if (held_ > limit_ || subtree > limit_ - held_) {
            fail("the archive expands beyond the allowed size (more than " +
                 std::to_string(limit_) + " bytes decoded from a file of " +
                 std::to_string(fileSize_) + " bytes)");
        }
    }

private:
    std::uint64_t fileSize_;
    std::uint64_t limit_;
    std::uint64_t held_ = 0;
};

// One reader serves one decode. The constructor checks the envelope ($archiver, $version,
// $objects, $top.root), then decodeRootRecord or decodeRootIndexSet is called once. The per-object
// states, decoded values and class and color-space caches all live only as long as the reader.
class ArchiveReader {
public:
    ArchiveReader(const std::uint8_t* data, std::size_t size)
        : view_((checkBinaryPlist(data, size), data), size), budget_(size) {
        const Ref top = view_.top();
        if (!isType(top, Kind::dictionary)) {
            fail("the property list is not an archive (its top is not a dictionary)");
        }
        // $archiver must be exactly that text and $version exactly 100000; anything else is
        // refused before any object is touched.
        const Ref archiver = get(top, "$archiver");
        if (!isType(archiver, Kind::text) || view_.text(archiver) != "NSKeyedArchiver") {
            fail("the file is not a keyed archive ($archiver is missing or wrong)");
        }
        const Ref version = get(top, "$version");
        if (!isType(version, Kind::integer) || view_.integer(version) != 100000) {
            fail("the keyed archive has an unsupported $version");
        }
        const Ref objects = get(top, "$objects");
        if (!isType(objects, Kind::array)) {
            fail("the keyed archive has no $objects array");
        }
        // The elements of $objects are copied into objects_ so a uid indexes its object directly.
        // states_ gets one unvisited State per object.
        const auto elements = view_.elements(objects);
        objects_.reserve(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            objects_.push_back(elements[i]);
        }
        states_.assign(objects_.size(), State{});
        const Ref topMap = get(top, "$top");
        // A missing or non-dictionary $top gives kNone here, which then fails as "no root object".
        const Ref root = isType(topMap, Kind::dictionary) ? get(topMap, "root") : kNone;
        if (!isType(root, Kind::uid)) {
            fail("the keyed archive has no root object");
        }
        rootUid_ = view_.uid(root);
        checkUid(rootUid_);
        // Uid 0 is the archive's nil slot, so a root pointing there is refused. decodeObject
        // refuses it the same way wherever an object is required.
        if (rootUid_ == 0) {
            fail("the keyed archive's root is nil");
        }
    }

    // expanded collects the cost of every reference in the tree. It is passed down only so the
    // budget can be checked; its total is not used afterwards. Any root that decodes to something
    // other than a record fails after decoding.
    RecordRef decodeRootRecord() {
        std::uint64_t expanded = 0;
        const Value root = decodeObject(rootUid_, 0, expanded);
        RecordRef record = root.record();
        if (!record) {
            fail("the archive's root object is not a dictionary");
        }
        return record;
    }

    // An index-set root is read straight from its node, not through decodeObject. A root that is
    // not a dictionary has no $class, so classOf fails on it.
    IndexSet decodeRootIndexSet() {
        Ref node = objects_[rootUid_];
        if (classOf(node, rootUid_) != ArchiveClass::indexSet) {
            fail("the archive's root object is not an index set");
        }
        return decodeIndexSet(node);
    }

private:
    // kNone marks an absent value. get returns it and isType checks for it before view_ is asked
    // for a kind.
    static constexpr Ref kNone = UINT64_MAX;

    // The value under key, or kNone.
    Ref get(Ref dictionary, const char* key) const {
        // Returning kNone for kNone or for a non-dictionary lets callers look up keys without
        // first checking what they hold.
        if (dictionary == kNone || view_.kind(dictionary) != Kind::dictionary) {
            return kNone;
        }
        return view_.lookup(dictionary, key).value_or(kNone);
    }

    bool isType(Ref ref, Kind kind) const { return ref != kNone && view_.kind(ref) == kind; }

    struct State {
        // Mark 1 is set while an object's own subtree is decoded, so meeting it again means a
        // cycle.
        std::uint8_t mark = 0;      // 0 unvisited, 1 being decoded, 2 decoded
        std::uint32_t value = 0;    // index into decoded_ once decoded
        // The cost of the object's subtree, added again on every reference to it.
        std::uint64_t expanded = 0; // containers: their elements' cost, per reference
    };

    void checkUid(std::uint64_t uid) const {
        if (uid >= objects_.size()) {
            fail("reference " + std::to_string(uid) + " is out of range (the archive holds " +
                 std::to_string(objects_.size()) + " objects)");
        }
    }

    // Only a node the view reads as a reference is accepted; kNone and any other kind fail with
    // what. The uid is range-checked but may be 0 (nil), which callers check for themselves.
    std::uint64_t uidOf(Ref node, const char* what) const {
        const auto uid = node == kNone ? std::nullopt : view_.uidIfReference(node);
        if (!uid) {
            fail(std::string(what) + " is not an object reference");
        }
        checkUid(*uid);
        return *uid;
    }

    // Names are gathered from $classname, then $classhints, then $classes. The first one
    // archiveClassNamed knows wins. So if $classname is unknown but a later name in $classes is
    // known, that later name decides the class. Results are cached per class uid, so objects
    // sharing one class description read it once. The error names only the first name.
    ArchiveClass classOf(Ref node, std::uint64_t uid) {
        Ref classRef = get(node, "$class");
        const std::uint64_t classUid = uidOf(classRef, "an object's $class");
        if (const auto it = classes_.find(classUid); it != classes_.end()) {
            return it->second;
        }
        Ref classDict = objects_[classUid];
        if (!isType(classDict, Kind::dictionary)) {
            fail("the class of object " + std::to_string(uid) + " is not a class description");
        }
        std::vector<std::string> names;
        if (Ref name = get(classDict, "$classname"); isType(name, Kind::text)) {
            names.push_back(view_.text(name));
        }
        for (const char* listKey : {"$classhints", "$classes"}) {
            Ref list = get(classDict, listKey);
            if (!isType(list, Kind::array)) {
                continue;
            }
            const std::uint32_t n = view_.count(list);
            for (std::uint32_t i = 0; i < n; ++i) {
                Ref item = view_.element(list, i);
                if (isType(item, Kind::text)) {
                    names.push_back(view_.text(item));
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
        // Accepts an inline text or a string-class object; any other object fails with what and
        // the uid.
        Ref node = objects_[uid];
        if (isType(node, Kind::text)) {
            return view_.text(node);
        }
        if (isType(node, Kind::dictionary) && classOf(node, uid) == ArchiveClass::string) {
            return stringField(node, uid);
        }
        fail(std::string(what) + " (object " + std::to_string(uid) + ") is not a text");
    }

    // NS.string may be inline or one reference to a text object. A reference to anything else,
    // including another string object, fails.
    std::string stringField(Ref node, std::uint64_t uid) {
        Ref s = get(node, "NS.string");
        if (isType(s, Kind::text)) {
            return view_.text(s);
        }
        if (isType(s, Kind::uid)) {
            const std::uint64_t inner = uidOf(s, "NS.string");
            if (isType(objects_[inner], Kind::text)) {
                return view_.text(objects_[inner]);
            }
        }
        fail("the string object " + std::to_string(uid) + " has no text");
    }

    // Data stored inline or as a data object; asObject tells which.
    std::optional<Data> dataField(Ref node, const char* key, bool* asObject = nullptr) {
        // An absent key gives none, leaving the caller to decide whether it is required. A key
        // that is present but holds no data fails inside dataOfField.
        const Ref field = get(node, key);
        if (field == kNone) {
            return std::nullopt;
        }
        return dataOfField(field, key, asObject);
    }

    // The data a field holds, inline or as a data object.
    Data dataOfField(Ref field, const std::string& key, bool* asObject = nullptr) {
        // asObject is cleared first, so it is false for inline data and for a bare data object
        // reached by reference. It is true only when the bytes sit in a data-class dictionary's
        // NS.data.
        if (asObject) {
            *asObject = false;
        }
        if (isType(field, Kind::data)) {
            return Data{view_.data(field)};
        }
        if (isType(field, Kind::uid)) {
            const std::uint64_t uid = uidOf(field, key.c_str());
            Ref target = objects_[uid];
            if (isType(target, Kind::data)) {
                return Data{view_.data(target)};
            }
            if (isType(target, Kind::dictionary) && classOf(target, uid) == ArchiveClass::data) {
                if (asObject) {
                    *asObject = true;
                }
                Ref inner = get(target, "NS.data");
                if (isType(inner, Kind::data)) {
                    return Data{view_.data(inner)};
                }
            }
        }
        fail(std::string("the field ") + key + " does not hold data");
    }

    // Integers are taken as they are, booleans as 1 or 0, and reals truncated toward zero when
    // inside ±9.2e18, just within the int64 range, so the cast is defined. For example, 2.9 gives
    // 2, -2.9 gives -2 and 1e19 gives none. An absent key or any other kind gives none.
    std::optional<std::int64_t> intField(Ref node, const char* key) {
        Ref field = get(node, key);
        if (isType(field, Kind::integer)) {
            return view_.integer(field);
        }
        if (isType(field, Kind::boolean)) {
            bool b = false;
            b = view_.boolean(field);
            return b ? 1 : 0;
        }
        if (isType(field, Kind::real)) {
            double d = 0;
            d = view_.real(field);
            if (d > -9.2e18 && d < 9.2e18) {
                return static_cast<std::int64_t>(d);
            }
        }
        return std::nullopt;
    }

    // The array must exist, and each element must be an in-range, non-nil reference. Uids are
    // returned in the file's order, which is how keys pair with values by position.
    std::vector<std::uint64_t> uidArray(Ref node, const char* key, std::uint64_t uid) {
        Ref array = get(node, key);
        if (!isType(array, Kind::array)) {
            fail("object " + std::to_string(uid) + " has no " + key + " array");
        }
        std::vector<std::uint64_t> uids;
        const auto elements = view_.elements(array);
        uids.reserve(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const std::uint64_t element = uidOf(elements[i], key);
            if (element == 0) {
                fail("object " + std::to_string(uid) + " holds nil in " + key);
            }
            uids.push_back(element);
        }
        return uids;
    }

    // The running subtree cost is checked together with the held bytes after each addition, so an
    // expansion fails at the first reference that crosses the limit.
    void addExpanded(std::uint64_t& expanded, std::uint64_t amount) const {
        expanded += amount;
        budget_.check(expanded);
    }

    // The value of an object, decoded on its first reference and shared by the later ones. Each
    // reference adds its cost to expanded.
    Value decodeObject(std::uint64_t uid, unsigned depth, std::uint64_t& expanded,
                       std::uint64_t referenceCost = kElementCost) {
        checkUid(uid);
        if (uid == 0) {
            fail("a value is nil where an object is required");
        }
        // Depth is checked before the mark, so a deeply nested chain fails here even when it also
        // loops.
        if (depth > kMaxGraphDepth) {
            fail("objects are nested too deeply");
        }
        State& state = states_[uid];
        // Meeting an object that is still being decoded means it is reachable from itself.
        if (state.mark == 1) {
            fail("object " + std::to_string(uid) + " contains itself");
        }
        if (state.mark == 0) {
            state.mark = 1;
            // own starts at zero, so it holds only this object's subtree cost. That cost is stored
            // and reused for every later reference.
            std::uint64_t own = 0;
            Value value = decodeFirst(uid, depth, own);
            State& done = states_[uid];
            done.mark = 2;
            done.expanded = own;
            done.value = static_cast<std::uint32_t>(decoded_.size());
            decoded_.push_back(std::move(value));
        }
        // Every reference, first or later, adds its own cost plus the object's stored subtree
        // cost. For example, a list of three plain elements has a subtree cost of 3 ×
        // kElementCost. Referenced twice from another list, it adds 4 × kElementCost each time, 8
        // in all, though its values were decoded once.
        addExpanded(expanded, referenceCost + states_[uid].expanded);
        return decoded_[states_[uid].value];
    }

    // Plain property-list scalars decode directly. Dictionaries are archive objects dispatched on
    // their class. Any other kind of node in $objects, such as an array or a bare reference, fails
    // here.
    Value decodeFirst(std::uint64_t uid, unsigned depth, std::uint64_t& own) {
        Ref node = objects_[uid];
        switch (view_.kind(node)) {
        case Kind::text:
            return sharedText(view_.text(node));
        case Kind::integer:
            return Value(Integer{view_.integer(node)});
        case Kind::real:
            return Value(Real{view_.real(node)});
        case Kind::boolean:
            return Value(Boolean{view_.boolean(node)});
        case Kind::data:
            return sharedData(view_.data(node));
        case Kind::dictionary:
            break;
        default:
            fail("object " + std::to_string(uid) + " is of a kind an archive may not hold");
        }

        const ArchiveClass cls = classOf(node, uid);
        switch (cls) {
        case ArchiveClass::string:
            return sharedText(stringField(node, uid));
        case ArchiveClass::data: {
            Ref inner = get(node, "NS.data");
            if (!isType(inner, Kind::data)) {
                fail("the data object " + std::to_string(uid) + " has no bytes");
            }
            return sharedData(view_.data(inner));
        }
        case ArchiveClass::date: {
            Ref time = get(node, "NS.time");
            double seconds = 0;
            if (isType(time, Kind::real)) {
                seconds = view_.real(time);
            } else if (isType(time, Kind::integer)) {
                seconds = static_cast<double>(view_.integer(time));
            } else {
                fail("the date object " + std::to_string(uid) + " has no NS.time");
            }
            return Value(Date{seconds});
        }
        case ArchiveClass::color:
            // A color is charged once, as a holder plus a StoredColor; it adds nothing to own, so
            // each reference to it costs only its reference cost.
            budget_.charge(kSharedLeafCost + sizeof(StoredColor)); // in its shared holder
            return decodeColor(node, uid, depth);
        case ArchiveClass::array:
        case ArchiveClass::dictionary:
            return decodeContainer(node, uid, cls, depth, own);
        case ArchiveClass::colorSpace:
        // Color spaces and index sets are accepted only where they are expected (inside a
        // custom-space color, or as an index-set root), so meeting one as a value fails below.
        case ArchiveClass::indexSet:
            break;
        }
        fail("object " + std::to_string(uid) + " is of class '" +
             std::string(archiveClassName(cls)) + "', which may not appear there");
    }

    Value sharedText(std::string text) {
        budget_.charge(kSharedLeafCost + text.size());
        return Value(std::make_shared<const std::string>(std::move(text)));
    }

    Value sharedData(std::vector<std::uint8_t> bytes) {
        budget_.charge(kSharedLeafCost + bytes.size());
        return Value(std::make_shared<const Data>(Data{std::move(bytes)}));
    }

    Value decodeContainer(Ref node, std::uint64_t uid, ArchiveClass cls, unsigned depth,
                          std::uint64_t& own) {
        // The array elements are decoded in order at depth + 1, and each one adds its reference
        // cost and its subtree cost to own.
        if (cls == ArchiveClass::array) {
            auto list = makeList();
            const auto uids = uidArray(node, "NS.objects", uid);
            list->items().reserve(uids.size());
            for (const auto element : uids) {
                list->append(decodeObject(element, depth + 1, own));
            }
            return Value(list);
        }
        auto record = makeRecord();
        const auto keys = uidArray(node, "NS.keys", uid);
        const auto values = uidArray(node, "NS.objects", uid);
        // Keys and values pair by position, so their counts must match.
        if (keys.size() != values.size()) {
            fail("the dictionary " + std::to_string(uid) +
                 " has different numbers of keys and values");
        }
        // Keys in any order, sorted once: a file's order cannot make the decoding quadratic.
        Record::Fields fields;
        fields.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::string key = keyAt(keys[i]);
            // Each record keeps its own copy of the key, so the key's characters are part of every
            // reference's cost and are not held once. For example, the key "name" costs kFieldCost
            // + 4 each time the dictionary is reached.
            const std::size_t cost = kFieldCost + key.size();
            Value value = decodeObject(values[i], depth + 1, own, cost);
            fields.emplace_back(std::move(key), std::move(value));
        }
        record->assign(std::move(fields));
        return Value(record);
    }

    // A dictionary key: records keep their own copy of it.
    std::string keyAt(std::uint64_t uid) {
        Ref node = objects_[uid];
        if (isType(node, Kind::text)) {
            return view_.text(node);
        }
        return textAt(uid, "a dictionary key");
    }

    Value decodeColor(Ref node, std::uint64_t uid, unsigned depth) {
        // The NSColorSpace code is read by intField, so it may be an integer, a boolean or an
        // in-range real.
        const auto code = intField(node, "NSColorSpace");
        if (!code) {
            fail("the color object " + std::to_string(uid) + " has no NSColorSpace");
        }
        // A color holding both NSComponents and NSCustomColorSpace takes the custom-space form
        // whatever its code, and keeps its archived fields.
        if (get(node, "NSComponents") != kNone && get(node, "NSCustomColorSpace") != kNone) {
            return Value(decodeCustomSpaceColor(node, uid, *code));
        }
        switch (*code) {
        case 1:
        case 2:
            return Value(
                legacyColor(node, uid, "NSRGB",
                            *code == 1 ? ColorSpace::calibratedRGB : ColorSpace::deviceRGB));
        case 3:
        case 4:
            return Value(
                legacyColor(node, uid, "NSWhite",
                            *code == 3 ? ColorSpace::calibratedWhite : ColorSpace::deviceWhite));
        case 5:
            // Code 5 reads NSCMYK when present and otherwise NSCYMK.
            return Value(legacyColor(node, uid, get(node, "NSCMYK") != kNone ? "NSCMYK" : "NSCYMK",
                                     ColorSpace::deviceCMYK));
        case 6:
            return Value(decodeCatalogColor(node, uid, depth));
        case 10:
            // Pattern colors are not interpreted: the whole object graph under this uid is kept so
            // it can be written back.
            return Value(UnsupportedColor{"pattern color", archivedGraphOf(uid)});
        default:
            break;
        }
        // For an unlisted code, the first of NSRGB, NSWhite and NSCMYK present decides the space.
        // If none is present, decoding fails.
        for (const auto& [key, space] : {std::pair{"NSRGB", ColorSpace::calibratedRGB},
                                         std::pair{"NSWhite", ColorSpace::calibratedWhite},
                                         std::pair{"NSCMYK", ColorSpace::deviceCMYK}}) {
            if (get(node, key) != kNone) {
                return Value(legacyColor(node, uid, key, space));
            }
        }
        fail("the color object " + std::to_string(uid) + " has an unknown form (" +
             std::to_string(*code) + ")");
    }

    // The components are data (inline or a data object) whose bytes are read as text and parsed. A
    // missing or unparsable value fails.
    std::vector<double> componentsOf(Ref node, std::uint64_t uid, const char* key) {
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

    // At least the space's component count is required. One further value is taken as alpha, 1.0
    // when absent, and any more are ignored. For a space of three components, "0.1 0.2 0.3 0.5"
    // gives alpha 0.5, while "0.1 0.2" fails.
    static ColorValue colorFrom(ColorSpace space, const std::vector<double>& values,
                                std::uint64_t uid) {
        const auto n = static_cast<std::size_t>(componentCountOfSpace(space));
        if (values.size() < n) {
            fail("the color object " + std::to_string(uid) + " has too few components");
        }
        const double alpha = values.size() > n ? values[n] : 1.0;
        return ColorValue::colorWithComponents(space, values.data(), static_cast<int>(n), alpha);
    }

    // These colors keep neither an archive form nor a catalog name.
    StoredColor legacyColor(Ref node, std::uint64_t uid, const char* key, ColorSpace space) {
        return StoredColor{colorFrom(space, componentsOf(node, uid, key), uid), nullptr, nullptr};
    }

    // Both names are texts reached by reference, inline or string objects. The fallback color is a
    // separate object decoded one level deeper. Its subtree cost goes into ignored, not the
    // caller's tally, but its held bytes are still charged. The result is the fallback color with
    // the catalog name attached.
    StoredColor decodeCatalogColor(Ref node, std::uint64_t uid, unsigned depth) {
        CatalogName name;
        name.catalog = textAt(uidOf(get(node, "NSCatalogName"), "NSCatalogName"), "NSCatalogName");
        name.name = textAt(uidOf(get(node, "NSColorName"), "NSColorName"), "NSColorName");
        const std::uint64_t fallbackUid = uidOf(get(node, "NSColor"), "a named color's fallback");
        std::uint64_t ignored = 0;
        const Value fallback = decodeObject(fallbackUid, depth + 1, ignored);
        const StoredColor* color = fallback.color();
        if (!color) {
            fail("the named color " + std::to_string(uid) + " has no fallback color");
        }
        budget_.charge(kSharedLeafCost + name.catalog.size() + name.name.size());
        StoredColor result = *color;
        result.catalogName = std::make_shared<const CatalogName>(std::move(name));
        return result;
    }

    // Keeps the color's archive form so it can be written back as read: the first legacy key
    // present with its text, the NSComponents text, the color space's scalar fields and every
    // other scalar field of the color.
    StoredColor decodeCustomSpaceColor(Ref node, std::uint64_t uid, std::int64_t code) {
        auto form = std::make_shared<ColorArchiveForm>();
        form->legacyCode = code;
        for (const char* key : {"NSRGB", "NSWhite", "NSCMYK"}) {
            if (auto legacy = dataField(node, key)) {
                form->legacyKey = key;
                form->legacyText = *legacy;
                break;
            }
        }
        // decodeColor only comes here when NSComponents is present, so this yields data or fails
        // inside dataOfField; it never gives none.
        form->componentsText = *dataField(node, "NSComponents");
        const std::uint64_t spaceUid = uidOf(get(node, "NSCustomColorSpace"), "NSCustomColorSpace");
        Ref spaceNode = objects_[spaceUid];
        if (!isType(spaceNode, Kind::dictionary) ||
            classOf(spaceNode, spaceUid) != ArchiveClass::colorSpace) {
            fail("the color space of color " + std::to_string(uid) + " is not a color space");
        }
        // The space's fields are read once per space uid and shared by every color that uses it;
        // their bytes are charged inside scalarFields on that first read.
        auto& space = spaceFields_[spaceUid];
        if (!space) {
            space = std::make_shared<const std::vector<ArchivedField>>(
                scalarFields(spaceNode, {"$class"}));
        }
        form->spaceFields = space;
        form->extraFields = scalarFields(node, {"$class", "NSColorSpace", "NSRGB", "NSWhite",
                                                "NSCMYK", "NSComponents", "NSCustomColorSpace"});
        budget_.charge(sizeof(ColorArchiveForm) + form->legacyText.bytes.size() +
                       form->componentsText.bytes.size());

        // Each space's model and RGB space are also worked out once per space uid.
        const auto [known, added] = spaceModels_.try_emplace(spaceUid);
        if (added) {
            known->second = spaceOf(spaceNode, *space);
        }
        auto [model, profileSpace] = known->second;
        // When the space does not give its model, it comes from the legacy code: 3 or 4 give gray
        // (0), 5 gives CMYK (2), anything else RGB (1).
        if (!model) {
            model = code == 3 || code == 4 ? 0 : code == 5 ? 2 : 1;
        }
        // Model 0 gives calibrated white and model 2 device CMYK. Any other model uses the RGB
        // space found for the space object. For example, with no model and code 5, the color
        // becomes device CMYK.
        const ColorSpace colorSpace = *model == 0   ? ColorSpace::calibratedWhite
                                      : *model == 2 ? ColorSpace::deviceCMYK
                                                    : profileSpace;
        const std::string text(form->componentsText.bytes.begin(),
                               form->componentsText.bytes.end());
        const auto values = parseComponentsText(text);
        if (!values) {
            fail("the color object " + std::to_string(uid) + " has malformed NSComponents");
        }
        return StoredColor{colorFrom(colorSpace, *values, uid), std::move(form), nullptr};
    }

    // A color-space object's model (0 gray, 1 RGB, 2 CMYK; none when it does not say) and the
    // RGB space it stands for.
    std::pair<std::optional<std::int64_t>, ColorSpace>
    spaceOf(Ref spaceNode, const std::vector<ArchivedField>& fields) {
        // The profile is taken from the space's NSICC field only when it holds data (inline or a
        // data object); the last such field found is used.
        const Data* icc = nullptr;
        for (const auto& f : fields) {
            if (f.key == "NSICC") {
                icc = std::get_if<Data>(&f.value);
            }
        }
        auto model = intField(spaceNode, "NSModel");
        // Bytes 16 to 19 of an ICC profile header hold its color-space signature, so a profile of
        // fewer than 20 bytes gives no model. "GRAY" gives 0, "CMYK" 2, and any other signature 1.
        if (!model && icc && icc->bytes.size() >= 20) {
            const std::string signature(icc->bytes.begin() + 16, icc->bytes.begin() + 20);
            model = signature == "GRAY" ? 0 : signature == "CMYK" ? 2 : 1;
        }
        ColorSpace space = ColorSpace::sRGB;
        // NSSpaceID 12 selects Display P3. Otherwise a profile picks the RGB space by its
        // description, unless NSID is 7; without either, sRGB is kept.
        if (intField(spaceNode, "NSSpaceID") == 12) {
            space = ColorSpace::displayP3;
        } else if (intField(spaceNode, "NSID") != 7 && icc) {
            space = rgbSpaceOfProfile(icc->bytes);
        }
        return {model, space};
    }

    static std::uint64_t heldBytes(const ArchivedField& field) {
        if (const auto* text = std::get_if<std::string>(&field.value)) {
            return text->size();
        }
        if (const auto* data = std::get_if<Data>(&field.value)) {
            return data->bytes.size();
        }
        return 0;
    }

    // The object and every object it refers to, as property-list values, for writing back an
    // object this system does not interpret.
    std::shared_ptr<const ArchivedGraph> archivedGraphOf(std::uint64_t uid) {
        // Walks breadth-first from uid. Graph index 0 stands for nil and the starting object is
        // index 1. Each newly met uid gets the next index and is queued, so shared and cyclic
        // references resolve to one index and the walk ends. Example: if object 7 refers to 3
        // twice and to nil, the indexes are {0:0, 7:1, 3:2}, and three nodes result.
        auto graph = std::make_shared<ArchivedGraph>();
        std::unordered_map<std::uint64_t, std::size_t> indexOf{{0, 0}, {uid, 1}};
        std::vector<std::uint64_t> pending{uid};
        graph->objects.resize(2);
        for (std::size_t next = 0; next < pending.size(); ++next) {
            const std::uint64_t current = pending[next];
            ArchivedNode node = archivedNodeOf(objects_[current], indexOf, pending);
            graph->objects[indexOf[current]] = std::move(node);
            // pending[k] has graph index k + 1, so growing to pending.size() + 1 gives a slot for
            // every object queued so far.
            graph->objects.resize(pending.size() + 1);
        }
        return graph;
    }

    // Property lists nest boundedly deep (checkBinaryPlist).
    ArchivedNode archivedNodeOf(Ref ref, std::unordered_map<std::uint64_t, std::size_t>& indexOf,
                                std::vector<std::uint64_t>& pending) {
        // Every node is charged, and texts, data and keys add their lengths, so a large graph is
        // bounded by the same budget as the records.
        budget_.charge(sizeof(ArchivedNode));
        ArchivedNode node;
        switch (view_.kind(ref)) {
        case Kind::boolean:
            node.value = view_.boolean(ref);
            break;
        case Kind::integer:
            node.value = view_.integer(ref);
            break;
        case Kind::real:
        // A property-list date is kept as its real seconds.
        case Kind::date:
            node.value = view_.real(ref);
            break;
        case Kind::text: {
            std::string text = view_.text(ref);
            budget_.charge(text.size());
            node.value = std::move(text);
            break;
        }
        case Kind::data: {
            Data data{view_.data(ref)};
            budget_.charge(data.bytes.size());
            node.value = std::move(data);
            break;
        }
        case Kind::uid: {
            const std::uint64_t target = view_.uid(ref);
            checkUid(target);
            // A new uid gets index pending.size() + 1, which is the slot it takes once pushed.
            const auto [it, added] = indexOf.try_emplace(target, pending.size() + 1);
            if (added) {
                pending.push_back(target);
            }
            node.value = ArchivedNode::Reference{it->second};
            break;
        }
        case Kind::array: {
            std::vector<ArchivedNode> elements;
            const std::size_t n = view_.count(ref);
            for (std::size_t i = 0; i < n; ++i) {
                elements.push_back(archivedNodeOf(view_.element(ref, i), indexOf, pending));
            }
            node.value = std::move(elements);
            break;
        }
        case Kind::dictionary: {
            // Key order means nothing in a dictionary: one order, so that equal objects read
            // from differently ordered files compare equal.
            std::vector<std::pair<std::string, Ref>> fields;
            const std::size_t n = view_.count(ref);
            for (std::size_t i = 0; i < n; ++i) {
                fields.emplace_back(view_.text(view_.key(ref, i)), view_.value(ref, i));
                budget_.charge(fields.back().first.size());
            }
            // The sort is stable, so equal keys keep their file order.
            std::stable_sort(fields.begin(), fields.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            ArchivedNode::Entries entries;
            for (auto& [key, value] : fields) {
                entries.push_back({std::move(key), archivedNodeOf(value, indexOf, pending)});
            }
            node.value = std::move(entries);
            break;
        }
        }
        return node;
    }

    // The fields of an object dictionary that are plain values or data objects, in key order.
    std::vector<ArchivedField> scalarFields(Ref node, std::initializer_list<const char*> skip) {
        std::vector<ArchivedField> fields;
        const std::size_t count = view_.count(node);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string key = view_.text(view_.key(node, i));
            const Ref value = view_.value(node, i);
            bool skipped = false;
            for (const char* s : skip) {
                skipped = skipped || key == s;
            }
            if (skipped) {
                continue;
            }
            ArchivedField field;
            field.key = key;
            switch (view_.kind(value)) {
            case Kind::integer:
                field.value = view_.integer(value);
                break;
            case Kind::real: {
                double d = 0;
                d = view_.real(value);
                field.value = d;
                break;
            }
            case Kind::boolean: {
                bool b = false;
                b = view_.boolean(value);
                field.value = b != 0;
                break;
            }
            case Kind::text:
                field.value = view_.text(value);
                break;
            case Kind::data:
                field.value = Data{view_.data(value)};
                break;
            case Kind::uid: {
                bool asObject = false;
                field.value = dataOfField(value, key, &asObject);
                field.dataAsObject = asObject;
                break;
            }
            default:
                continue; // nothing else appears in the color forms
            }
            budget_.charge(sizeof(ArchivedField) + key.size() + heldBytes(field));
            fields.push_back(std::move(field));
        }
        std::sort(fields.begin(), fields.end(),
                  [](const ArchivedField& a, const ArchivedField& b) { return a.key < b.key; });
        return fields;
    }

    // NSRangeCount must be a non-negative number. 0 gives an empty set, 1 reads NSLocation and
    // NSLength, and more reads NSRangeData.
    IndexSet decodeIndexSet(Ref node) {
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
            // The range data is base-128 numbers, low bits first: each byte gives seven bits, and
            // a set high bit means more follow. For example, 0x96 0x01 is 22 | 1 << 7 = 150. A
            // shift past 63 means a number too long to hold.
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
            // A nonzero shift at the end means the last number was cut off. The numbers must
            // alternate location and length, two per range. For example, a count of 2 with bytes
            // 00 02 05 01 gives ranges (0, 2) and (5, 1), which are indexes 0, 1 and 5.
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
            // Any length over the limit fails on its own, and the total of lengths seen so far may
            // not pass it either. Together they cap the adding loop at 1,048,576 indexes, and the
            // last check keeps location + i from wrapping.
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

    BinaryPlistView view_;
    std::vector<Ref> objects_;
    std::vector<State> states_;
    DecodeBudget budget_;
    // State::value indexes here; each object's Value is stored once and returned for every
    // reference.
    std::vector<Value> decoded_; // every decoded object, shared by its references
    // The fields of each color-space object, read once and shared by its colors.
    std::unordered_map<std::uint64_t, std::shared_ptr<const std::vector<ArchivedField>>>
        spaceFields_;
    std::unordered_map<std::uint64_t, std::pair<std::optional<std::int64_t>, ColorSpace>>
        spaceModels_;
    // Class uids already resolved, so a class description shared by many objects is read once.
    std::unordered_map<std::uint64_t, ArchiveClass> classes_;
    std::uint64_t rootUid_ = 0;
};

} // namespace

// Each call builds its own reader, so no state or budget carries over between decodes.
RecordRef decodeKeyedArchive(const std::uint8_t* data, std::size_t size) {
    return ArchiveReader(data, size).decodeRootRecord();
}

// The index-set root is read without decoding the object graph; its size is bounded by
// kMaxIndexSetCount rather than by the decode budget.
IndexSet decodeIndexSetArchive(const std::uint8_t* data, std::size_t size) {
    return ArchiveReader(data, size).decodeRootIndexSet();
}

} // namespace tw::library
