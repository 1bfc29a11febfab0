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

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tw::library {

namespace {

using PlistRef = BinaryPlistWriter::Ref;
using Fields = std::vector<std::pair<PlistRef, PlistRef>>;

std::vector<std::uint8_t> bytesOf(const std::string& text, bool withNul) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (withNul) {
        bytes.push_back(0);
    }
    return bytes;
}

class ArchiveWriter {
public:
    ArchiveWriter() { objects_.push_back(plist_.text("$null")); }

    std::uint64_t encodeRecordRoot(const Record& root) { return encodeRecord(root); }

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
        finish(uid, std::move(fields), ArchiveClass::indexSet);
        return uid;
    }

    std::vector<std::uint8_t> archive(std::uint64_t rootUid) { return plist_.finish(top(rootUid)); }
    void archive(std::uint64_t rootUid, const BinaryPlistWriter::Sink& sink) {
        plist_.finish(top(rootUid), sink);
    }

    PlistRef top(std::uint64_t rootUid) {
        const PlistRef objects = plist_.array(objects_);
        // What only the encoding needed goes before the file is written.
        std::vector<PlistRef>().swap(objects_); // copied into the property list
        std::vector<std::uint32_t>().swap(sharedUids_);
        decltype(containers_)().swap(containers_);
        decltype(heldUids_)().swap(heldUids_);
        const PlistRef topMap = plist_.dictionary({field("root", plist_.uid(rootUid))});
        return plist_.dictionary({field("$version", plist_.integer(100000)),
                                  field("$archiver", plist_.text("NSKeyedArchiver")),
                                  field("$top", topMap), field("$objects", objects)});
    }

private:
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

    void finish(std::uint64_t uid, Fields fields, ArchiveClass cls) {
        fields.push_back(field("$class", plist_.uid(classUid(cls))));
        objects_[uid] = plist_.dictionary(fields);
    }

    std::uint64_t classUid(ArchiveClass cls) {
        if (const auto it = classUids_.find(cls); it != classUids_.end()) {
            return it->second;
        }
        std::vector<PlistRef> chain;
        for (const auto name : archiveClassChain(cls)) {
            chain.push_back(plist_.text(name));
        }
        const PlistRef chainRef = plist_.array(chain);
        const std::uint64_t uid =
            append(plist_.dictionary({field("$classes", chainRef),
                                      field("$classname", plist_.text(archiveClassName(cls)))}));
        classUids_.emplace(cls, uid);
        return uid;
    }

    // Equal texts are one object, as the platform archiver writes them.
    std::uint64_t encodeText(std::string_view text) { return encodeShared(plist_.text(text)); }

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
            return encodeShared(plist_.data(data.bytes));
        }
        const auto [it, added] = heldUids_.try_emplace(&data, 0);
        if (added) {
            it->second = encodeShared(plist_.data(data.bytes));
        }
        return it->second;
    }

    // Numbers, texts and data are immutable: equal ones are one object.
    std::uint64_t encodeShared(PlistRef ref) {
        if (ref >= sharedUids_.size()) {
            sharedUids_.resize(ref + ref / 2 + 16, 0);
        }
        if (sharedUids_[ref] == 0) {
            const std::uint64_t uid = append(ref);
            if (uid > UINT32_MAX) {
                throw KeyedArchiveError("the records hold too many objects to be written");
            }
            sharedUids_[ref] = static_cast<std::uint32_t>(uid);
        }
        return sharedUids_[ref];
    }

    std::uint64_t encodeValue(const Value& value) {
        struct Visitor {
            ArchiveWriter& w;
            std::uint64_t operator()(const std::string& t) { return w.encodeHeldText(t); }
            std::uint64_t operator()(const Integer& n) {
                return w.encodeShared(w.plist_.integer(n.value));
            }
            std::uint64_t operator()(const Real& r) {
                return w.encodeShared(w.plist_.real(r.value));
            }
            std::uint64_t operator()(const Boolean& b) {
                return w.encodeShared(w.plist_.boolean(b.value));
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
                return w.encodeList(*l);
            }
            std::uint64_t operator()(const RecordRef& r) {
                if (!r) {
                    throw KeyedArchiveError("a record holds an empty record reference");
                }
                return w.encodeRecord(*r);
            }
        };
        return value.visit(Visitor{*this});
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
        std::vector<PlistRef> elements;
        elements.reserve(list.size());
        for (const auto& item : list.items()) {
            elements.push_back(plist_.uid(encodeValue(item)));
        }
        inProgress_.erase(&list);
        containers_.emplace(&list, uid);
        finish(uid, {field("NS.objects", plist_.array(elements))}, ArchiveClass::array);
        return uid;
    }

    std::uint64_t encodeRecord(const Record& record) {
        if (const auto uid = known(&record)) {
            return *uid;
        }
        const std::uint64_t uid = reserve();
        inProgress_.insert(&record);
        std::vector<PlistRef> keys;
        std::vector<const Value*> fieldValues;
        keys.reserve(record.size());
        fieldValues.reserve(record.size());
        // Records of a library share their keys: try the previous record's keys first.
        std::size_t position = 0;
        for (const auto& entry : record.fields()) {
            if (position == lastKeys_.size()) {
                lastKeys_.emplace_back();
            }
            auto& last = lastKeys_[position++];
            if (last.first != entry.first || last.second == 0) {
                last = {entry.first, encodeText(entry.first)};
            }
            keys.push_back(plist_.uid(last.second));
            fieldValues.push_back(&entry.second);
        }
        std::vector<PlistRef> values;
        values.reserve(record.size());
        for (const Value* value : fieldValues) {
            values.push_back(plist_.uid(encodeValue(*value)));
        }
        inProgress_.erase(&record);
        containers_.emplace(&record, uid);
        finish(uid,
               {field("NS.keys", plist_.array(keys)), field("NS.objects", plist_.array(values))},
               ArchiveClass::dictionary);
        return uid;
    }

    std::uint64_t encodeDate(const Date& date) {
        // Records made together carry the same date: they share its object, as they would
        // share one date object of the platform.
        const PlistRef time = plist_.real(date.secondsSinceReferenceDate);
        if (lastDate_ && lastDate_->first == time) {
            return lastDate_->second;
        }
        const std::uint64_t uid = reserve();
        finish(uid, {field("NS.time", time)}, ArchiveClass::date);
        lastDate_.emplace(time, uid);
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
        const std::uint64_t uid = reserve();
        Fields fields;
        if (stored.catalogName) {
            StoredColor fallback = stored;
            fallback.catalogName.reset();
            fields.push_back(field("NSColorSpace", plist_.integer(6)));
            fields.push_back(
                field("NSCatalogName", plist_.uid(encodeText(stored.catalogName->catalog))));
            fields.push_back(
                field("NSColorName", plist_.uid(encodeText(stored.catalogName->name))));
            fields.push_back(field("NSColor", plist_.uid(encodeColor(fallback))));
        } else if (stored.archiveForm) {
            writeArchivedForm(fields, *stored.archiveForm);
        } else {
            writeColorValue(fields, stored.color);
        }
        finish(uid, std::move(fields), ArchiveClass::color);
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
            finish(known->second, std::move(spaceFields), ArchiveClass::colorSpace);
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
    PlistRef legacyPayload(std::vector<double> values, double alpha) {
        if (alpha != 1.0) {
            values.push_back(alpha);
        }
        return plist_.data(bytesOf(componentsText(values), true));
    }

    void writeColorValue(Fields& fields, const ColorValue& color) {
        const auto& c = color.components();
        switch (color.space()) {
        case ColorSpace::calibratedRGB:
        case ColorSpace::deviceRGB:
            fields.push_back(
                field("NSColorSpace",
                      plist_.integer(color.space() == ColorSpace::calibratedRGB ? 1 : 2)));
            fields.push_back(field("NSRGB", legacyPayload({c[0], c[1], c[2]}, color.alpha())));
            return;
        case ColorSpace::calibratedWhite:
        case ColorSpace::deviceWhite:
            fields.push_back(
                field("NSColorSpace",
                      plist_.integer(color.space() == ColorSpace::calibratedWhite ? 3 : 4)));
            fields.push_back(field("NSWhite", legacyPayload({c[0]}, color.alpha())));
            return;
        case ColorSpace::deviceCMYK:
            fields.push_back(field("NSColorSpace", plist_.integer(5)));
            fields.push_back(
                field("NSCMYK", legacyPayload({c[0], c[1], c[2], c[3]}, color.alpha())));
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
        fields.push_back(
            field("NSComponents",
                  plist_.data(bytesOf(componentsText({c[0], c[1], c[2], color.alpha()}), false))));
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
            finish(known->second, std::move(space), ArchiveClass::colorSpace);
        }
        fields.push_back(field("NSCustomColorSpace", plist_.uid(known->second)));
    }

    BinaryPlistWriter plist_;
    std::vector<std::pair<std::string, PlistRef>> keyRefs_;
    std::vector<PlistRef> objects_;
    std::map<ArchiveClass, std::uint64_t> classUids_;
    std::vector<std::pair<std::string_view, std::uint64_t>> lastKeys_;
    std::vector<std::uint32_t> sharedUids_; // by property-list object; 0 when not written yet
    std::unordered_map<const void*, std::uint64_t> heldUids_; // long texts and data by identity
    std::optional<std::pair<PlistRef, std::uint64_t>> lastDate_;
    std::map<ColorSpace, std::uint64_t> colorSpaces_;
    std::unordered_map<const void*, std::uint64_t> archivedSpaces_;
    std::unordered_map<const ArchivedGraph*, std::uint64_t> graphs_;
    std::unordered_map<const void*, std::uint64_t> containers_;
    std::unordered_set<const void*> inProgress_;
};

} // namespace

std::vector<std::uint8_t> encodeKeyedArchive(const Record& root) {
    ArchiveWriter writer;
    const std::uint64_t rootUid = writer.encodeRecordRoot(root);
    return writer.archive(rootUid);
}

void encodeKeyedArchive(const Record& root, const ArchiveSink& sink) {
    ArchiveWriter writer;
    const std::uint64_t rootUid = writer.encodeRecordRoot(root);
    writer.archive(rootUid, sink);
}

std::vector<std::uint8_t> encodeIndexSetArchive(const IndexSet& indexes) {
    ArchiveWriter writer;
    const std::uint64_t rootUid = writer.encodeIndexSetRoot(indexes);
    return writer.archive(rootUid);
}

} // namespace tw::library
