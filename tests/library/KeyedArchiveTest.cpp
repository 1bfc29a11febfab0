// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/KeyedArchive.h"

#include "exchange/PaletteExport.h"
#include "library/ArchiveFiles.h"
#include "library/KeyedArchiveError.h"
#include "support/LibraryFixtures.h"
#include "support/RawArchive.h"
#include "support/TempFolder.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <plist/plist.h>
#include <string>

using namespace tw;
using namespace tw::library;

namespace {

// Reads a whole fixture file from the folder named by TINTWELL_LIBRARY_FIXTURES into bytes. If the
// file cannot be opened, the stream yields nothing and the vector is empty, which a decoder then
// refuses as too short.
std::vector<std::uint8_t> readFixture(const std::string& name) {
    std::ifstream in(std::string(TINTWELL_LIBRARY_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks root["palettes"][palette]["colors"][entry] with no bounds or type checks, so the indices
// must exist in the decoded library.
RecordRef entryOf(const RecordRef& root, std::size_t palette, std::size_t entry) {
    return root->listOf("palettes")
        ->items()[palette]
        .record()
        ->listOf("colors")
        ->items()[entry]
        .record();
}

// Dereferences both the lookup and the color access without checks, so the key must be present and
// must hold a supported color.
const StoredColor& colorOf(const RecordRef& record, const char* key) {
    return *record->find(key)->color();
}

// Compares the space exactly and each given component within 1e-9. Only as many components as the
// caller lists are checked, so a shorter list checks a prefix.
void expectColor(const StoredColor& c, ColorSpace space, std::vector<double> components,
                 double alpha) {
    EXPECT_EQ(c.color.space(), space);
    for (std::size_t i = 0; i < components.size(); ++i) {
        EXPECT_NEAR(c.color.component(static_cast<int>(i)), components[i], 1e-9) << i;
    }
    EXPECT_NEAR(c.color.alpha(), alpha, 1e-9);
}

// The libplist tree of an archive we wrote, for checking the layout rules.
struct ParsedArchive {
    // Parses the bytes with libplist's binary reader. Tests check top against null to tell whether
    // libplist accepted what was written.
    explicit ParsedArchive(const std::vector<std::uint8_t>& bytes) {
        plist_from_bin(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::uint32_t>(bytes.size()), &top);
    }
    // Frees the whole libplist tree; every node handed out by objects() and object() belongs to it
    // and dies with it.
    ~ParsedArchive() { plist_free(top); }
    plist_t objects() const { return plist_dict_get_item(top, "$objects"); }
    // Indexes the $objects array by a reference number. Reference 0 is the "$null" object, as
    // FollowsThePlatformLayout checks.
    plist_t object(std::uint64_t uid) const { return plist_array_get_item(objects(), uid); }
    // Reads the number held by a UID node, which is the index into $objects it refers to.
    static std::uint64_t uid(plist_t node) {
        std::uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return v;
    }
    // Follows the instance's $class reference to its class description and reads $classname.
    // libplist hands back a copy of the string, which must be freed.
    std::string className(plist_t object) const {
        plist_t cls = this->object(uid(plist_dict_get_item(object, "$class")));
        char* s = nullptr;
        plist_get_string_val(plist_dict_get_item(cls, "$classname"), &s);
        std::string name(s);
        free(s);
        return name;
    }
    // Passes the returned length to the string so embedded NUL bytes are kept. The legacy color
    // payloads end in one, and LegacyColorPayloads compares it.
    std::string dataText(plist_t object, const char* key) const {
        char* d = nullptr;
        std::uint64_t n = 0;
        plist_get_data_val(plist_dict_get_item(object, key), &d, &n);
        std::string text(d, n);
        free(d);
        return text;
    }
    plist_t top = nullptr;
};

// Wraps the given palettes in a fresh root record under "palettes", the shape the library files
// use.
RecordRef libraryOf(std::vector<Value> palettes) {
    auto root = makeRecord();
    root->set("palettes", std::make_shared<List>(std::move(palettes)));
    return root;
}

} // namespace

TEST(KeyedArchiveReading, ReadsAnArchiveLaidOutByThePlatform) {
    const auto root = decodeKeyedArchive(readFixture("platform-library.tintwell"));
    const auto palette = root->listOf("palettes")->items()[0].record();
    // Dates keep fractional seconds since the reference date exactly; 787000000.25 compares equal,
    // not just near.
    EXPECT_EQ(palette->find("date")->date()->secondsSinceReferenceDate, 787000000.25);
    EXPECT_EQ(palette->textOf("title"), "Grüne Äpfel 🍏"); // a mutable-string object
    EXPECT_EQ(palette->textOf("description"), "");

    const auto first = entryOf(root, 0, 0);
    // The entry's palette reference and the palette's own ID come from one archived string, so
    // both read back as the same text.
    EXPECT_EQ(first->textOf("paletteID"), palette->textOf("uniqueID")); // one shared object
    // A boolean stored as the integer 1 still reads as a boolean, so readers must not insist on a
    // plist boolean node.
    EXPECT_EQ(first->find("saveAsScheme")->boolean(), true);            // stored as integer 1
    EXPECT_EQ(first->find("isEnabled")->boolean(), false);
    EXPECT_EQ(first->find("schemeKind")->integer(), 222);
    EXPECT_EQ(first->find("date")->date()->secondsSinceReferenceDate, -31.5);
    // Each entry color covers one archived color form: calibrated RGB, device RGB with alpha,
    // calibrated white, device CMYK, sRGB, and a catalog color.
    expectColor(colorOf(first, "mainColor"), ColorSpace::calibratedRGB, {1, 0.5, 0}, 1);
    expectColor(colorOf(first, "color1"), ColorSpace::deviceRGB, {0, 0, 0}, 0.5);
    expectColor(colorOf(first, "color2"), ColorSpace::calibratedWhite, {1}, 0.9);
    expectColor(colorOf(first, "color3"), ColorSpace::deviceCMYK, {0.1, 0.2, 0.3, 0.4}, 1);
    // The real components win over the generic-RGB payload.
    expectColor(colorOf(first, "color4"), ColorSpace::sRGB, {1, 0, 0}, 1);
    // The color keeps the form it was read in, so writing it back can reproduce it;
    // PlatformFileWrittenBackIsEqualAndKeepsColorForms relies on this.
    ASSERT_TRUE(colorOf(first, "color4").archiveForm);
    const auto& named = colorOf(first, "color5");
    expectColor(named, ColorSpace::calibratedRGB, {0.2, 0.4, 0.6}, 1);
    // A catalog color keeps both its resolved components and its catalog name.
    ASSERT_TRUE(named.catalogName);
    EXPECT_EQ(named.catalogName->name, "controlAccentColor");

    // The second entry comes from a dictionary of a class the reader does not know; it is still
    // read as a record with all its keys.
    const auto second = entryOf(root, 0, 1); // an immutable dictionary of an unknown subclass
    expectColor(colorOf(second, "mainColor"), ColorSpace::calibratedRGB, {1, 0.6901961, 0.23137257},
                1);
    expectColor(colorOf(second, "color1"), ColorSpace::calibratedWhite, {0.3}, 1);
    expectColor(colorOf(second, "color2"), ColorSpace::displayP3, {1, 0, 0.6}, 1);
    // A real number that no known key expects stays a plain number.
    EXPECT_EQ(second->find("customKey")->number(), 3.25);
}

// Lists read from the archive must take new items even when the platform archived them as
// immutable. The fixture's first palette holds two entries, so one append makes three.
TEST(KeyedArchiveReading, LoadedContainersAcceptNewElements) {
    const auto root = decodeKeyedArchive(readFixture("platform-library.tintwell"));
    const auto colors = root->listOf("palettes")->items()[0].record()->listOf("colors");
    colors->append(Value(makeRecord()));
    EXPECT_EQ(colors->size(), 3u);
}

// Dictionaries of other writers may list their keys in any order, and a key twice: the record
// has each key once, in order, and of a repeated key the last value.
TEST(KeyedArchiveReading, DictionaryKeysInAnyOrderAndRepeated) {
    using testsupport::ArchiveObjects;
    // ArchiveObjects builds a keyed archive object by object; each add returns the new object's
    // index, used as the reference in later objects.
    ArchiveObjects o;
    const auto b = o.addString("b");
    const auto a = o.addString("a");
    const auto c = o.addString("c");
    // The key "c" appears twice, first and last, and the other keys are out of order, the shape
    // another writer may produce.
    const auto dictionary = o.addDictionary({{c, o.addString("first c")},
                                             {b, o.addString("b")},
                                             {a, o.addString("a")},
                                             {c, o.addString("last c")}});
    // Makes the dictionary the archive's root object, so the decoded root record is this
    // dictionary.
    const auto root = decodeKeyedArchive(o.archive(dictionary));
    // Four pairs collapse to three fields because the repeated "c" keeps only its last value.
    ASSERT_EQ(root->size(), 3u);
    const std::vector<std::string> order{"a", "b", "c"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(root->fields()[i].first, order[i]);
    }
    EXPECT_EQ(root->textOf("c"), "last c");
    EXPECT_EQ(root->textOf("a"), "a");

    // Fields stay sorted by key after edits: "0" sorts before "a", so set inserts it at the front.
    root->set("0", Integer{1}); // before every key
    root->set("bb", Integer{2});
    // After erasing "b", the fields are "0", "a", "bb", "c", giving a size of 4.
    root->erase("b");
    EXPECT_EQ(root->find("b"), nullptr);
    EXPECT_EQ(root->find("bb")->integer(), 2);
    EXPECT_EQ(root->fields().front().first, "0");
    EXPECT_EQ(root->size(), 4u);
}

// Records made flat while writing land in the file as if the list had held their records,
// after its own items. Each made record is written over as soon as the writer may let it go
// (here: three are made in turn in the same places), so that a writer that looked at one too
// late, or found one of its texts by address, would write another record's texts.
TEST(KeyedArchiveWriting, RecordsMadeWhileWritingAreWrittenAsHeldRecords) {
    // The generator yields this many flat records and then ends.
    constexpr std::size_t kMade = 300;
    // The keys are listed in sorted order and line up one to one with the seven values each made
    // record holds.
    const std::string keys[] = {"color", "date", "description", "enabled", "kind", "name", "title"};
    // One shared string held by every made record, written through FlatValue::sharedText instead
    // of a per-record text.
    const auto name = std::make_shared<const std::string>("Shared name");
    struct Made {
        std::string title;
        std::string description;
        FlatColor color;
        std::array<FlatValue, 7> values;
    };
    // Three slots reused in turn: record i fills slot i % 3, so making record i + 3 overwrites
    // record i's title, description, color and values.
    std::array<Made, 3> ring;
    // Called with an index; returning nullopt at kMade marks the end of the made records.
    const auto make = [&](std::size_t i) -> std::optional<FlatRecord> {
        if (i == kMade) {
            return std::nullopt;
        }
        Made& made = ring[i % ring.size()];
        made.title = "entry " + std::to_string(i);
        // A 300-byte run plus the index makes every description long and distinct, so a text taken
        // from the wrong record shows up in the comparison.
        made.description = std::string(300, 'x') + std::to_string(i);
        made.color.set(
            ColorValue::colorWithCalibratedRed(static_cast<double>(i) / kMade, 0.5, 0.25, 1.0));
        made.values = {FlatValue::color(made.color),
                       FlatValue::date(Date{1000.5}),
                       FlatValue::text(made.description),
                       FlatValue::boolean(i % 2 == 0),
                       FlatValue::integer(static_cast<std::int64_t>(i % 4)),
                       FlatValue::sharedText(name),
                       FlatValue::text(made.title)};
        // The flat record points into the shared key array and into the slot's value array, so it
        // is only as lasting as the slot.
        return FlatRecord{keys, made.values.data(), made.values.size()};
    };
    const auto held = makeList();
    held->append(Value("own item"));
    // The expected list is built before encoding by calling make for every index and turning each
    // flat record into a Record with recordOf. Its items are the own item followed by the 300 made
    // records.
    auto expected = makeList();
    expected->append(Value("own item"));
    for (std::size_t i = 0; i < kMade; ++i) {
        expected->append(Value(recordOf(*make(i))));
    }

    Record root;
    root.set("palettes", held);
    std::vector<std::uint8_t> bytes;
    encodeKeyedArchive(root,
                       [&bytes](const std::uint8_t* piece, std::size_t size) {
                           // The sink receives the archive in pieces, and they are appended in
                           // order. The third argument tells the encoder to write kMade records
                           // from make after the items of held.
                           bytes.insert(bytes.end(), piece, piece + size);
                       },
                       {{held.get(), kMade, make}});

    const auto decoded = decodeKeyedArchive(bytes);
    const auto list = decoded->listOf("palettes");
    ASSERT_TRUE(list);
    // Deep equality checks order, keys and every value of all 301 items.
    EXPECT_TRUE(deepEqual(*list, *expected));
    // The made records go only into the file; the list object in memory keeps its single item.
    EXPECT_EQ(held->size(), 1u); // the list itself is left as it was
}

// References are as narrow as the object count allows, as the platform writes them, whether
// the archive was counted first (a few hundred or thousand entries) or not (a large one).
TEST(KeyedArchiveWriting, ReferencesAreAsNarrowAsTheObjectCountAllows) {
    // Pairs of palette and entry counts, from an empty library to 10 palettes of 200 entries, so
    // the object count crosses the one-byte and two-byte limits.
    const struct { std::size_t palettes, entries; } cases[] = {{0, 0}, {1, 2}, {2, 30}, {10, 200}};
    for (const auto& c : cases) {
        const auto bytes =
            encodeSingleKeyArchive("palettes", testsupport::sampleLibrary(c.palettes, c.entries));
        ASSERT_GE(bytes.size(), 32u);
        // A binary plist ends in a 32-byte trailer. Byte 7 holds the width of object references,
        // and bytes 8 to 15 hold the object count, big-endian.
        const std::uint8_t* trailer = bytes.data() + bytes.size() - 32;
        std::uint64_t objects = 0;
        // Assembles the eight count bytes most significant first.
        for (int i = 8; i < 16; ++i) {
            objects = objects << 8 | trailer[i];
        }
        // For example, 200 objects need 1-byte references, 1,000 objects need 2, and 70,000 need
        // 4.
        const unsigned expectedWidth = objects <= 0xFF ? 1 : objects <= 0xFFFF ? 2 : 4;
        EXPECT_EQ(trailer[7], expectedWidth) << c.palettes << "x" << c.entries << ", " << objects;
        // libplist must also read the archive whatever reference width was chosen.
        const ParsedArchive parsed(bytes);
        EXPECT_NE(parsed.top, nullptr);
    }
}

// A library saved straight into its file holds the bytes encodeKeyedArchive makes; a save that
// cannot be encoded leaves the file as it was, with no temporary file beside it.
TEST(KeyedArchiveWriting, StreamedSaveWritesTheSameBytes) {
    const auto root = decodeKeyedArchive(readFixture("platform-library.tintwell"));
    const ListRef palettes = root->listOf("palettes");
    std::vector<std::uint8_t> streamed;
    Record single;
    single.set("palettes", palettes);
    // Streams the archive of the same palettes into a vector through the piece callback.
    encodeKeyedArchive(single, [&streamed](const std::uint8_t* bytes, std::size_t size) {
        streamed.insert(streamed.end(), bytes, bytes + size);
    });
    const auto whole = encodeSingleKeyArchive("palettes", palettes);
    // The streamed bytes must equal the archive made in one piece.
    EXPECT_EQ(streamed, whole);

    const testsupport::TempFolder folder;
    const auto path = folder.path() / "library.tintwell";
    // Saving straight into the file must produce the same bytes as the in-memory archive.
    ASSERT_TRUE(writeSingleKeyArchiveFile(path, "palettes", palettes));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, whole);

    // A list holding itself cannot be encoded, so the save below throws KeyedArchiveError before
    // replacing the file.
    const auto looped = makeList();
    looped->append(Value(looped));
    EXPECT_THROW((void)writeSingleKeyArchiveFile(path, "palettes", looped), KeyedArchiveError);
    // Empties the list so it no longer refers to itself.
    looped->items().clear();
    // The file still holds the earlier save of the fixture's palettes.
    EXPECT_TRUE(
        deepEqual(*root->listOf("palettes"), *readListFromArchiveFile(path, "palettes").value()));
    // Only library.tintwell is left in the folder, so the failed save left no temporary file
    // behind.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator(folder.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST(KeyedArchiveRoundTrip, PlatformFileWrittenBackIsEqualAndKeepsColorForms) {
    const auto original = decodeKeyedArchive(readFixture("platform-library.tintwell"));
    const auto again = decodeKeyedArchive(encodeKeyedArchive(*original));
    EXPECT_TRUE(deepEqual(*original, *again));
    // color4 was read with a kept archive form, and writing it back must reproduce that form
    // exactly.
    for (const char* key : {"color4"}) {
        const auto& before = colorOf(entryOf(original, 0, 0), key);
        const auto& after = colorOf(entryOf(again, 0, 0), key);
        ASSERT_TRUE(after.archiveForm);
        EXPECT_EQ(*before.archiveForm, *after.archiveForm);
    }
    // The second entry's colors also keep their archive forms; the components text is kept as read
    // even where values fall outside 0 to 1.
    for (const char* key : {"color1", "color2"}) {
        const auto& before = colorOf(entryOf(original, 0, 1), key);
        const auto& after = colorOf(entryOf(again, 0, 1), key);
        ASSERT_TRUE(after.archiveForm);
        EXPECT_EQ(*before.archiveForm, *after.archiveForm); // "1.2 -0.1 0.6 1" kept as read
    }
    // The catalog name of color5 survives the round trip unchanged.
    EXPECT_EQ(*colorOf(entryOf(again, 0, 0), "color5").catalogName,
              *colorOf(entryOf(original, 0, 0), "color5").catalogName);
}

// One entry holds every kind of value the archive supports, including edge values like an empty
// text, INT64_MAX and a date before the reference date.
TEST(KeyedArchiveRoundTrip, EveryValueKindSurvives) {
    auto entry = makeRecord();
    entry->set("title", "Ünïcödé 🎨 text");
    entry->set("empty", "");
    entry->set("negative", Integer{-42});
    // The largest 64-bit integer must survive without being narrowed or turned into a real.
    entry->set("large", Integer{INT64_MAX});
    entry->set("real", Real{0.1});
    entry->set("flag", Boolean{true});
    entry->set("before2001", Date{-1234.75});
    entry->set("after2001", Date{787000000.125});
    // Raw data, including the byte 255, must come back unchanged.
    entry->set("bytes", Data{{0, 1, 2, 255}});
    entry->set("calibrated", ColorValue::colorWithCalibratedRed(0.123456789, 0.5, 1, 0.25));
    entry->set("device", ColorValue::colorWithDeviceRed(0, 0.2, 0.4, 1));
    entry->set("white", ColorValue::colorWithCalibratedWhite(0.5, 1));
    entry->set("deviceWhite", ColorValue::colorWithDeviceWhite(0.75, 0.5));
    entry->set("cmyk", ColorValue::colorWithDeviceCyan(0.1, 0.2, 0.3, 0.4, 0.5));
    entry->set("srgb", ColorValue::colorWithRGBInSpace(ColorSpace::sRGB, 0.2, 0.3, 0.4, 1));
    entry->set("p3", ColorValue::colorWithRGBInSpace(ColorSpace::displayP3, 1, 0, 0, 0.5));
    entry->set("adobe", ColorValue::colorWithRGBInSpace(ColorSpace::adobeRGB1998, 0, 1, 0, 1));
    auto palette = makeRecord();
    palette->set("colors", std::make_shared<List>(std::vector<Value>{Value(entry)}));
    palette->set("uniqueID", "P1");
    const auto root = libraryOf({Value(palette)});

    const auto decoded = decodeKeyedArchive(encodeKeyedArchive(*root));
    EXPECT_TRUE(deepEqual(*root, *decoded));
    const auto e = entryOf(decoded, 0, 0);
    // deepEqual alone may not tell color spaces apart, so each space is compared directly.
    for (const char* key : {"srgb", "p3", "adobe", "cmyk", "deviceWhite"}) {
        EXPECT_EQ(colorOf(e, key).color.space(), colorOf(entry, key).color.space()) << key;
    }
    // An integer stays an Integer and a boolean stays a Boolean, not a generic number.
    EXPECT_TRUE(e->find("negative")->is<Integer>());
    EXPECT_TRUE(e->find("flag")->is<Boolean>());
}

// An entry listed twice in one palette is written as one object and read back as one record: both
// items hold the same pointer.
TEST(KeyedArchiveRoundTrip, SharedRecordsStayShared) {
    auto entry = makeRecord();
    entry->set("title", "shared");
    auto palette = makeRecord();
    palette->set("colors", std::make_shared<List>(std::vector<Value>{Value(entry), Value(entry)}));
    const auto decoded = decodeKeyedArchive(encodeKeyedArchive(*libraryOf({Value(palette)})));
    const auto colors = decoded->listOf("palettes")->items()[0].record()->listOf("colors");
    EXPECT_EQ(colors->items()[0].record(), colors->items()[1].record());
}

TEST(KeyedArchiveWriting, FollowsThePlatformLayout) {
    auto entry = makeRecord();
    entry->set("title", "x");
    entry->set("mainColor", ColorValue::colorWithCalibratedRed(1, 0.5, 0, 1));
    auto palette = makeRecord();
    palette->set("colors", std::make_shared<List>(std::vector<Value>{Value(entry)}));
    const ParsedArchive archive(encodeKeyedArchive(*libraryOf({Value(palette)})));

    char* text = nullptr;
    // The top dictionary names the keyed archiver and version 100000, as the platform writes them.
    plist_get_string_val(plist_dict_get_item(archive.top, "$archiver"), &text);
    EXPECT_STREQ(text, "NSKeyedArchiver");
    free(text);
    std::uint64_t version = 0;
    plist_get_uint_val(plist_dict_get_item(archive.top, "$version"), &version);
    EXPECT_EQ(version, 100000u);
    // Object 0 is always the "$null" string, which is why reference 0 means nil.
    plist_get_string_val(archive.object(0), &text);
    EXPECT_STREQ(text, "$null");
    free(text);
    // The root record is object 1, and its class is the mutable dictionary.
    EXPECT_EQ(
        ParsedArchive::uid(plist_dict_get_item(plist_dict_get_item(archive.top, "$top"), "root")),
        1u);
    EXPECT_EQ(archive.className(archive.object(1)), "NSMutableDictionary");

    // One class description per class, with the full chain; every reference in range and
    // never nil inside a collection.
    const std::uint32_t count = plist_array_get_size(archive.objects());
    // Counts how many class descriptions exist per class name; each must occur once.
    std::map<std::string, int> classDescriptions;
    // Starts at 1 to skip the "$null" object; non-dictionary objects such as strings and numbers
    // have nothing to check.
    for (std::uint32_t i = 1; i < count; ++i) {
        plist_t o = archive.object(i);
        if (plist_get_node_type(o) != PLIST_DICT) {
            continue;
        }
        // A dictionary with $classname is a class description; all other dictionaries are
        // instances.
        if (plist_t name = plist_dict_get_item(o, "$classname")) {
            char* s = nullptr;
            plist_get_string_val(name, &s);
            ++classDescriptions[s];
            const std::uint32_t chainLength =
                plist_array_get_size(plist_dict_get_item(o, "$classes"));
            // The $classes chain has three names for a class starting with "NSMutable" and two for
            // any other.
            EXPECT_EQ(chainLength, std::string(s).rfind("NSMutable", 0) == 0 ? 3u : 2u) << s;
            free(s);
            continue;
        }
        // An instance's class reference must point inside $objects.
        EXPECT_LT(ParsedArchive::uid(plist_dict_get_item(o, "$class")), count);
        // Collection references must be in range and never 0, so no collection holds $null.
        for (const char* key : {"NS.keys", "NS.objects"}) {
            if (plist_t refs = plist_dict_get_item(o, key)) {
                for (std::uint32_t j = 0; j < plist_array_get_size(refs); ++j) {
                    const auto ref = ParsedArchive::uid(plist_array_get_item(refs, j));
                    EXPECT_GT(ref, 0u);
                    EXPECT_LT(ref, count);
                }
            }
        }
    }
    for (const auto& [name, n] : classDescriptions) {
        EXPECT_EQ(n, 1) << name;
    }
    // Exactly one description each for the mutable array and the color class, however many lists
    // and colors are written.
    EXPECT_EQ(classDescriptions.count("NSMutableArray"), 1u);
    EXPECT_EQ(classDescriptions.count("NSColor"), 1u);
}

// Each case gives the expected NSColorSpace code and the legacy payload: components in %.10g text,
// separated by spaces, with alpha only when it is not 1, and a final NUL. For example, calibrated
// 1, 0.5, 0 with alpha 1 becomes "1 0.5 0\0", 8 bytes, code 1.
TEST(KeyedArchiveWriting, LegacyColorPayloads) {
    struct Case {
        ColorValue color;
        std::int64_t code;
        const char* key;
        std::string payload;
    };
    // Lengths are passed explicitly so the trailing NUL is part of the expected text.
    // 7.043773371e-05 shows %.10g switching to exponent form below 1e-4.
    const Case cases[] = {
        {ColorValue::colorWithCalibratedRed(1, 0.5, 0, 1), 1, "NSRGB", std::string("1 0.5 0\0", 8)},
        {ColorValue::colorWithDeviceRed(0, 0, 0, 0.5), 2, "NSRGB", std::string("0 0 0 0.5\0", 10)},
        {ColorValue::colorWithCalibratedWhite(1, 0.9), 3, "NSWhite", std::string("1 0.9\0", 6)},
        {ColorValue::colorWithDeviceWhite(1, 1), 4, "NSWhite", std::string("1\0", 2)},
        {ColorValue::colorWithCalibratedRed(0, 0.8588447398, 7.043773371e-05, 1), 1, "NSRGB",
         std::string("0 0.8588447398 7.043773371e-05\0", 31)},
        {ColorValue::colorWithDeviceCyan(0.1, 0.2, 0.3, 0.4, 1), 5, "NSCMYK",
         std::string("0.1 0.2 0.3 0.4\0", 16)},
    };
    for (const auto& c : cases) {
        auto root = makeRecord();
        root->set("c", c.color);
        const ParsedArchive archive(encodeKeyedArchive(*root));
        // The root dictionary is object 1; its first value reference leads to the color object.
        const auto colorUid = ParsedArchive::uid(
            plist_array_get_item(plist_dict_get_item(archive.object(1), "NS.objects"), 0));
        plist_t color = archive.object(colorUid);
        std::uint64_t code = 0;
        plist_get_uint_val(plist_dict_get_item(color, "NSColorSpace"), &code);
        EXPECT_EQ(static_cast<std::int64_t>(code), c.code) << c.payload;
        EXPECT_EQ(archive.dataText(color, c.key), c.payload);
    }
}

TEST(KeyedArchiveWriting, ProfileSpaceColorsCarryComponentsAndAProfile) {
    auto root = makeRecord();
    root->set("c", ColorValue::colorWithRGBInSpace(ColorSpace::displayP3, 0.2, 0.6, 0.4, 1));
    const ParsedArchive archive(encodeKeyedArchive(*root));
    const auto colorUid = ParsedArchive::uid(
        plist_array_get_item(plist_dict_get_item(archive.object(1), "NS.objects"), 0));
    plist_t color = archive.object(colorUid);
    // The profile components include alpha, even at 1, and carry no trailing NUL.
    EXPECT_EQ(archive.dataText(color, "NSComponents"), "0.2 0.6 0.4 1");
    const std::string legacy = archive.dataText(color, "NSRGB");
    EXPECT_EQ(legacy.back(), '\0');
    // The legacy RGB payload still ends in a NUL but holds the color converted to generic RGB, so
    // it differs from the P3 components.
    EXPECT_NE(legacy, std::string("0.2 0.6 0.4\0", 12)); // converted to generic RGB, not copied
    // The color space is a separate object reached through NSCustomColorSpace, and it carries the
    // ICC profile.
    plist_t space =
        archive.object(ParsedArchive::uid(plist_dict_get_item(color, "NSCustomColorSpace")));
    const std::string icc = archive.dataText(space, "NSICC");
    // An ICC profile starts with a 128-byte header whose bytes 36 to 39 are the signature "acsp".
    ASSERT_GE(icc.size(), 128u);
    EXPECT_EQ(icc.substr(36, 4), "acsp");
    EXPECT_NE(icc.find("Display P3"), std::string::npos);
}

TEST(IndexSetArchive, ReadsThePlatformRangeDataAndRoundTrips) {
    const auto bytes = readFixture("platform-index-set.plist");
    // The platform's range data for the set 1, 2, 130 decodes to exactly those indices.
    EXPECT_EQ(decodeIndexSetArchive(bytes.data(), bytes.size()), (IndexSet{1, 2, 130}));
    // Round trips cover an empty set, a single index, a run, and a set mixing runs with a lone far
    // index.
    for (const IndexSet& set :
         {IndexSet{}, IndexSet{3}, IndexSet{1, 2, 3}, IndexSet{0, 5, 6, 200}}) {
        const auto encoded = encodeIndexSetArchive(set);
        EXPECT_EQ(decodeIndexSetArchive(encoded.data(), encoded.size()), set);
    }
}

// Every damaged or hostile input ends in KeyedArchiveError with a message, never a crash.
TEST(KeyedArchiveHostileInput, IsRefusedWithAReason) {
    using testsupport::ArchiveObjects;
    // reasonPart must occur in the error message; an empty part accepts any message, as long as
    // the input is refused.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reasonPart;
    };
    std::vector<Case> cases;

    cases.push_back({"foreign class", readFixture("foreign-class.tintwell"), "NSURL"});
    {
        ArchiveObjects o;
        const auto key = o.addString("palettes");
        // Reference 99 points far past the few objects the archive holds.
        const auto root = o.addDictionary({{key, 99}});
        cases.push_back({"reference out of range", o.archive(root), "out of range"});
    }
    {
        ArchiveObjects o;
        const auto list = o.addArray({});
        // setArray refills the array after it exists, so it can list its own index.
        o.setArray(list, {list});
        const auto key = o.addString("palettes");
        const auto root = o.addDictionary({{key, list}});
        cases.push_back({"list holding itself", o.archive(root), "contains itself"});
    }
    {
        ArchiveObjects o;
        const auto list = o.addArray({});
        cases.push_back({"root is a list", o.archive(list), "not a dictionary"});
    }
    {
        ArchiveObjects o;
        const auto root = o.addDictionary({});
        cases.push_back({"wrong archiver", o.archive(root, "NSArchiver"), "$archiver"});
        cases.push_back({"wrong version", o.archive(root, "NSKeyedArchiver", 99), "$version"});
    }
    {
        // Each level's list holds the next level twice: 2^50 elements once expanded.
        ArchiveObjects o;
        // Fifty levels of arrays, each listing the next level twice: only 51 objects, but 2^50
        // elements once expanded.
        std::size_t inner = o.addArray({});
        for (int i = 0; i < 50; ++i) {
            inner = o.addArray({inner, inner});
        }
        const auto key = o.addString("palettes");
        const auto root = o.addDictionary({{key, inner}});
        cases.push_back({"exponential sharing", o.archive(root), "expands beyond"});
    }
    {
        // Memory bomb: one long text is the key of every record. Texts are shared, but each
        // record keeps its own copy of its keys: 2,000 copies of 20,000 bytes from a file of
        // about 45,000 bytes.
        ArchiveObjects o;
        // One key of 20,000 bytes used by 2,000 records would take 40,000,000 bytes if each record
        // copied it.
        const auto key = o.addString(std::string(20000, 'k'));
        const auto value = o.addString("x");
        std::vector<std::size_t> records;
        for (int i = 0; i < 2000; ++i) {
            records.push_back(o.addDictionary({{key, value}}));
        }
        const auto list = o.addArray(records);
        const auto root = o.addDictionary({{o.addString("palettes"), list}});
        cases.push_back({"one long text as every record's key", o.archive(root), "expands beyond"});
    }
    {
        ArchiveObjects o;
        std::size_t inner = o.addArray({});
        // 200 arrays, each nested in the next, exceed the decoder's depth limit.
        for (int i = 0; i < 200; ++i) {
            inner = o.addArray({inner});
        }
        const auto key = o.addString("palettes");
        const auto root = o.addDictionary({{key, inner}});
        cases.push_back({"deep nesting", o.archive(root), "too deeply"});
    }
    // Property-list level: a string declaring 2^32 characters in a tiny file; an array holding
    // itself; arrays nested a thousand deep; a top object out of range.
    cases.push_back({"declared size beyond the file",
                     testsupport::rawBinaryPlist({{0x5F, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}}),
                     "beyond the end"});
    // rawBinaryPlist takes the raw bytes of each object. 0xA1 is an array of one reference, and
    // 0x00 refers to object 0, which is the array itself.
    cases.push_back(
        {"plist cycle", testsupport::rawBinaryPlist({{0xA1, 0x00}}), "contains itself"});
    {
        // Object i is a one-element array referring to object i + 1, and the last object is an
        // empty string; any refusal message is accepted here.
        std::vector<std::vector<std::uint8_t>> nested;
        for (int i = 0; i < 1000; ++i) {
            nested.push_back({0xA1, 0x00, static_cast<std::uint8_t>(i + 1)});
        }
        nested.push_back({0x50});
        auto bytes = testsupport::rawBinaryPlist(nested);
        cases.push_back({"plist nesting", bytes, ""});
    }
    {
        // Thirty arrays, each referring twice to the next, expand to 2^30 leaves at the
        // property-list level.
        std::vector<std::vector<std::uint8_t>> doubled;
        for (int i = 0; i < 30; ++i) {
            const auto next = static_cast<std::uint8_t>(i + 1);
            doubled.push_back({0xA2, next, next});
        }
        doubled.push_back({0x50});
        cases.push_back({"plist sharing", testsupport::rawBinaryPlist(doubled), "expand"});
    }
    {
        auto bytes = testsupport::rawBinaryPlist({{0x50}});
        // The byte 9 from the end is the low byte of the trailer's top object index. The plist
        // holds one object, so index 5 is out of range.
        bytes[bytes.size() - 9] = 5; // top object index
        cases.push_back({"top out of range", bytes, "top object"});
    }
    // An empty input is refused as too short rather than read past its end.
    cases.push_back({"empty file", {}, "too short"});
    // Bytes that are no plist at all are refused with a message naming the library format.
    cases.push_back(
        {"text file", std::vector<std::uint8_t>(100, 'x'), "not in Tintwell's library format"});

    // Acceptance is a failure. An exception of any other type would escape the catch and fail the
    // test too.
    for (const auto& c : cases) {
        try {
            decodeKeyedArchive(c.bytes.data(), c.bytes.size());
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const KeyedArchiveError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reasonPart), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

// A text shared by every record (the memory bomb's shape, and what sharing writers produce) is
// decoded once and written once; the result is still read by an independent reader.
TEST(KeyedArchiveSharing, SharedTextsAreHeldOnceAndWrittenOnce) {
    using testsupport::ArchiveObjects;
    // 2,000 records share one 20,000-byte text through a single archived string object.
    ArchiveObjects o;
    const std::string longText(20000, 'd');
    const auto text = o.addString(longText);
    const auto key = o.addString("description");
    std::vector<std::size_t> records;
    for (int i = 0; i < 2000; ++i) {
        records.push_back(o.addDictionary({{key, text}}));
    }
    const auto root = o.addDictionary({{o.addString("palettes"), o.addArray(records)}});
    const auto bytes = o.archive(root);

    const auto decoded = decodeKeyedArchive(bytes);
    const auto& list = decoded->listOf("palettes")->items();
    ASSERT_EQ(list.size(), 2000u);
    // Keeps the address of the first record's text so every other record's text can be compared
    // against it as an object.
    const std::string* first = list.front().record()->find("description")->text();
    EXPECT_EQ(*first, longText);
    for (const auto& record : list) {
        // Every record points at the same string, so the text is held once in memory, not 2,000
        // times.
        EXPECT_EQ(record.record()->find("description")->text(), first); // one object
    }

    const auto encoded = encodeKeyedArchive(*decoded);
    // Writing 2,000 copies would take about 40 MB; staying under twice the input size shows the
    // text is written once.
    EXPECT_LT(encoded.size(), 2 * bytes.size());
    const ParsedArchive parsed(encoded);
    ASSERT_NE(parsed.top, nullptr);
    std::size_t longTexts = 0;
    // Counts archived strings whose length equals the long text; only one may exist.
    for (std::uint32_t i = 0; i < plist_array_get_size(parsed.objects()); ++i) {
        plist_t object = parsed.object(i);
        std::uint64_t length = 0;
        if (plist_get_node_type(object) == PLIST_STRING && plist_get_string_ptr(object, &length) &&
            length == longText.size()) {
            ++longTexts;
        }
    }
    EXPECT_EQ(longTexts, 1u);
    // The encoded archive must decode back to an equal library.
    EXPECT_TRUE(deepEqual(*decoded, *decodeKeyedArchive(encoded)));
}

// Whatever we write we read back: no fixed file size limit stands between a save and the next
// load (a library of 70,000 entries takes about 90 MB).
TEST(KeyedArchiveSharing, FilesLargerThanSixtyFourMegabytesAreRead) {
    testsupport::TempFolder folder;
    const auto path = folder.path() / "Palettes.twpdb";
    auto entry = makeRecord();
    // 65 MiB of data in one entry pushes the file past 64 MiB.
    entry->set("bytes", Data{std::vector<std::uint8_t>(65u << 20, 0x5A)});
    testsupport::writeBytes(
        path,
        encodeSingleKeyArchive("palettes", std::make_shared<List>(std::vector<Value>{entry})));
    ASSERT_GT(std::filesystem::file_size(path), 64u << 20);
    // value() throws if reading failed, so a refused large file fails the test here.
    const auto list = readListFromArchiveFile(path, "palettes").value();
    EXPECT_EQ(list->items()[0].record()->find("bytes")->get<Data>()->bytes.size(), 65u << 20);
}

// Numbers, data and color spaces that many records use are written once, as the platform
// archiver writes them: a library of many entries stays about as small as what it holds.
TEST(KeyedArchiveSharing, EqualNumbersDataAndColorSpacesAreWrittenOnce) {
    // Fifty entries hold equal integers, booleans, data and dates, and colors that differ but
    // share the sRGB space.
    auto entries = makeList();
    for (int i = 0; i < 50; ++i) {
        auto entry = makeRecord();
        entry->set("schemeKind", Integer{222});
        entry->set("isEnabled", Boolean{true});
        entry->set("bytes", Data{{1, 2, 3}});
        entry->set("date", Date{100.5}); // entries made together
        entry->set("color", ColorValue::colorWithRGBInSpace(ColorSpace::sRGB, i / 50.0, 0, 0, 1));
        entries->append(Value(entry));
    }
    auto root = makeRecord();
    root->set("palettes", entries);
    const ParsedArchive parsed(encodeKeyedArchive(*root));
    std::map<std::string, int> counts;
    // Counts archived objects by kind, skipping the "$null" object at index 0.
    for (std::uint32_t i = 1; i < plist_array_get_size(parsed.objects()); ++i) {
        plist_t object = parsed.object(i);
        switch (plist_get_node_type(object)) {
        case PLIST_UINT:
            ++counts["integer"];
            break;
        case PLIST_BOOLEAN:
            ++counts["boolean"];
            break;
        case PLIST_DATA:
            ++counts["data"];
            break;
        case PLIST_DICT:
            // A dictionary holding NSICC is a color space, and one holding NS.time is a date.
            if (plist_dict_get_item(object, "NSICC")) {
                ++counts["color space"];
            }
            if (plist_dict_get_item(object, "NS.time")) {
                ++counts["date"];
            }
            break;
        default:
            break;
        }
    }
    // Each shared value is written once, not once per entry.
    EXPECT_EQ(counts["integer"], 1);
    EXPECT_EQ(counts["boolean"], 1);
    EXPECT_EQ(counts["data"], 1);
    EXPECT_EQ(counts["color space"], 1);
    EXPECT_EQ(counts["date"], 1);
    // Sharing must not change what is read back.
    const auto decoded = decodeKeyedArchive(encodeKeyedArchive(*root));
    EXPECT_TRUE(deepEqual(*root, *decoded));
}

namespace {

// An archived object with everything it refers to, as text: references are replaced by what
// they refer to, so two archives can be compared whatever their object numbers.
std::string resolvedText(const ParsedArchive& archive, plist_t node, int depth = 0) {
    // Stops after 20 levels so a cycle of references still ends in a finite text.
    if (depth > 20) {
        return "...";
    }
    char* xml = nullptr;
    std::uint32_t length = 0;
    switch (plist_get_node_type(node)) {
    // A reference is replaced by the text of the object it refers to, so object numbers never
    // appear.
    case PLIST_UID:
        return resolvedText(archive, archive.object(ParsedArchive::uid(node)), depth + 1);
    case PLIST_ARRAY: {
        std::string out = "[";
        for (std::uint32_t i = 0; i < plist_array_get_size(node); ++i) {
            out += resolvedText(archive, plist_array_get_item(node, i), depth + 1) + ",";
        }
        return out + "]";
    }
    case PLIST_DICT: {
        // Fields go through a sorted map so the text does not depend on the order the dictionary
        // stores its keys.
        std::map<std::string, std::string> fields;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        char* key = nullptr;
        plist_t value = nullptr;
        // libplist signals the end of the dictionary by a null key. Each returned key is a copy
        // that must be freed.
        for (plist_dict_next_item(node, it, &key, &value); key;
             plist_dict_next_item(node, it, &key, &value)) {
            fields[key] = resolvedText(archive, value, depth + 1);
            free(key);
            key = nullptr;
        }
        free(it);
        std::string out = "{";
        for (const auto& [k, v] : fields) {
            out += k + ":" + v + ",";
        }
        return out + "}";
    }
    default: {
        // The node belongs to the archive's tree, so a copy goes into the wrapper, which frees its
        // items. An XML plist of a one-element array gives each scalar a type-tagged text.
        plist_t copy = plist_copy(node);
        plist_t wrapper = plist_new_array();
        plist_array_append_item(wrapper, copy);
        plist_to_xml(wrapper, &xml, &length);
        std::string out(xml, length);
        free(xml);
        plist_free(wrapper);
        return out;
    }
    }
}

plist_t firstEntryColor(const ParsedArchive& archive, std::size_t entry) {
    // Looks up a key in an archived dictionary by scanning NS.keys and returning the object at the
    // same index of NS.objects; returns null when the key is absent.
    auto field = [&](plist_t dict, const char* key) -> plist_t {
        plist_t keys = plist_dict_get_item(dict, "NS.keys");
        for (std::uint32_t i = 0; i < plist_array_get_size(keys); ++i) {
            char* name = nullptr;
            plist_get_string_val(archive.object(ParsedArchive::uid(plist_array_get_item(keys, i))),
                                 &name);
            const bool match = name && std::string(name) == key;
            free(name);
            if (match) {
                return archive.object(ParsedArchive::uid(
                    plist_array_get_item(plist_dict_get_item(dict, "NS.objects"), i)));
            }
        }
        return nullptr;
    };
    // Returns the object an archived array lists at position i.
    auto element = [&](plist_t array, std::size_t i) {
        return archive.object(
            ParsedArchive::uid(plist_array_get_item(plist_dict_get_item(array, "NS.objects"), i)));
    };
    // Follows root, then "palettes" element 0, then "colors" element entry, then "mainColor", and
    // returns that archived node. Equal nodes mean one shared object.
    plist_t root = archive.object(
        ParsedArchive::uid(plist_dict_get_item(plist_dict_get_item(archive.top, "$top"), "root")));
    plist_t palette = element(field(root, "palettes"), 0);
    return field(element(field(palette, "colors"), entry), "mainColor");
}

} // namespace

// A pattern color loads as an unsupported color (no color for the tables, notations and
// exports), the rest of the library with it, and is written back unchanged.
TEST(KeyedArchivePatternColor, LoadsAsUnsupportedAndIsWrittenBackUnchanged) {
    const auto bytes = readFixture("pattern-color.tintwell");
    const auto root = decodeKeyedArchive(bytes);
    const auto first = entryOf(root, 0, 0);
    const Value* pattern = first->find("mainColor");
    ASSERT_NE(pattern, nullptr);
    // A pattern color gives no color to callers, but it stays in the record as an UnsupportedColor
    // naming its form.
    EXPECT_EQ(pattern->color(), nullptr);
    const auto* unsupported = pattern->get<UnsupportedColor>();
    ASSERT_NE(unsupported, nullptr);
    EXPECT_EQ(unsupported->form, "pattern color");
    // The third entry's ordinary color still loads, so an unsupported color does not stop the rest
    // of the library.
    expectColor(colorOf(entryOf(root, 0, 2), "mainColor"), ColorSpace::calibratedRGB, {1, 0.5, 0},
                1);
    // The swatch export sees no color there and skips it.
    const auto swatches = swatchEntriesOfPalette(*root->listOf("palettes")->items()[0].record());
    // The export still lists all three entries; only the pattern entry lacks a main color.
    ASSERT_EQ(swatches.size(), 3u);
    EXPECT_FALSE(swatches[0].mainColor);
    EXPECT_TRUE(swatches[2].mainColor);

    const auto encoded = encodeKeyedArchive(*root);
    const auto again = decodeKeyedArchive(encoded);
    // Writing and rereading keeps the library equal, the pattern color included.
    EXPECT_TRUE(deepEqual(*root, *again));
    const ParsedArchive before(bytes);
    const ParsedArchive after(encoded);
    // The pattern color's resolved text includes its image data, compared after writing so every
    // nested object must come back unchanged.
    const std::string original = resolvedText(before, firstEntryColor(before, 0));
    EXPECT_NE(original.find("NSTIFFRepresentation"), std::string::npos);
    // Comparing resolved texts ignores object numbering, which the writer may change.
    EXPECT_EQ(resolvedText(after, firstEntryColor(after, 0)), original);
    // Still one object for both entries that shared it.
    EXPECT_EQ(firstEntryColor(after, 0), firstEntryColor(after, 1));
}

// The fuzzer's seeds and the inputs it once crashed on.
TEST(KeyedArchiveHostileInput, FuzzCorpusNeverCrashes) {
    // Each corpus file must either decode and survive a write and reread without throwing, or be
    // refused with KeyedArchiveError; any other exception fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(TINTWELL_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        try {
            const auto root = decodeKeyedArchive(bytes);
            EXPECT_NO_THROW(decodeKeyedArchive(encodeKeyedArchive(*root))) << entry.path();
        } catch (const KeyedArchiveError&) {
        }
    }
}

TEST(KeyedArchiveHostileInput, TruncatedAndFlippedFilesNeverCrash) {
    const auto good = readFixture("platform-library.tintwell");
    // Every prefix of the good file, from zero bytes to one byte short, must be refused.
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_THROW(decodeKeyedArchive(good.data(), n), KeyedArchiveError) << n;
    }
    for (std::size_t i = 0; i < good.size(); ++i) {
        // Flips the lowest bit, the top bit, and all bits of every byte in turn. Each damaged file
        // may decode or be refused with KeyedArchiveError, but nothing else may happen.
        for (const std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            auto bad = good;
            bad[i] ^= mask;
            try {
                decodeKeyedArchive(bad.data(), bad.size());
            } catch (const KeyedArchiveError&) {
            }
        }
    }
}
