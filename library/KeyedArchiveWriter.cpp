// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding of keyed archives the way the platform archiver lays them out: "$null" first, the
// root at 1, an object's number reserved when it is first met, its fields encoded depth-first
// (a dictionary's keys before its values), each class description appended after the first
// object of its class.

#include "ArchiveClasses.h"
#include "ArchiveScalarTable.h"
#include "BinaryPlist.h"
#include "BinaryPlistScalars.h"
#include "ColorComponentsText.h"
#include "IccProfiles.h"
#include "KeyedArchive.h"
#include "KeyedArchiveError.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tw::library {

namespace {

using PlistRef = BinaryPlistWriter::Ref;
using Fields = std::vector<std::pair<PlistRef, PlistRef>>;

class ArchiveWriter {
public:
    ArchiveWriter(BinaryPlistWriter::Sink sink, std::uint64_t maxObjects,
                  const std::vector<ItemsMadeWhileWriting>& madeWhileWriting = {})
        : plist_(std::move(sink), maxObjects), made_(madeWhileWriting) {
        objects_.push_back(textObject("$null"));
    }

    std::uint64_t encodeRecordRoot(const Record& root) { return encodeRecord(root, false); }

    std::uint64_t encodeIndexSetRoot(const IndexSet& set) {
        const std::uint64_t uid = reserve();
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        for (const std::size_t index : set.indexes()) {
            if (!ranges.empty() && ranges.back().first + ranges.back().second == index) {
                ++ranges.back().second;
            } else {
                ranges.emplace_back(index, 1);
            }
        }
        Fields fields{
            field("NSRangeCount", integerObject(static_cast<std::int64_t>(ranges.size())))};
        if (ranges.size() == 1) {
            fields.push_back(
                field("NSLocation", integerObject(static_cast<std::int64_t>(ranges[0].first))));
            fields.push_back(
                field("NSLength", integerObject(static_cast<std::int64_t>(ranges[0].second))));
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
            fields.push_back(field("NSRangeData", dataObject(packed)));
        }
        finish(uid, fields, ArchiveClass::indexSet);
        return uid;
    }

    void archive(std::uint64_t rootUid) { plist_.finish(top(rootUid)); }
    std::uint64_t objectCount() const { return plist_.objectCount(); }

private:
    PlistRef top(std::uint64_t rootUid) {
        const PlistRef objects = plist_.arrayInPieces(objects_);
        const PlistRef root = referenceToObject(rootUid);
        // What only the encoding needed goes before the offset table is written.
        decltype(objects_)().swap(objects_);
        decltype(references_)().swap(references_);
        decltype(containers_)().swap(containers_);
        decltype(heldScalars_)().swap(heldScalars_);
        const PlistRef topMap = plist_.dictionary({field("root", root)});
        return plist_.dictionary({field("$version", integerObject(100000)),
                                  field("$archiver", textObject("NSKeyedArchiver")),
                                  field("$top", topMap), field("$objects", objects)});
    }

    // Keys written in this file are found by the address of their characters first.
    template <std::size_t N>
    std::pair<PlistRef, PlistRef> field(const char (&key)[N], PlistRef value) {
        for (const auto& [at, scalar] : literalKeys_) {
            if (at == key) {
                return {scalar->object, value};
            }
        }
        ArchiveScalar& scalar = textScalar(std::string_view(key, N - 1));
        literalKeys_.emplace_back(key, &scalar);
        return {scalar.object, value};
    }

    std::pair<PlistRef, PlistRef> field(std::string_view key, PlistRef value) {
        return {textObject(key), value};
    }

    std::uint64_t reserve() {
        objects_.push_back(0);
        return objects_.size() - 1;
    }

    std::uint64_t append(PlistRef ref) {
        if (objects_.size() > UINT32_MAX) {
            throw KeyedArchiveError("the records hold too many objects to be written");
        }
        objects_.push_back(ref);
        return objects_.size() - 1;
    }

    void finish(std::uint64_t uid, const Fields& fields, ArchiveClass cls) {
        finishing_.assign(fields.begin(), fields.end());
        finishing_.push_back(field("$class", referenceToObject(classUid(cls))));
        objects_[uid] = plist_.dictionary(finishing_);
    }

    std::uint64_t classUid(ArchiveClass cls) {
        auto& known = classUids_[static_cast<std::size_t>(cls)];
        if (known != 0) {
            return known;
        }
        std::vector<PlistRef> chain;
        for (const auto name : archiveClassChain(cls)) {
            chain.push_back(textObject(name));
        }
        const PlistRef chainRef = plist_.array(chain);
        const std::uint64_t uid = append(plist_.dictionary(
            {field("$classes", chainRef), field("$classname", textObject(archiveClassName(cls)))}));
        known = uid;
        return uid;
    }

    // Texts, numbers, booleans and data are immutable: equal ones are one object, with one
    // archive number and one reference object, all found in scalars_ by their encoding.
    ArchiveScalar& scalar(std::uint32_t hash) { // of the encoding in scratch_
        return scalars_.scalar({reinterpret_cast<const char*>(scratch_.data()), scratch_.size()},
                               hash, [this] { return plist_.scalar(scratch_); });
    }
    ArchiveScalar& scalar() {
        return scalar(
            plistScalarHash({reinterpret_cast<const char*>(scratch_.data()), scratch_.size()}));
    }
    ArchiveScalar& textScalar(std::string_view text) {
        encodePlistText(text, scratch_);
        return scalar();
    }
    ArchiveScalar& textScalar(const FlatText& text) {
        encodePlistText(text.text, scratch_);
        return scalar(text.hash);
    }
    ArchiveScalar& integerScalar(std::int64_t value) {
        encodePlistInteger(value, scratch_);
        return scalar();
    }
    ArchiveScalar& realScalar(double value) {
        encodePlistReal(value, scratch_);
        return scalar();
    }
    ArchiveScalar& booleanScalar(bool value) {
        encodePlistBoolean(value, scratch_);
        return scalar();
    }
    ArchiveScalar& dataScalar(const std::uint8_t* bytes, std::size_t size) {
        encodePlistData(bytes, size, scratch_);
        return scalar();
    }
    PlistRef textObject(std::string_view text) { return textScalar(text).object; }
    PlistRef integerObject(std::int64_t value) { return integerScalar(value).object; }
    PlistRef realObject(double value) { return realScalar(value).object; }
    PlistRef booleanObject(bool value) { return booleanScalar(value).object; }
    PlistRef dataObject(const std::vector<std::uint8_t>& bytes) {
        return dataScalar(bytes.data(), bytes.size()).object;
    }
    PlistRef dataObject(const std::uint8_t* bytes, std::size_t size) {
        return dataScalar(bytes, size).object;
    }
    // Data whose hash was taken ahead.
    PlistRef dataObject(const std::uint8_t* bytes, std::size_t size, std::uint32_t hash) {
        encodePlistData(bytes, size, scratch_);
        return scalar(hash).object;
    }

    // The archive number of a scalar held as a value, given when it is first held.
    std::uint64_t numberOf(ArchiveScalar& scalar) {
        if (scalar.number == 0) {
            scalar.number = static_cast<std::uint32_t>(append(scalar.object));
        }
        return scalar.number;
    }

    // The reference object to a scalar held as a value.
    PlistRef referenceOf(ArchiveScalar& scalar) {
        if (scalar.reference == 0) {
            scalar.reference = uidObject(numberOf(scalar));
        }
        return scalar.reference;
    }

    // The reference object to an archive object other than a scalar held as a value (those
    // keep theirs with them): one per number.
    PlistRef referenceToObject(std::uint64_t number) {
        if (number >= references_.size()) {
            references_.resize(static_cast<std::size_t>(number) + references_.size() / 2 + 16, 0);
        }
        PlistRef& reference = references_[static_cast<std::size_t>(number)];
        if (reference == 0) { // object 0 is the "$null" text, never a reference
            reference = uidObject(number);
        }
        return reference;
    }

    PlistRef uidObject(std::uint64_t number) {
        encodePlistUid(static_cast<std::uint32_t>(number), scratch_);
        return plist_.scalar(scratch_);
    }

    // A long text or data object held by a record is shared by every record that refers to it:
    // it is looked up by identity first, so that it is encoded and compared once however many
    // records refer to it (a file may refer to one large text from every record). The values
    // stay alive, unchanged, for the whole encoding.
    static constexpr std::size_t kLookedUpByIdentity = 256;

    ArchiveScalar& heldTextScalar(const std::string& text) {
        if (text.size() < kLookedUpByIdentity) {
            return textScalar(text);
        }
        ArchiveScalar*& held = heldScalars_[&text];
        if (!held) {
            held = &textScalar(text);
        }
        return *held;
    }

    ArchiveScalar& heldDataScalar(const Data& data) {
        if (data.bytes.size() < kLookedUpByIdentity) {
            return dataScalar(data.bytes.data(), data.bytes.size());
        }
        ArchiveScalar*& held = heldScalars_[&data];
        if (!held) {
            held = &dataScalar(data.bytes.data(), data.bytes.size());
        }
        return *held;
    }

    // A short text that other values hold too (names, hues, empty texts: a few hundred texts
    // used by thousands of records) is found by identity in a small cache before it is encoded
    // and looked up among all texts. The cache holds the texts it names, so no other text can
    // take their addresses while they are in it.
    struct RecentSharedText {
        Value::SharedText text;
        ArchiveScalar* scalar = nullptr;
    };
    static constexpr std::size_t kRecentSharedTexts = 4096;

    static const Value::SharedText* sharedShortText(const Value& value) {
        const auto* text = value.heldText();
        return text && text->use_count() > 1 && (*text)->size() < kLookedUpByIdentity ? text
                                                                                      : nullptr;
    }

    PlistRef referenceToSharedText(const Value::SharedText& text) {
        if (recentSharedTexts_.empty()) {
            recentSharedTexts_.resize(kRecentSharedTexts);
        }
        const auto at = reinterpret_cast<std::uintptr_t>(text.get());
        auto& recent = recentSharedTexts_[(at >> 4 ^ at >> 16) % kRecentSharedTexts];
        if (recent.text != text) {
            recent.scalar = &textScalar(*text);
            recent.text = text;
        }
        return referenceOf(*recent.scalar);
    }

    // The reference object to the value's archive object.
    PlistRef referenceTo(const Value& value) {
        if (const auto* text = sharedShortText(value)) {
            return referenceToSharedText(*text);
        }
        struct Visitor {
            ArchiveWriter& w;
            PlistRef operator()(const std::string& t) { return w.referenceOf(w.heldTextScalar(t)); }
            PlistRef operator()(const Integer& n) {
                return w.referenceOf(w.integerScalar(n.value));
            }
            PlistRef operator()(const Real& r) { return w.referenceOf(w.realScalar(r.value)); }
            PlistRef operator()(const Boolean& b) {
                return w.referenceOf(w.booleanScalar(b.value));
            }
            PlistRef operator()(const Data& d) { return w.referenceOf(w.heldDataScalar(d)); }
            PlistRef operator()(const Date& d) { return w.referenceToObject(w.encodeDate(d)); }
            PlistRef operator()(const StoredColor& c) {
                return w.referenceToObject(w.encodeColor(c));
            }
            PlistRef operator()(const UnsupportedColor& c) {
                if (!c.archive) {
                    throw KeyedArchiveError("a record holds an empty unsupported color");
                }
                return w.referenceToObject(w.encodeArchivedGraph(*c.archive));
            }
            PlistRef operator()(const ListRef& l) {
                if (!l) {
                    throw KeyedArchiveError("a record holds an empty list reference");
                }
                return w.referenceToObject(w.encodeList(*l, l.use_count() > 1));
            }
            PlistRef operator()(const RecordRef& r) {
                if (!r) {
                    throw KeyedArchiveError("a record holds an empty record reference");
                }
                return w.referenceToObject(w.encodeRecord(*r, r.use_count() > 1));
            }
        };
        return value.visit(Visitor{*this});
    }

    // Containers met again are the same object: they get the same number. A container met
    // again while it is still being encoded holds itself, which records cannot.
    std::optional<std::uint64_t> known(const void* container) {
        if (std::find(inProgress_.begin(), inProgress_.end(), container) != inProgress_.end()) {
            throw KeyedArchiveError("the records contain themselves");
        }
        if (const auto it = containers_.find(container); it != containers_.end()) {
            return it->second;
        }
        return std::nullopt;
    }

    // A container no other value holds (sharedElsewhere false) cannot be met again: it is
    // not remembered.
    std::uint64_t encodeList(const List& list, bool sharedElsewhere) {
        if (const auto uid = known(&list)) {
            return *uid;
        }
        const std::uint64_t uid = reserve();
        inProgress_.push_back(&list);
        std::vector<PlistRef> elements;
        elements.reserve(list.size());
        for (const auto& item : list.items()) {
            elements.push_back(referenceTo(item));
        }
        for (const auto& made : made_) {
            if (made.list == &list) {
                encodeMadeItems(made, elements);
            }
        }
        inProgress_.pop_back();
        if (sharedElsewhere) {
            containers_.emplace(&list, uid);
        }
        finish(uid, {field("NS.objects", plist_.array(elements))}, ArchiveClass::array);
        return uid;
    }

    // Made records hold a few dozen fields, most of them texts of their own.
    static constexpr std::size_t kScalarsPerMadeItem = 24;

    // Made records hold no containers and nothing looked up by address: each is written and
    // let go.
    void encodeMadeItems(const ItemsMadeWhileWriting& made, std::vector<PlistRef>& elements) {
        elements.reserve(elements.size() + made.count);
        scalars_.reserve(made.count * kScalarsPerMadeItem);
        std::optional<FlatRecord> current = made.record(0);
        for (std::size_t i = 0; current; ++i) {
            std::optional<FlatRecord> next = made.record(i + 1);
            if (next) {
                prefetchFlatRecord(*next);
            }
            elements.push_back(referenceToObject(encodeFlatRecord(*current)));
            current = next;
        }
    }

    std::uint64_t encodeRecord(const Record& record, bool sharedElsewhere) {
        if (const auto uid = known(&record)) {
            return *uid;
        }
        const std::uint64_t uid = reserve();
        inProgress_.push_back(&record);
        auto [keys, values] = recordRefsAt(inProgress_.size());
        for (const auto& entry : record.fields()) {
            keys.push_back(keyReferenceAt(keys.size(), entry.first));
        }
        for (const auto& entry : record.fields()) {
            const auto* text = entry.second.heldText();
            if (text && text->use_count() == 1 && (*text)->size() <= 64) {
                scalars_.prefetch(plistTextHash(**text)); // longer ones: not worth encoding twice
            }
        }
        for (const auto& entry : record.fields()) {
            values.push_back(referenceTo(entry.second));
        }
        inProgress_.pop_back();
        if (sharedElsewhere) {
            containers_.emplace(&record, uid);
        }
        finishRecord(uid, keys, values);
        return uid;
    }

    // Starts loading what writing the record will look at: its values (made on another
    // thread, say) and the places of its texts and payloads in the scalar table.
    void prefetchFlatRecord(const FlatRecord& record) {
        for (std::size_t i = 0; i < record.count; ++i) {
            if (const auto* text = record.values[i].ownText()) {
                __builtin_prefetch(text->text.data());
                scalars_.prefetch(text->hash);
            } else if (const auto* color = record.values[i].color()) {
                __builtin_prefetch(color->payload());
                scalars_.prefetch(color->payloadHash());
            }
        }
    }

    // A flat record is written as the record recordOf makes of it would be.
    std::uint64_t encodeFlatRecord(const FlatRecord& record) {
        const std::uint64_t uid = reserve();
        auto [keys, values] = recordRefsAt(inProgress_.size() + 1);
        for (std::size_t i = 0; i < record.count; ++i) {
            keys.push_back(keyReferenceAt(i, record.keys[i]));
        }
        for (std::size_t i = 0; i < record.count; ++i) {
            values.push_back(referenceTo(record.values[i]));
        }
        finishRecord(uid, keys, values);
        return uid;
    }

    PlistRef referenceTo(const FlatValue& value) {
        struct Visitor {
            ArchiveWriter& w;
            PlistRef operator()(const FlatText& text) { return w.referenceOf(w.textScalar(text)); }
            PlistRef operator()(const Value::SharedText* text) {
                return (*text)->size() < kLookedUpByIdentity ? w.referenceToSharedText(*text)
                                                             : w.referenceOf(w.textScalar(**text));
            }
            PlistRef operator()(Integer n) { return w.referenceOf(w.integerScalar(n.value)); }
            PlistRef operator()(Boolean b) { return w.referenceOf(w.booleanScalar(b.value)); }
            PlistRef operator()(Date d) { return w.referenceToObject(w.encodeDate(d)); }
            PlistRef operator()(const FlatColor* color) {
                return w.referenceToObject(w.encodeColorValue(color->color(), color));
            }
        };
        return value.visit(Visitor{*this});
    }

    // Reference lists kept from record to record, one pair per nesting level.
    std::pair<std::vector<PlistRef>&, std::vector<PlistRef>&> recordRefsAt(std::size_t level) {
        if (recordRefs_.size() < 2 * level) {
            recordRefs_.resize(2 * level); // references to earlier levels' lists stay valid
        }
        std::vector<PlistRef>& keys = recordRefs_[2 * level - 2];
        std::vector<PlistRef>& values = recordRefs_[2 * level - 1];
        keys.clear();
        values.clear();
        return {keys, values};
    }

    // Records of a library share their keys: the previous record's key at the same position
    // is tried first, and its reference object kept with it.
    PlistRef keyReferenceAt(std::size_t position, const std::string& key) {
        if (position == lastKeys_.size()) {
            lastKeys_.emplace_back(std::string(), nullptr);
        }
        auto& last = lastKeys_[position];
        if (!last.second || last.first != key) {
            last = {key, &textScalar(key)};
        }
        return referenceOf(*last.second);
    }

    void finishRecord(std::uint64_t uid, const std::vector<PlistRef>& keys,
                      const std::vector<PlistRef>& values) {
        finish(uid,
               {field("NS.keys", plist_.array(keys)), field("NS.objects", plist_.array(values))},
               ArchiveClass::dictionary);
    }

    std::uint64_t encodeDate(const Date& date) {
        // Records made together carry the same date: they share its object, as they would
        // share one date object of the platform.
        const double seconds = date.secondsSinceReferenceDate;
        if (lastDate_ && std::memcmp(&lastDate_->first, &seconds, sizeof seconds) == 0) {
            return lastDate_->second;
        }
        const PlistRef time = realObject(seconds);
        const std::uint64_t uid = reserve();
        finish(uid, {field("NS.time", time)}, ArchiveClass::date);
        lastDate_.emplace(seconds, uid);
        return uid;
    }

    PlistRef fieldValue(const ArchivedField& f) {
        struct Visitor {
            ArchiveWriter& w;
            bool asObject;
            PlistRef operator()(std::int64_t v) { return w.integerObject(v); }
            PlistRef operator()(double v) { return w.realObject(v); }
            PlistRef operator()(bool v) { return w.booleanObject(v); }
            PlistRef operator()(const std::string& v) { return w.textObject(v); }
            PlistRef operator()(const Data& d) {
                if (!asObject) {
                    return w.dataObject(d.bytes);
                }
                const std::uint64_t uid = w.reserve();
                w.finish(uid, {w.field("NS.data", w.dataObject(d.bytes))}, ArchiveClass::data);
                return w.referenceToObject(uid);
            }
        };
        return std::visit(Visitor{*this, f.dataAsObject}, f.value);
    }

    std::uint64_t encodeColor(const StoredColor& stored) {
        if (!stored.catalogName && !stored.archiveForm) {
            return encodeColorValue(stored.color);
        }
        const std::uint64_t uid = reserve();
        Fields fields;
        fields.reserve(4);
        if (stored.catalogName) {
            StoredColor fallback = stored;
            fallback.catalogName.reset();
            fields.push_back(field("NSColorSpace", integerObject(6)));
            fields.push_back(
                field("NSCatalogName", referenceOf(textScalar(stored.catalogName->catalog))));
            fields.push_back(
                field("NSColorName", referenceOf(textScalar(stored.catalogName->name))));
            fields.push_back(field("NSColor", referenceToObject(encodeColor(fallback))));
        } else {
            writeArchivedForm(fields, *stored.archiveForm);
        }
        finish(uid, fields, ArchiveClass::color);
        return uid;
    }

    // A color held with nothing of how it was stored, as encodeColor writes it.
    std::uint64_t encodeColorValue(const ColorValue& color, const FlatColor* prepared = nullptr) {
        const std::uint64_t uid = reserve();
        colorFields_.clear();
        writeColorValue(colorFields_, color, prepared);
        finish(uid, colorFields_, ArchiveClass::color);
        return uid;
    }

    void writeArchivedForm(Fields& fields, const ColorArchiveForm& form) {
        fields.push_back(field("NSColorSpace", integerObject(form.legacyCode)));
        if (!form.legacyKey.empty()) {
            fields.push_back(field(form.legacyKey, dataObject(form.legacyText.bytes)));
        }
        fields.push_back(field("NSComponents", dataObject(form.componentsText.bytes)));
        for (const auto& extra : form.extraFields) {
            fields.push_back(field(extra.key, fieldValue(extra)));
        }
        // Colors read with one color space share it again.
        const auto [known, added] = archivedSpaces_.try_emplace(form.spaceFields.get(), 0);
        if (added) {
            known->second = reserve();
            Fields spaceFields;
            if (form.spaceFields) {
                for (const auto& f : *form.spaceFields) {
                    spaceFields.push_back(field(f.key, fieldValue(f)));
                }
            }
            finish(known->second, spaceFields, ArchiveClass::colorSpace);
        }
        fields.push_back(field("NSCustomColorSpace", referenceToObject(known->second)));
    }

    // An object kept as read, with the objects it refers to. Class descriptions of classes this
    // writer describes itself are replaced by its own, so each class is described once.
    std::uint64_t encodeArchivedGraph(const ArchivedGraph& graph) {
        if (graph.objects.size() < 2) {
            throw KeyedArchiveError("a record holds an empty unsupported color");
        }
        if (const auto it = graphs_.find(&graph); it != graphs_.end()) {
            return it->second; // the same object again
        }
        std::vector<std::uint64_t> uids(graph.objects.size(), 0);
        for (std::size_t i = 1; i < graph.objects.size(); ++i) {
            const auto own = ownClassOf(graph.objects[i]);
            uids[i] = own ? classUid(*own) : reserve();
        }
        for (std::size_t i = 1; i < graph.objects.size(); ++i) {
            if (!ownClassOf(graph.objects[i])) {
                objects_[uids[i]] = archivedValue(graph.objects[i], uids);
            }
        }
        graphs_.emplace(&graph, uids[1]);
        return uids[1];
    }

    static std::optional<ArchiveClass> ownClassOf(const ArchivedNode& node) {
        const auto* entries = std::get_if<ArchivedNode::Entries>(&node.value);
        if (!entries) {
            return std::nullopt;
        }
        for (const auto& [key, value] : *entries) {
            const auto* name = std::get_if<std::string>(&value.value);
            if (key == "$classname" && name) {
                const auto cls = archiveClassNamed(*name);
                if (cls && archiveClassName(*cls) == *name) {
                    return cls;
                }
            }
        }
        return std::nullopt;
    }

    PlistRef archivedValue(const ArchivedNode& node, const std::vector<std::uint64_t>& uids) {
        struct Visitor {
            ArchiveWriter& w;
            const std::vector<std::uint64_t>& uids;
            PlistRef operator()(bool v) { return w.booleanObject(v); }
            PlistRef operator()(std::int64_t v) { return w.integerObject(v); }
            PlistRef operator()(double v) { return w.realObject(v); }
            PlistRef operator()(const std::string& v) { return w.textObject(v); }
            PlistRef operator()(const Data& d) { return w.dataObject(d.bytes); }
            PlistRef operator()(const ArchivedNode::Reference& r) {
                return w.referenceToObject(r.index < uids.size() ? uids[r.index] : 0);
            }
            PlistRef operator()(const std::vector<ArchivedNode>& elements) {
                std::vector<PlistRef> refs;
                for (const auto& e : elements) {
                    refs.push_back(w.archivedValue(e, uids));
                }
                return w.plist_.array(refs);
            }
            PlistRef operator()(const ArchivedNode::Entries& entries) {
                Fields fields;
                for (const auto& [key, value] : entries) {
                    fields.push_back(w.field(key, w.archivedValue(value, uids)));
                }
                return w.plist_.dictionary(fields);
            }
        };
        return std::visit(Visitor{*this, uids}, node.value);
    }

    // The legacy payload: components, then alpha only when it is not 1, NUL-terminated.
    PlistRef legacyPayload(std::initializer_list<double> components, double alpha) {
        char text[kLongestLegacyPayload];
        const char* end = writeLegacyPayload(text, std::data(components), components.size(), alpha);
        return dataObject(reinterpret_cast<const std::uint8_t*>(text),
                          static_cast<std::size_t>(end - text));
    }

    // The color's legacy payload, made ahead with its hash when prepared is given.
    PlistRef legacyPayload(const ColorValue& color, const FlatColor* prepared) {
        if (prepared && prepared->payloadSize() > 0) {
            return dataObject(prepared->payload(), prepared->payloadSize(),
                              prepared->payloadHash());
        }
        char text[kLongestLegacyPayload];
        const char* end = writeLegacyPayload(text, color);
        return dataObject(reinterpret_cast<const std::uint8_t*>(text),
                          static_cast<std::size_t>(end - text));
    }

    // The components text as data, without a terminating NUL.
    PlistRef componentsData(const double* values, std::size_t count) {
        char text[5 * (kLongestComponentText + 1)];
        const char* end = writeComponentsText(text, values, count);
        return dataObject(reinterpret_cast<const std::uint8_t*>(text),
                          static_cast<std::size_t>(end - text));
    }

    // prepared, when given, is the same color with its legacy payload made ahead.
    void writeColorValue(Fields& fields, const ColorValue& color,
                         const FlatColor* prepared = nullptr) {
        const auto& c = color.components();
        switch (color.space()) {
        case ColorSpace::calibratedRGB:
        case ColorSpace::deviceRGB:
            fields.push_back(field(
                "NSColorSpace", integerObject(color.space() == ColorSpace::calibratedRGB ? 1 : 2)));
            fields.push_back(field("NSRGB", legacyPayload(color, prepared)));
            return;
        case ColorSpace::calibratedWhite:
        case ColorSpace::deviceWhite:
            fields.push_back(
                field("NSColorSpace",
                      integerObject(color.space() == ColorSpace::calibratedWhite ? 3 : 4)));
            fields.push_back(field("NSWhite", legacyPayload(color, prepared)));
            return;
        case ColorSpace::deviceCMYK:
            fields.push_back(field("NSColorSpace", integerObject(5)));
            fields.push_back(field("NSCMYK", legacyPayload(color, prepared)));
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
        fields.push_back(field("NSColorSpace", integerObject(1)));
        fields.push_back(
            field("NSRGB", legacyPayload({generic[0], generic[1], generic[2]}, color.alpha())));
        fields.push_back(field(
            "NSComponents", componentsData(std::array{c[0], c[1], c[2], color.alpha()}.data(), 4)));
        // One color-space object per space, as the platform's shared space objects are written.
        const auto [known, added] = colorSpaces_.try_emplace(color.space(), 0);
        if (added) {
            known->second = reserve();
            Fields space;
            if (const auto profile = iccProfileOf(color.space())) {
                space.push_back(field("NSICC", dataObject(*profile)));
            }
            if (color.space() == ColorSpace::sRGB) {
                space.push_back(field("NSID", integerObject(7)));
            } else if (color.space() == ColorSpace::displayP3) {
                space.push_back(field("NSSpaceID", integerObject(12)));
            }
            space.push_back(field("NSModel", integerObject(1)));
            finish(known->second, space, ArchiveClass::colorSpace);
        }
        fields.push_back(field("NSCustomColorSpace", referenceToObject(known->second)));
    }

    BinaryPlistWriter plist_;
    const std::vector<ItemsMadeWhileWriting> made_;
    std::vector<std::uint8_t> scratch_; // the encoding of the scalar being looked up

    // Where a repeated scalar is found: each distinct text, number, boolean or data, with its
    // object, archive number and reference object.
    ArchiveScalarTable scalars_;
    // Caches that find a scalar's entry without encoding it: keys of this file by the address
    // of their characters, the previous record's keys by position (copies: that record may be
    // gone when the next one comes), recently met shared texts by identity, long texts and
    // data by identity.
    std::vector<std::pair<const char*, ArchiveScalar*>> literalKeys_;
    std::vector<std::pair<std::string, ArchiveScalar*>> lastKeys_;
    std::vector<RecentSharedText> recentSharedTexts_; // made when first needed
    std::unordered_map<const void*, ArchiveScalar*> heldScalars_;

    // By archive number: the object ("$objects"), and the reference object to it when it is
    // not a scalar's (0 until it is needed).
    std::deque<PlistRef> objects_;
    std::deque<PlistRef> references_;

    // The objects other than scalars that are met again, by what they are written for.
    // By class (indexSet is the last one); 0 when not described yet.
    std::array<std::uint64_t, static_cast<std::size_t>(ArchiveClass::indexSet) + 1> classUids_{};
    std::optional<std::pair<double, std::uint64_t>> lastDate_; // the same bits, the same date
    std::map<ColorSpace, std::uint64_t> colorSpaces_;
    std::unordered_map<const void*, std::uint64_t> archivedSpaces_;
    std::unordered_map<const ArchivedGraph*, std::uint64_t> graphs_;
    std::unordered_map<const void*, std::uint64_t> containers_;
    std::vector<const void*> inProgress_; // the containers being encoded, outermost first

    // Room kept from object to object.
    Fields finishing_;
    Fields colorFields_;
    std::deque<std::vector<PlistRef>> recordRefs_;
};

// An upper bound of the property-list objects the writer makes for the records: each container
// counted once, every value as if none were shared. Its only use is the width of references.
// Counting stops once the bound reaches the limit.
class ObjectBound {
public:
    std::uint64_t of(const Record& root, std::uint64_t limit) {
        total_ = kFixedObjects;
        limit_ = limit;
        record(root);
        return total_;
    }

private:
    // "$null", the top objects, the class descriptions and their keys.
    static constexpr std::uint64_t kFixedObjects = 64 + 16 * 8;
    // A color's own objects, keys included; each kept field of a color space adds a few more.
    static constexpr std::uint64_t kColorObjects = 48;
    static constexpr std::uint64_t kPerArchivedField = 8;

    void value(const Value& v) {
        v.visit([this](const auto& held) { add(held); });
    }
    void add(const std::string&) { total_ += 1; }
    void add(const Integer&) { total_ += 1; }
    void add(const Real&) { total_ += 1; }
    void add(const Boolean&) { total_ += 1; }
    void add(const Data&) { total_ += 1; }
    void add(const Date&) { total_ += 5; }
    void add(const StoredColor& c) {
        total_ += 2 * kColorObjects; // a catalog color holds its fallback color
        if (c.archiveForm) {
            const auto& form = *c.archiveForm;
            const std::size_t space = form.spaceFields ? form.spaceFields->size() : 0;
            total_ += kPerArchivedField * (form.extraFields.size() + space);
        }
    }
    void add(const UnsupportedColor& c) {
        total_ += 16;
        if (c.archive) {
            for (const auto& node : c.archive->objects) {
                total_ += 8 + nodes(node);
            }
        }
    }
    void add(const ListRef& list) {
        if (!list || !seen_.insert(list.get()).second) {
            return;
        }
        total_ += 6 + list->size();
        for (const auto& item : list->items()) {
            if (total_ >= limit_) {
                return;
            }
            value(item);
        }
    }
    void add(const RecordRef& r) {
        if (r) {
            record(*r);
        }
    }
    void record(const Record& r) {
        if (!seen_.insert(&r).second) {
            return;
        }
        total_ += 8 + 3 * r.size();
        for (const auto& field : r.fields()) {
            if (total_ >= limit_) {
                return;
            }
            value(field.second);
        }
    }
    static std::uint64_t nodes(const ArchivedNode& node) {
        std::uint64_t count = 2;
        if (const auto* elements = std::get_if<std::vector<ArchivedNode>>(&node.value)) {
            for (const auto& e : *elements) {
                count += nodes(e);
            }
        } else if (const auto* entries = std::get_if<ArchivedNode::Entries>(&node.value)) {
            for (const auto& e : *entries) {
                count += 1 + nodes(e.second);
            }
        }
        return count;
    }

    std::uint64_t total_ = 0;
    std::uint64_t limit_ = 0;
    std::unordered_set<const void*> seen_;
};

// The most objects an archive can have: references are four bytes wide.
constexpr std::uint64_t kMostObjects = UINT32_MAX - 1;

// Archives whose bound is below this are first encoded without output to count their objects:
// their references are then as narrow as the platform writes them. Above it the objects are
// far more than 65,535 in practice, and references take four bytes either way.
constexpr std::uint64_t kCountedBelow = 1u << 20;

template <typename Encode>
std::uint64_t maxObjectsOf(std::uint64_t bound, const Encode& encode) {
    if (bound >= kCountedBelow) {
        return kMostObjects;
    }
    ArchiveWriter counter([](const std::uint8_t*, std::size_t) {}, kMostObjects);
    encode(counter);
    return counter.objectCount();
}

} // namespace

std::vector<std::uint8_t> encodeKeyedArchive(const Record& root) {
    std::vector<std::uint8_t> out;
    encodeKeyedArchive(root, [&out](const std::uint8_t* bytes, std::size_t size) {
        out.insert(out.end(), bytes, bytes + size);
    });
    return out;
}

void encodeKeyedArchive(const Record& root, const ArchiveSink& sink,
                        const std::vector<ItemsMadeWhileWriting>& madeWhileWriting) {
    const auto encode = [&root](ArchiveWriter& writer) {
        writer.archive(writer.encodeRecordRoot(root));
    };
    const std::uint64_t maxObjects =
        madeWhileWriting.empty() ? maxObjectsOf(ObjectBound().of(root, kCountedBelow), encode)
                                 : kMostObjects;
    ArchiveWriter writer(sink, maxObjects, madeWhileWriting);
    encode(writer);
}

std::vector<std::uint8_t> encodeIndexSetArchive(const IndexSet& indexes) {
    const auto encode = [&indexes](ArchiveWriter& writer) {
        writer.archive(writer.encodeIndexSetRoot(indexes));
    };
    std::vector<std::uint8_t> out;
    ArchiveWriter writer([&out](const std::uint8_t* bytes,
                                std::size_t size) { out.insert(out.end(), bytes, bytes + size); },
                         maxObjectsOf(0, encode));
    encode(writer);
    return out;
}

} // namespace tw::library
