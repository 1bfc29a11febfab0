// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ASEColorWriter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tw {
namespace {

using Bytes = ASEAdditions::Bytes;

// An independent reader of the published swatch layout, used to read back what we write.
struct ReadSwatch {
    // UTF-16 code units read from the block's name field, without the terminator.
    std::u16string name;
    // The four model bytes taken as they stand. "RGB " keeps its trailing space.
    std::string model;
    // Read as floats, three for "RGB ", one for "Gray" and four for any other model.
    std::vector<float> components;
    // The 16-bit value that follows the components.
    std::uint16_t colorType;
};

// Holds the header's version pair and block count, the name of the last group-start block, and the
// swatches in file order.
struct ReadFile {
    std::uint16_t major, minor;
    std::uint32_t blockCount;
    std::u16string groupName;
    std::vector<ReadSwatch> swatches;
};

// Reads big-endian fields in order from a cursor at_ over bytes_. bytes_ refers to the caller's
// buffer, so that buffer must outlive the reader. Each use here reads within one full expression.
class SwatchReader {
public:
    explicit SwatchReader(const Bytes& bytes) : bytes_(bytes) {}

    // Beyond the fields, it checks that each block ends exactly where its declared length says and
    // that no bytes follow the last block. A miscounted length therefore fails here instead of
    // shifting every later field.
    ReadFile read() {
        ReadFile file{};
        if (take(4) != "ASEF") {
            throw std::runtime_error("no signature");
        }
        file.major = u16();
        file.minor = u16();
        file.blockCount = u32();
        for (std::uint32_t i = 0; i < file.blockCount; ++i) {
            const std::uint16_t type = u16();
            const std::uint32_t length = u32();
            // The end is fixed before the body is read, so the body's actual size can be checked
            // against it afterwards.
            const std::size_t end = at_ + length;
            if (end > bytes_.size()) {
                throw std::runtime_error("block beyond the end");
            }
            const std::u16string name = nameField();
            // A block of type 0xC001 sets the group name, and 0x0001 is a swatch. Any other type
            // may hold only a name, or the length check below throws.
            if (type == 0xC001) {
                file.groupName = name;
            } else if (type == 0x0001) {
                ReadSwatch s{name, take(4), {}, 0};
                // The model picks the component count: 3 for "RGB ", 1 for "Gray", 4 otherwise.
                const int n = s.model == "RGB " ? 3 : s.model == "Gray" ? 1 : 4;
                for (int k = 0; k < n; ++k) {
                    const std::uint32_t raw = u32();
                    float f;
                    // Copies the 32 bits assembled by u32 into a float, so the stored bit pattern
                    // is read as a float value.
                    std::memcpy(&f, &raw, 4);
                    s.components.push_back(f);
                }
                s.colorType = u16();
                file.swatches.push_back(s);
            }
            if (at_ != end) {
                throw std::runtime_error("block length does not match its body");
            }
        }
        if (at_ != bytes_.size()) {
            throw std::runtime_error("bytes after the last block");
        }
        return file;
    }

private:
    // Throws instead of reading past the end. It returns the bytes as a string, so the signature
    // and model compare directly with text.
    std::string take(std::size_t n) {
        if (at_ + n > bytes_.size()) {
            throw std::runtime_error("truncated");
        }
        std::string s(bytes_.begin() + static_cast<long>(at_),
                      bytes_.begin() + static_cast<long>(at_ + n));
        at_ += n;
        return s;
    }
    std::uint16_t u16() {
        const std::string s = take(2);
        // The first byte is the high one: bytes 0x00 0x0A read as 10.
        return static_cast<std::uint16_t>((static_cast<std::uint8_t>(s[0]) << 8) |
                                          static_cast<std::uint8_t>(s[1]));
    }
    std::uint32_t u32() {
        const std::uint32_t hi = u16();
        // High half first, matching u16's byte order.
        return (hi << 16) | u16();
    }
    std::u16string nameField() {
        // The length counts code units including the terminating zero, so the loop reads length -
        // 1 units and then the zero. "Web" has length 4, and an empty name has length 1.
        const std::uint16_t length = u16();
        std::u16string name;
        for (std::uint16_t i = 0; i + 1 < length; ++i) {
            name.push_back(static_cast<char16_t>(u16()));
        }
        if (u16() != 0) {
            throw std::runtime_error("name without terminator");
        }
        return name;
    }

    const Bytes& bytes_;
    std::size_t at_ = 0;
};

// Each value is narrowed to one byte.
Bytes hex(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) {
        b.push_back(static_cast<std::uint8_t>(v));
    }
    return b;
}

// The expected bytes are built in three pieces: the fixed head, the swatch name as big-endian
// UTF-16, and the rest. The whole is then compared with data().
TEST(ASEWriter, WorkedExampleByteForByte) {
    const ASEColorWriter writer({ColorValue::colorWithCalibratedRed(1, 0, 0, 1)}, "Web");
    Bytes expected = hex({0x41, 0x53, 0x45, 0x46, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
                          // group start
                          0xC0, 0x01, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x04, 0x00, 0x57, 0x00, 0x65,
                          0x00, 0x62, 0x00, 0x00,
                          // color
                          0x00, 0x01, 0x00, 0x00, 0x00, 0x30, 0x00, 0x0E});
    // Each ASCII character becomes two bytes, the zero high byte first.
    for (char c : std::string("R=255 G=0 B=0")) {
        expected.push_back(0x00);
        expected.push_back(static_cast<std::uint8_t>(c));
    }
    const Bytes tail = hex({0x00, 0x00, 0x52, 0x47, 0x42, 0x20, 0x3F, 0x80, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(writer.data(), expected);
}

// Header 12 bytes, block type and length 6, and a name field of 10 (2 for the length, 2 each for
// W, e, b and the terminator) make 28. With no colors, the group block is the only block.
TEST(ASEWriter, EmptyPaletteAndEmptyTitle) {
    const ASEColorWriter web({}, "Web");
    EXPECT_EQ(web.data().size(), 28u);
    const auto file = SwatchReader(web.data()).read();
    EXPECT_EQ(file.blockCount, 1u);
    EXPECT_EQ(file.groupName, u"Web");

    const ASEColorWriter untitled({}, "");
    // The name field is its length (1) and the terminator only.
    EXPECT_EQ(untitled.data(), hex({0x41, 0x53, 0x45, 0x46, 0, 1, 0, 0, 0, 0, 0,
                                    1,    0xC0, 0x01, 0,    0, 0, 4, 0, 1, 0, 0}));
}

// The duplicate color is written again, not merged, so the 5 colors and the group give 6 blocks.
TEST(ASEWriter, ReadBackByAnIndependentReader) {
    const std::vector<ColorValue> colors{
        ColorValue::colorWithDeviceRed(1.0, 128.0 / 255.0, 0.0, 1.0),
        ColorValue::colorWithCalibratedWhite(0.5, 1.0),
        ColorValue::colorWithCalibratedRed(0.999, 0.2, 0.3, 0.5),
        ColorValue::colorWithDeviceRed(1.0, 128.0 / 255.0, 0.0, 1.0),
        ColorValue::colorWithDeviceCyan(0.1, 0.6, 0.25, 0.05, 1.0),
    };
    const ASEColorWriter writer(colors, "Sommer \xF0\x9F\x8C\x9E Farben"); // with a sun emoji
    const auto file = SwatchReader(writer.data()).read();
    EXPECT_EQ(file.major, 1);
    EXPECT_EQ(file.minor, 0);
    EXPECT_EQ(file.blockCount, 6u);
    EXPECT_EQ(file.groupName, u"Sommer \U0001F31E Farben");
    EXPECT_EQ(file.groupName.size(), 16u); // the emoji counts two code units
    ASSERT_EQ(file.swatches.size(), 5u);
    EXPECT_EQ(file.swatches[0].name, u"R=255 G=128 B=0");
    EXPECT_EQ(file.swatches[0].model, "RGB ");
    EXPECT_EQ(file.swatches[0].components,
              (std::vector<float>{1.0f, static_cast<float>(128.0 / 255.0), 0.0f}));
    EXPECT_EQ(file.swatches[1].name, u"K=50");
    EXPECT_EQ(file.swatches[1].model, "Gray");
    EXPECT_EQ(file.swatches[1].components, std::vector<float>{0.5f});
    // R, G and B are the component times 255, cut toward zero. 0.999 gives 254.745, named 254, and
    // 0.3 gives 76.5, named 76. Alpha does not appear in the name.
    EXPECT_EQ(file.swatches[2].name, u"R=254 G=51 B=76");
    EXPECT_EQ(file.swatches[3].name, file.swatches[0].name); // same color, same name
    // A CMYK color stays CMYK: the format has that model.
    EXPECT_EQ(file.swatches[4].name, u"C=10 M=60 Y=25 K=5");
    EXPECT_EQ(file.swatches[4].model, "CMYK");
    EXPECT_EQ(file.swatches[4].components, (std::vector<float>{0.1f, 0.6f, 0.25f, 0.05f}));
    for (const auto& s : file.swatches) {
        // Every swatch carries 0 in the field after its components.
        EXPECT_EQ(s.colorType, 0);
    }
}

// Grey names use K = (1 - white) * 100, rounded half away from zero. CMYK components are rounded
// the same way, so 0.994 gives 99.4, named 99.
TEST(ASEWriter, SwatchNames) {
    const std::pair<ColorValue, const char*> cases[] = {
        {ColorValue::colorWithCalibratedWhite(1.0, 1), "K=0"},
        {ColorValue::colorWithCalibratedWhite(0.0, 1), "K=100"},
        {ColorValue::colorWithCalibratedWhite(0.505, 1), "K=50"}, // 49.5 rounds away from zero
        {ColorValue::colorWithCalibratedWhite(0.995, 1), "K=1"},  // 0.5 rounds up to 1
        {ColorValue::colorWithCalibratedRed(0.999, 0, 1, 1), "R=254 G=0 B=255"},
        {ColorValue::colorWithDeviceCyan(0, 0, 0, 1, 1), "C=0 M=0 Y=0 K=100"},
        {ColorValue::colorWithDeviceCyan(0.005, 0.994, 1, 0, 1), "C=1 M=99 Y=100 K=0"},
    };
    for (const auto& [color, name] : cases) {
        EXPECT_EQ(ASEColorWriter::displayStringForColor(color), name);
    }
}

// 70000 units are cut to 0xFFFE, so the length with its terminator, 0xFFFF, still fits the 16-bit
// field. Each emoji is two code units, and an even count means no high surrogate is left without
// its low one.
TEST(ASEWriter, LongNamesAreCutWithoutSplittingAPair) {
    std::string name(70000, 'a');
    const ASEColorWriter writer({}, name);
    const auto file = SwatchReader(writer.data()).read();
    EXPECT_EQ(file.groupName.size(), 0xFFFEu);

    std::string emojis;
    for (int i = 0; i < 40000; ++i) {
        emojis += "\xF0\x9F\x8C\x9E";
    }
    const auto cut = SwatchReader(ASEColorWriter({}, emojis).data()).read();
    EXPECT_EQ(cut.groupName.size() % 2, 0u);
}

// Each case names the saveAsScheme flag, the stored kind and which scheme colors (1-based) follow
// the main color. A false flag writes the main color alone. Stored kinds 0, 1 and 17 add none, and
// 9, 22 and 222 add all five, as 2 does.
TEST(SwatchCollection, ColorsPerSchemeKind) {
    const auto main = ColorValue::colorWithCalibratedRed(1, 0, 0, 1);
    std::array<std::optional<ColorValue>, 5> scheme;
    for (std::size_t i = 0; i < 5; ++i) {
        scheme[i] = ColorValue::colorWithCalibratedWhite(0.1 * static_cast<double>(i + 1), 1);
    }
    // Maps a case's 1-based number to the scheme slot it stands for.
    const auto schemeColor = [&](int n) { return *scheme[static_cast<std::size_t>(n - 1)]; };
    struct Case {
        bool saveAsScheme;
        long long kind;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {false, 5, {}},
        {true, 1, {}},
        {true, 2, {1, 2, 3, 4, 5}},
        {true, 3, {3}},
        {true, 4, {2, 4}},
        {true, 5, {2, 4}},
        {true, 6, {1, 3, 5}},
        {true, 7, {1, 3, 5}},
        {true, 8, {1, 2, 4, 5}},
        {true, 9, {1, 2, 3, 4, 5}},
        {true, 22, {1, 2, 3, 4, 5}},
        {true, 222, {1, 2, 3, 4, 5}},
        {true, 0, {}},
        {true, 17, {}},
    };
    for (const auto& c : cases) {
        std::vector<ColorValue> expected{main};
        for (int n : c.shown) {
            expected.push_back(schemeColor(n));
        }
        EXPECT_EQ(
            swatchColorsOfEntries({{c.saveAsScheme, schemeKindFromStored(c.kind), main, scheme}}),
            expected)
            << c.saveAsScheme << " " << c.kind;
    }
    // Colors an entry lacks are left out rather than written as black.
    SwatchEntry partial{true, SchemeKind::complementary, main, {}};
    // An entry with an empty scheme writes only its main color.
    EXPECT_EQ(swatchColorsOfEntries({partial}), std::vector<ColorValue>{main});
}

} // namespace
} // namespace tw
