// SPDX-License-Identifier: GPL-3.0-or-later
#include "IccProfiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace tw::library {

namespace {

using XYZ = std::array<double, 3>;

// Everything that differs between the three matrix/curve RGB profiles built below.
struct ProfileDefinition {
    std::string_view description;
    XYZ red, green, blue; // colorants adapted to D50
    bool sRGBCurve;       // else a pure gamma of 563/256
};

// Published D50-adapted colorants of the three spaces.
const ProfileDefinition* definitionOf(ColorSpace space) {
    // Function-local statics are built once, so the returned pointers stay valid.
    static const ProfileDefinition srgb{"sRGB IEC61966-2.1",
                                        {0.4360747, 0.2225045, 0.0139322},
                                        {0.3850649, 0.7168786, 0.0971045},
                                        {0.1430804, 0.0606169, 0.7141733},
                                        true};
    static const ProfileDefinition p3{"Display P3",
                                      {0.5151215, 0.2411957, -0.0010529},
                                      {0.2919769, 0.6922455, 0.0418701},
                                      {0.1571198, 0.0665741, 0.7840729},
                                      true};
    static const ProfileDefinition adobe{"Adobe RGB (1998)",
                                         {0.6097559, 0.3111145, 0.0194702},
                                         {0.2052401, 0.6256560, 0.0608902},
                                         {0.1492240, 0.0632171, 0.7448390},
                                         false};
    // Any other space gives null, so iccProfileOf returns none for it.
    switch (space) {
    case ColorSpace::sRGB:
        return &srgb;
    case ColorSpace::displayP3:
        return &p3;
    case ColorSpace::adobeRGB1998:
        return &adobe;
    default:
        return nullptr;
    }
}

// Accumulates the ICC fields in big-endian order.
class Writer {
public:
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v >> 8));
        u8(static_cast<std::uint8_t>(v));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v >> 16));
        u16(static_cast<std::uint16_t>(v));
    }
    void tag(std::string_view four) {
        for (char c : four) {
            u8(static_cast<std::uint8_t>(c));
        }
    }
    // s15Fixed16: the value times 65536, rounded. 0.9642 gives 63190. A negative value goes
    // through int32 to become two's complement, so -0.0010529 gives -69.
    void s15f16(double v) {
        u32(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 65536.0))));
    }
    // Pads to a 4-byte boundary so that the next tag's data starts aligned, matching the rounded
    // offsets.
    void pad4() {
        while (bytes.size() % 4 != 0) {
            u8(0);
        }
    }
    std::vector<std::uint8_t> bytes;
};

// XYZType: signature, four reserved zero bytes and three s15Fixed16 numbers, 20 bytes in all.
std::vector<std::uint8_t> xyzTag(const XYZ& xyz) {
    Writer w;
    w.tag("XYZ ");
    w.u32(0);
    for (double v : xyz) {
        w.s15f16(v);
    }
    return w.bytes;
}

// textDescriptionType: the ASCII count includes the NUL, followed by empty Unicode and ScriptCode
// parts whose 67-byte ScriptCode field is zeros. The body is 91 bytes plus the text's length.
std::vector<std::uint8_t> descriptionTag(std::string_view text) {
    Writer w;
    w.tag("desc");
    w.u32(0);
    w.u32(static_cast<std::uint32_t>(text.size() + 1));
    w.tag(text);
    w.u8(0);
    w.u32(0); // Unicode language code
    w.u32(0); // Unicode count
    w.u16(0); // ScriptCode code
    w.u8(0);  // ScriptCode count
    for (int i = 0; i < 67; ++i) {
        w.u8(0);
    }
    return w.bytes;
}

// textType: signature, reserved word, then the ASCII text with its NUL.
std::vector<std::uint8_t> textTag(std::string_view text) {
    Writer w;
    w.tag("text");
    w.u32(0);
    w.tag(text);
    w.u8(0);
    return w.bytes;
}

std::vector<std::uint8_t> curveTag(bool sRGBCurve) {
    Writer w;
    w.tag("curv");
    w.u32(0);
    // A count of 1 means one gamma in u8Fixed8, where 563/256 is about 2.199. Otherwise a
    // 1024-entry table samples the sRGB decoding curve.
    if (!sRGBCurve) {
        w.u32(1);
        w.u16(563); // gamma 563/256 as u8Fixed8
        return w.bytes;
    }
    constexpr int kEntries = 1024;
    w.u32(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        // c runs from 0 to 1 inclusive, so the first entry is 0 and the last is 65535. Inputs up
        // to 0.04045 are on the linear segment.
        const double c = static_cast<double>(i) / (kEntries - 1);
        const double l = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        w.u16(static_cast<std::uint16_t>(std::lround(l * 65535.0)));
    }
    return w.bytes;
}

} // namespace

std::optional<std::vector<std::uint8_t>> iccProfileOf(ColorSpace space) {
    const ProfileDefinition* def = definitionOf(space);
    if (!def) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> curve = curveTag(def->sRGBCurve);
    struct Tag {
        std::string_view signature;
        std::vector<std::uint8_t> body;
        int sameAs = -1; // index of an earlier tag whose body this one shares
    };
    // gTRC and bTRC name tag 6 (rTRC): they share its offset and size, and its body is written
    // once.
    std::vector<Tag> tags{{"desc", descriptionTag(def->description)},
                          {"cprt", textTag("No copyright, use freely")},
                          {"wtpt", xyzTag({0.9642, 1.0, 0.8249})},
                          {"rXYZ", xyzTag(def->red)},
                          {"gXYZ", xyzTag(def->green)},
                          {"bXYZ", xyzTag(def->blue)},
                          {"rTRC", curve},
                          {"gTRC", {}, 6},
                          {"bTRC", {}, 6}};

    // Each table entry takes 12 bytes (signature, offset, size) after a 4-byte count. Tag data
    // starts after the 128-byte header: 128 + 4 + 9 × 12 = 240.
    const std::uint32_t tableSize = 4 + 12 * static_cast<std::uint32_t>(tags.size());
    std::vector<std::uint32_t> offsets(tags.size());
    std::uint32_t position = 128 + tableSize;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].sameAs >= 0) {
            offsets[i] = offsets[static_cast<std::size_t>(tags[i].sameAs)];
            continue;
        }
        offsets[i] = position;
        // Each body advances position by its size rounded up to 4, as pad4 does below, so the
        // final position is the profile's total size.
        position += static_cast<std::uint32_t>((tags[i].body.size() + 3) / 4 * 4);
    }

    Writer w;
    w.u32(position); // profile size
    w.u32(0);        // preferred CMM
    // Version 2.1.0, then device class monitor, data space RGB and connection space XYZ.
    w.u32(0x02100000);
    w.tag("mntr");
    w.tag("RGB ");
    w.tag("XYZ ");
    for (int i = 0; i < 6; ++i) {
        w.u16(0); // creation date: left unset
    }
    w.tag("acsp");
    for (int i = 0; i < 6; ++i) {
        w.u32(0); // platform, flags, manufacturer, model, attributes (8 bytes)
    }
    w.u32(0); // rendering intent
    // The connection-space illuminant, D50, the same values as the wtpt tag.
    w.s15f16(0.9642);
    w.s15f16(1.0);
    w.s15f16(0.8249);
    w.u32(0); // creator
    // Fills the header to 128 bytes, where the tag table must begin.
    while (w.bytes.size() < 128) {
        w.u8(0); // profile id and reserved bytes
    }
    w.u32(static_cast<std::uint32_t>(tags.size()));
    for (std::size_t i = 0; i < tags.size(); ++i) {
        // A shared tag reports the size of the body it shares.
        const auto& body = tags[i].sameAs >= 0 ? tags[static_cast<std::size_t>(tags[i].sameAs)].body
                                               : tags[i].body;
        w.tag(tags[i].signature);
        w.u32(offsets[i]);
        w.u32(static_cast<std::uint32_t>(body.size()));
    }
    for (const auto& t : tags) {
        // Bodies are appended in the order their offsets were assigned, skipping shared ones, so
        // each lands at its recorded offset.
        if (t.sameAs < 0) {
            w.bytes.insert(w.bytes.end(), t.body.begin(), t.body.end());
            w.pad4();
        }
    }
    return w.bytes;
}

// Decides by a substring search over the raw bytes. Data containing both names gives Display P3
// because it is checked first, and anything without either name, including empty data, gives sRGB.
ColorSpace rgbSpaceOfProfile(const std::vector<std::uint8_t>& profile) {
    const auto contains = [&](std::string_view needle) {
        return std::search(profile.begin(), profile.end(), needle.begin(), needle.end()) !=
               profile.end();
    };
    if (contains("Display P3")) {
        return ColorSpace::displayP3;
    }
    if (contains("Adobe RGB")) {
        return ColorSpace::adobeRGB1998;
    }
    return ColorSpace::sRGB;
}

} // namespace tw::library
