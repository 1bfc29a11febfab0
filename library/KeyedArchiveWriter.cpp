// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding of keyed archives the way the platform archiver lays them out: "$null" first, the
// root at 1, an object's number reserved when it is first met, its fields encoded depth-first
// (a dictionary's keys before its values), each class description appended after the first
// object of its class.

#include "ArchiveClasses.h"
#include "BinaryPlist.h"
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
        objects_.push_back(plist_.text("$null"));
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
            field("NSRangeCount", plist_.integer(static_cast<std::int64_t>(ranges.size())))};
        if (ranges.size() == 1) {
            fields.push_back(
                field("NSLocation", plist_.integer(static_cast<std::int64_t>(ranges[0].first))));
            fields.push_back(
                field("NSLength", plist_.integer(static_cast<std::int64_t>(ranges[0].second))));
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
            fields.push_back(field("NSRangeData", plist_.data(packed)));
        }
        finish(uid, fields, ArchiveClass::indexSet);
        return uid;
    }

    void archive(std::uint64_t rootUid) { plist_.finish(top(rootUid)); }
    std::uint64_t objectCount() const { return plist_.objectCount(); }

private:
    PlistRef top(std::uint64_t rootUid) {
        const PlistRef objects = plist_.arrayInPieces(objects_);
        // What only the encoding needed goes before the offset table is written.
        decltype(objects_)().swap(objects_);
        decltype(containers_)().swap(containers_);
        decltype(heldUids_)().swap(heldUids_);
        const PlistRef topMap = plist_.dictionary({field("root", plist_.uid(rootUid))});
        return plist_.dictionary({field("$version", plist_.integer(100000)),
                                  field("$archiver", plist_.text("NSKeyedArchiver")),
                                  field("$top", topMap), field("$objects", objects)});
    }

    template <std::size_t N>
    static std::array<PlistRef, N> filledWithNoReference() {
        std::array<PlistRef, N> references;
        references.fill(kNoReference);
        return references;
    }

    // Keys written in this file are found by the address of their characters first.
    template <std::size_t N>
    std::pair<PlistRef, PlistRef> field(const char (&key)[N], PlistRef value) {
        for (const auto& [at, ref] : literalKeyRefs_) {
            if (at == key) {
                return {ref, value};
            }
        }
        const auto found = field(std::string_view(key, N - 1), value);
        literalKeyRefs_.emplace_back(key, found.first);
        return found;
    }

    std::pair<PlistRef, PlistRef> field(std::string_view key, PlistRef value) {
        // Object keys repeat for every object: remember their texts' objects by name.
        for (const auto& [name, ref] : keyRefs_) {
            if (name == key) {
                return {ref, value};
            }
        }
        const PlistRef ref = plist_.text(key);
        keyRefs_.emplace_back(std::string(key), ref);
        return {ref, value};
    }

    std::uint64_t reserve() {
        objects_.push_back(0);
        return objects_.size() - 1;
    }

    std::uint64_t append(PlistRef ref) {
        objects_.push_back(ref);
        return objects_.size() - 1;
    }

    void finish(std::uint64_t uid, const Fields& fields, ArchiveClass cls) {
        finishing_.assign(fields.begin(), fields.end());
        finishing_.push_back(field("$class", plist_.uid(classUid(cls))));
        objects_[uid] = plist_.dictionary(finishing_);
    }

    std::uint64_t classUid(ArchiveClass cls) {
        auto& known = classUids_[static_cast<std::size_t>(cls)];
        if (known != 0) {
            return known;
        }
        std::vector<PlistRef> chain;
        for (const auto name : archiveClassChain(cls)) {
            chain.push_back(plist_.text(name));
        }
        const PlistRef chainRef = plist_.array(chain);
        const std::uint64_t uid =
            append(plist_.dictionary({field("$classes", chainRef),
                                      field("$classname", plist_.text(archiveClassName(cls)))}));
        known = uid;
        return uid;
    }

    // Equal texts are one object, as the platform archiver writes them.
    std::uint64_t encodeText(std::string_view text) { return encodeShared(plist_.notedText(text)); }

    // A long text or data object held by a record is shared by every record that refers to it:
    // it is looked up by identity first, so that it is encoded and compared once however many
    // records refer to it (a file may refer to one large text from every record). The values
    // stay alive, unchanged, for the whole encoding.
    static constexpr std::size_t kLookedUpByIdentity = 256;

    std::uint64_t encodeHeldText(const std::string& text) {
        if (text.size() < kLookedUpByIdentity) {
            return encodeText(text);
        }
        const auto [it, added] = heldUids_.try_emplace(&text, 0);
        if (added) {
            it->second = encodeText(text);
        }
        return it->second;
    }

    std::uint64_t encodeHeldData(const Data& data) {
        if (data.bytes.size() < kLookedUpByIdentity) {
            return encodeShared(plist_.notedData(data.bytes.data(), data.bytes.size()));
        }
        const auto [it, added] = heldUids_.try_emplace(&data, 0);
        if (added) {
            it->second = encodeShared(plist_.notedData(data.bytes.data(), data.bytes.size()));
        }
        return it->second;
    }

    // Numbers, texts and data are immutable: equal ones are one object. The archive number is
    // noted with the scalar (the first word of its note); a scalar without a note is a new
    // object each time, and gets a new number.
    std::uint64_t encodeShared(BinaryPlistWriter::NotedRef scalar) {
        if (scalar.note && scalar.note[0] != 0) {
            return scalar.note[0]; // never 0, the number of "$null"
        }
        const std::uint64_t uid = append(scalar.ref);
        if (uid > UINT32_MAX) {
            throw KeyedArchiveError("the records hold too many objects to be written");
        }
        if (scalar.note) {
            scalar.note[0] = static_cast<std::uint32_t>(uid);
        }
        return uid;
    }

    // A short text that other values hold too (names, hues, empty texts: a few hundred texts
    // used by thousands of records) is found by identity in a small table before it is encoded
    // and looked up among all texts. The table holds the texts it names, so no other text can
    // take their addresses while they are in it.
    // The table keeps each text's reference object too: the tables by number are large, and
    // every look-up there is a cache miss.
    struct RecentSharedText {
        Value::SharedText text;
        PlistRef reference = 0;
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
            recent.reference = plist_.uid(encodeText(*text));
            recent.text = text;
        }
        return recent.reference;
    }

    // The reference object to the value's archive object.
    PlistRef referenceTo(const Value& value) {
        if (const auto* text = sharedShortText(value)) {
            return referenceToSharedText(*text);
        }
        return plist_.uid(encodeValue(value));
    }

    // The archive number of the value's object; shared short texts go through referenceTo.
    std::uint64_t encodeValue(const Value& value) {
        if (madeItemUnderWay_ && lookedUpByIdentity(value)) {
            pinned_.push_back(value); // its address stays its own until the end
        }
        struct Visitor {
            ArchiveWriter& w;
            std::uint64_t operator()(const std::string& t) { return w.encodeHeldText(t); }
            std::uint64_t operator()(const Integer& n) {
                return w.encodeShared(w.plist_.notedInteger(n.value));
            }
            std::uint64_t operator()(const Real& r) {
                return w.encodeShared(w.plist_.notedReal(r.value));
            }
            std::uint64_t operator()(const Boolean& b) {
                return w.encodeShared(w.plist_.notedBoolean(b.value));
            }
            std::uint64_t operator()(const Date& d) { return w.encodeDate(d); }
            std::uint64_t operator()(const StoredColor& c) { return w.encodeColor(c); }
            std::uint64_t operator()(const UnsupportedColor& c) {
                if (!c.archive) {
                    throw KeyedArchiveError("a record holds an empty unsupported color");
                }
                return w.encodeArchivedGraph(*c.archive);
            }
            std::uint64_t operator()(const Data& d) { return w.encodeHeldData(d); }
            std::uint64_t operator()(const ListRef& l) {
                if (!l) {
                    throw KeyedArchiveError("a record holds an empty list reference");
                }
                return w.encodeList(*l, l.use_count() > 1);
            }
            std::uint64_t operator()(const RecordRef& r) {
                if (!r) {
                    throw KeyedArchiveError("a record holds an empty record reference");
                }
                return w.encodeRecord(*r, r.use_count() > 1);
            }
        };
        return value.visit(Visitor{*this});
    }

    // Values this writer remembers by address: kept alive while made items come and go, so
    // that no later value can take the address of one that was freed.
    static bool lookedUpByIdentity(const Value& value) {
        if (const auto* text = value.text()) {
            return text->size() >= kLookedUpByIdentity;
        }
        if (const auto* data = value.get<Data>()) {
            return data->bytes.size() >= kLookedUpByIdentity;
        }
        if (const auto* color = value.color()) {
            return color->archiveForm != nullptr;
        }
        return value.is<UnsupportedColor>();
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
            remember(&list, uid);
        }
        finish(uid, {field("NS.objects", plist_.array(elements))}, ArchiveClass::array);
        return uid;
    }

    // Each made item is encoded and let go; the containers it held are forgotten with it, as
    // their addresses may be taken by the next item's.
    static constexpr std::size_t kScalarsPerMadeItem = 24;

    void encodeMadeItems(const ItemsMadeWhileWriting& made, std::vector<PlistRef>& elements) {
        if (madeItemUnderWay_) {
            throw KeyedArchiveError("a made item holds a list of made items");
        }
        elements.reserve(elements.size() + made.count);
        // Made items are records of a few dozen fields, most of them texts of their own.
        plist_.reserveScalars(made.count * kScalarsPerMadeItem);
        if (made.record) {
            // Flat records hold no containers and refer to nothing looked up by address.
            std::optional<FlatRecord> current = made.record(0);
            for (std::size_t i = 0; current; ++i) {
                std::optional<FlatRecord> next = made.record(i + 1);
                if (next) {
                    prefetchFlatRecord(*next);
                }
                elements.push_back(plist_.uid(encodeFlatRecord(*current)));
                current = next;
            }
            return;
        }
        for (std::size_t i = 0; i < made.count; ++i) {
            madeItemUnderWay_ = true;
            const Value item = made.item(i);
            elements.push_back(referenceTo(item));
            madeItemUnderWay_ = false;
            for (const void* container : madeContainers_) {
                containers_.erase(container);
            }
            madeContainers_.clear();
        }
    }

    void remember(const void* container, std::uint64_t uid) {
        containers_.emplace(container, uid);
        if (madeItemUnderWay_) {
            madeContainers_.push_back(container);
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
            if (const auto* text = entry.second.heldText(); text && text->use_count() == 1) {
                plist_.prefetchText(**text);
            }
        }
        for (const auto& entry : record.fields()) {
            values.push_back(referenceTo(entry.second));
        }
        inProgress_.pop_back();
        if (sharedElsewhere) {
            remember(&record, uid);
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
                plist_.prefetch(text->hash);
            } else if (const auto* color = record.values[i].color()) {
                __builtin_prefetch(color->payload());
                plist_.prefetch(color->payloadHash());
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
            PlistRef operator()(const FlatText& text) {
                // The reference object is noted with the text too (the second word): a text
                // met again is found without the table by number.
                const auto scalar = w.plist_.notedText(text.text, text.hash);
                if (scalar.note && scalar.note[1] != 0) {
                    return scalar.note[1]; // never 0, the "$null" text
                }
                const PlistRef reference = w.plist_.uid(w.encodeShared(scalar));
                if (scalar.note) {
                    scalar.note[1] = reference;
                }
                return reference;
            }
            PlistRef operator()(const Value::SharedText* text) {
                return (*text)->size() < kLookedUpByIdentity ? w.referenceToSharedText(*text)
                                                             : w.plist_.uid(w.encodeText(**text));
            }
            PlistRef operator()(Integer n) {
                // Kinds, tags and flags: small numbers that every record holds.
                const bool small = n.value >= 0 && n.value < kSmallNumbers;
                auto& known = w.smallIntegerReferences_[small ? n.value : 0];
                if (small && known != kNoReference) {
                    return known;
                }
                const PlistRef reference =
                    w.plist_.uid(w.encodeShared(w.plist_.notedInteger(n.value)));
                return small ? known = reference : reference;
            }
            PlistRef operator()(Boolean b) {
                auto& known = w.booleanReferences_[b.value ? 1 : 0];
                if (known == kNoReference) {
                    known = w.plist_.uid(w.encodeShared(w.plist_.notedBoolean(b.value)));
                }
                return known;
            }
            PlistRef operator()(Date d) { return w.plist_.uid(w.encodeDate(d)); }
            PlistRef operator()(const FlatColor* color) {
                return w.plist_.uid(w.encodeColorValue(color->color(), color));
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
            lastKeys_.emplace_back(std::string(), kNoReference);
        }
        auto& last = lastKeys_[position];
        if (last.second == kNoReference || last.first != key) {
            last = {key, plist_.uid(encodeText(key))};
        }
        return last.second;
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
        const PlistRef time = plist_.real(seconds);
        const std::uint64_t uid = reserve();
        finish(uid, {field("NS.time", time)}, ArchiveClass::date);
        lastDate_.emplace(seconds, uid);
        return uid;
    }

    PlistRef fieldValue(const ArchivedField& f) {
        struct Visitor {
            ArchiveWriter& w;
            bool asObject;
            PlistRef operator()(std::int64_t v) { return w.plist_.integer(v); }
            PlistRef operator()(double v) { return w.plist_.real(v); }
            PlistRef operator()(bool v) { return w.plist_.boolean(v); }
            PlistRef operator()(const std::string& v) { return w.plist_.text(v); }
            PlistRef operator()(const Data& d) {
                if (!asObject) {
                    return w.plist_.data(d.bytes);
                }
                const std::uint64_t uid = w.reserve();
                w.finish(uid, {w.field("NS.data", w.plist_.data(d.bytes))}, ArchiveClass::data);
                return w.plist_.uid(uid);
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
            fields.push_back(field("NSColorSpace", plist_.integer(6)));
            fields.push_back(
                field("NSCatalogName", plist_.uid(encodeText(stored.catalogName->catalog))));
            fields.push_back(
                field("NSColorName", plist_.uid(encodeText(stored.catalogName->name))));
            fields.push_back(field("NSColor", plist_.uid(encodeColor(fallback))));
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
        fields.push_back(field("NSColorSpace", plist_.integer(form.legacyCode)));
        if (!form.legacyKey.empty()) {
            fields.push_back(field(form.legacyKey, plist_.data(form.legacyText.bytes)));
        }
        fields.push_back(field("NSComponents", plist_.data(form.componentsText.bytes)));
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
        fields.push_back(field("NSCustomColorSpace", plist_.uid(known->second)));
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
            PlistRef operator()(bool v) { return w.plist_.boolean(v); }
            PlistRef operator()(std::int64_t v) { return w.plist_.integer(v); }
            PlistRef operator()(double v) { return w.plist_.real(v); }
            PlistRef operator()(const std::string& v) { return w.plist_.text(v); }
            PlistRef operator()(const Data& d) { return w.plist_.data(d.bytes); }
            PlistRef operator()(const ArchivedNode::Reference& r) {
                return w.plist_.uid(r.index < uids.size() ? uids[r.index] : 0);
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
        return plist_.data(reinterpret_cast<const std::uint8_t*>(text),
                           static_cast<std::size_t>(end - text));
    }

    // The color's legacy payload, made ahead with its hash when prepared is given.
    PlistRef legacyPayload(const ColorValue& color, const FlatColor* prepared) {
        if (prepared && prepared->payloadSize() > 0) {
            return plist_.data(prepared->payload(), prepared->payloadSize(),
                               prepared->payloadHash());
        }
        char text[kLongestLegacyPayload];
        const char* end = writeLegacyPayload(text, color);
        return plist_.data(reinterpret_cast<const std::uint8_t*>(text),
                           static_cast<std::size_t>(end - text));
    }

    // The components text as data, without a terminating NUL.
    PlistRef componentsData(const double* values, std::size_t count) {
        char text[5 * (kLongestComponentText + 1)];
        const char* end = writeComponentsText(text, values, count);
        return plist_.data(reinterpret_cast<const std::uint8_t*>(text),
                           static_cast<std::size_t>(end - text));
    }

    // prepared, when given, is the same color with its legacy payload made ahead.
    void writeColorValue(Fields& fields, const ColorValue& color,
                         const FlatColor* prepared = nullptr) {
        const auto& c = color.components();
        switch (color.space()) {
        case ColorSpace::calibratedRGB:
        case ColorSpace::deviceRGB:
            fields.push_back(
                field("NSColorSpace",
                      plist_.integer(color.space() == ColorSpace::calibratedRGB ? 1 : 2)));
            fields.push_back(field("NSRGB", legacyPayload(color, prepared)));
            return;
        case ColorSpace::calibratedWhite:
        case ColorSpace::deviceWhite:
            fields.push_back(
                field("NSColorSpace",
                      plist_.integer(color.space() == ColorSpace::calibratedWhite ? 3 : 4)));
            fields.push_back(field("NSWhite", legacyPayload(color, prepared)));
            return;
        case ColorSpace::deviceCMYK:
            fields.push_back(field("NSColorSpace", plist_.integer(5)));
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
        fields.push_back(field("NSColorSpace", plist_.integer(1)));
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
                space.push_back(field("NSICC", plist_.data(*profile)));
            }
            if (color.space() == ColorSpace::sRGB) {
                space.push_back(field("NSID", plist_.integer(7)));
            } else if (color.space() == ColorSpace::displayP3) {
                space.push_back(field("NSSpaceID", plist_.integer(12)));
            }
            space.push_back(field("NSModel", plist_.integer(1)));
            finish(known->second, space, ArchiveClass::colorSpace);
        }
        fields.push_back(field("NSCustomColorSpace", plist_.uid(known->second)));
    }

    static constexpr PlistRef kNoReference = UINT32_MAX;
    static constexpr std::int64_t kSmallNumbers = 16;

    BinaryPlistWriter plist_;
    const std::vector<ItemsMadeWhileWriting> made_;
    // The reference objects to small numbers and booleans of flat records.
    std::array<PlistRef, kSmallNumbers> smallIntegerReferences_ =
        filledWithNoReference<kSmallNumbers>();
    std::array<PlistRef, 2> booleanReferences_ = filledWithNoReference<2>();
    bool madeItemUnderWay_ = false;
    std::vector<const void*> madeContainers_;
    std::vector<Value> pinned_;
    std::vector<RecentSharedText> recentSharedTexts_; // made when first needed
    std::vector<std::pair<std::string, PlistRef>> keyRefs_;
    std::vector<std::pair<const char*, PlistRef>> literalKeyRefs_;
    std::deque<PlistRef> objects_; // by archive number
    // By class (indexSet is the last one); 0 when not described yet.
    std::array<std::uint64_t, static_cast<std::size_t>(ArchiveClass::indexSet) + 1> classUids_{};
    Fields finishing_;
    Fields colorFields_;
    // The previous record's keys (copies: that record may be gone when the next one comes).
    std::vector<std::pair<std::string, PlistRef>> lastKeys_;
    std::unordered_map<const void*, std::uint64_t> heldUids_;  // long texts and data by identity
    std::optional<std::pair<double, std::uint64_t>> lastDate_; // the same bits, the same date
    std::map<ColorSpace, std::uint64_t> colorSpaces_;
    std::unordered_map<const void*, std::uint64_t> archivedSpaces_;
    std::unordered_map<const ArchivedGraph*, std::uint64_t> graphs_;
    std::unordered_map<const void*, std::uint64_t> containers_;
    std::vector<const void*> inProgress_; // the containers being encoded, outermost first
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
