// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorVision.h"

#include "CssColorValue.h"

#include <algorithm>
#include <cmath>

namespace tw {
// Builds color-vision simulation matrices and applies them. visionMatrix chooses a table by
// deficiency and blends the two entries around a fractional severity. VisionSimulator keeps one
// matrix and applies it in linear light: it decodes sRGB, multiplies, clips and encodes again. For
// packed pixels it replaces the transfer functions with lookup tables built on first use and
// shared by all simulators. VisionPixelCache adds a per-instance table keyed by color, so each
// repeated color is simulated once.
inline namespace colormodel {

namespace {

using MatrixTable = std::array<LinearMatrix, 11>;

// The simulation matrices of Machado, Oliveira and Fernandes (2009), as published with the
// paper, for linear-light sRGB.
// Protanomaly, severity 0.0 to 1.0 in tenths.
constexpr MatrixTable kProtanomaly = {{
    {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}},
    {{{0.856167, 0.182038, -0.038205},
      {0.029342, 0.955115, 0.015544},
      {-0.002880, -0.001563, 1.004443}}},
    {{{0.734766, 0.334872, -0.069637},
      {0.051840, 0.919198, 0.028963},
      {-0.004928, -0.004209, 1.009137}}},
    {{{0.630323, 0.465641, -0.095964},
      {0.069181, 0.890046, 0.040773},
      {-0.006308, -0.007724, 1.014032}}},
    {{{0.539009, 0.579343, -0.118352},
      {0.082546, 0.866121, 0.051332},
      {-0.007136, -0.011959, 1.019095}}},
    {{{0.458064, 0.679578, -0.137642},
      {0.092785, 0.846313, 0.060902},
      {-0.007494, -0.016807, 1.024301}}},
    {{{0.385450, 0.769005, -0.154455},
      {0.100526, 0.829802, 0.069673},
      {-0.007442, -0.022190, 1.029632}}},
    {{{0.319627, 0.849633, -0.169261},
      {0.106241, 0.815969, 0.077790},
      {-0.007025, -0.028051, 1.035076}}},
    {{{0.259411, 0.923008, -0.182420},
      {0.110296, 0.804340, 0.085364},
      {-0.006276, -0.034346, 1.040622}}},
    {{{0.203876, 0.990338, -0.194214},
      {0.112975, 0.794542, 0.092483},
      {-0.005222, -0.041043, 1.046265}}},
    {{{0.152286, 1.052583, -0.204868},
      {0.114503, 0.786281, 0.099216},
      {-0.003882, -0.048116, 1.051998}}},
}};

// Deuteranomaly, severity 0.0 to 1.0 in tenths.
constexpr MatrixTable kDeuteranomaly = {{
    {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}},
    {{{0.866435, 0.177704, -0.044139},
      {0.049567, 0.939063, 0.011370},
      {-0.003453, 0.007233, 0.996220}}},
    {{{0.760729, 0.319078, -0.079807},
      {0.090568, 0.889315, 0.020117},
      {-0.006027, 0.013325, 0.992702}}},
    {{{0.675425, 0.433850, -0.109275},
      {0.125303, 0.847755, 0.026942},
      {-0.007950, 0.018572, 0.989378}}},
    {{{0.605511, 0.528560, -0.134071},
      {0.155318, 0.812366, 0.032316},
      {-0.009376, 0.023176, 0.986200}}},
    {{{0.547494, 0.607765, -0.155259},
      {0.181692, 0.781742, 0.036566},
      {-0.010410, 0.027275, 0.983136}}},
    {{{0.498864, 0.674741, -0.173604},
      {0.205199, 0.754872, 0.039929},
      {-0.011131, 0.030969, 0.980162}}},
    {{{0.457771, 0.731899, -0.189670},
      {0.226409, 0.731012, 0.042579},
      {-0.011595, 0.034333, 0.977261}}},
    {{{0.422823, 0.781057, -0.203881},
      {0.245752, 0.709602, 0.044646},
      {-0.011843, 0.037423, 0.974421}}},
    {{{0.392952, 0.823610, -0.216562},
      {0.263559, 0.690210, 0.046232},
      {-0.011910, 0.040281, 0.971630}}},
    {{{0.367322, 0.860646, -0.227968},
      {0.280085, 0.672501, 0.047413},
      {-0.011820, 0.042940, 0.968881}}},
}};

// Tritanomaly, severity 0.0 to 1.0 in tenths.
constexpr MatrixTable kTritanomaly = {{
    {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}},
    {{{0.926670, 0.092514, -0.019184},
      {0.021191, 0.964503, 0.014306},
      {0.008437, 0.054813, 0.936750}}},
    {{{0.895720, 0.133330, -0.029050},
      {0.029997, 0.945400, 0.024603},
      {0.013027, 0.104707, 0.882266}}},
    {{{0.905871, 0.127791, -0.033662},
      {0.026856, 0.941251, 0.031893},
      {0.013410, 0.148296, 0.838294}}},
    {{{0.948035, 0.089490, -0.037526},
      {0.014364, 0.946792, 0.038844},
      {0.010853, 0.193991, 0.795156}}},
    {{{1.017277, 0.027029, -0.044306},
      {-0.006113, 0.958479, 0.047634},
      {0.006379, 0.248708, 0.744913}}},
    {{{1.104996, -0.046633, -0.058363},
      {-0.032137, 0.971635, 0.060503},
      {0.001336, 0.317922, 0.680742}}},
    {{{1.193214, -0.109812, -0.083402},
      {-0.058496, 0.979410, 0.079086},
      {-0.002346, 0.403492, 0.598854}}},
    {{{1.257728, -0.139648, -0.118081},
      {-0.078003, 0.975409, 0.102594},
      {-0.003316, 0.501214, 0.502102}}},
    {{{1.278864, -0.125333, -0.153531},
      {-0.084748, 0.957674, 0.127074},
      {-0.000989, 0.601151, 0.399838}}},
    {{{1.255528, -0.076749, -0.178779},
      {-0.078411, 0.930809, 0.147602},
      {0.004733, 0.691367, 0.303900}}},
}};

// The luminance row of linear sRGB: CIE Y of its primaries, as the sRGB to XYZ matrix gives it.
constexpr std::array<double, 3> kLuminance{0.21263900587151027, 0.715168678767756,
                                           0.07219231536073371};

// Pairs each deficiency with its name for both lookups below; the array order is the search order.
struct DeficiencyName {
    VisionDeficiency deficiency;
    std::string_view name;
};

constexpr DeficiencyName kNames[] = {
    {VisionDeficiency::protanopia, "protanopia"},
    {VisionDeficiency::deuteranopia, "deuteranopia"},
    {VisionDeficiency::tritanopia, "tritanopia"},
    {VisionDeficiency::protanomaly, "protanomaly"},
    {VisionDeficiency::deuteranomaly, "deuteranomaly"},
    {VisionDeficiency::tritanomaly, "tritanomaly"},
    {VisionDeficiency::achromatopsia, "achromatopsia"},
};

// Each dichromacy shares its anomaly's table and, at severity 1, uses the last entry. Tritanopia,
// tritanomaly and any other value land on the tritanomaly table; visionMatrix handles
// achromatopsia before calling this.
const MatrixTable& tableOf(VisionDeficiency deficiency) {
    switch (deficiency) {
    case VisionDeficiency::protanopia:
    case VisionDeficiency::protanomaly:
        return kProtanomaly;
    case VisionDeficiency::deuteranopia:
    case VisionDeficiency::deuteranomaly:
        return kDeuteranomaly;
    default:
        return kTritanomaly;
    }
}

// The linear-light value of each 8-bit sRGB value; the linear values at which the rounded
// 8-bit value steps up (halfway between two 8-bit values, in encoded terms); and, for linear
// values cut into equal buckets, the 8-bit value at the start of each bucket, from which at
// most a step or two remain.
struct ByteTables {
    // The tables hold one entry more than the bucket count, so linear 1.0, which maps to index
    // kBuckets, stays in range.
    static constexpr std::size_t kBuckets = 16384;
    std::array<double, 256> linear{};
    std::array<double, 256> steps{}; // the last one above every linear value
    // bucketStart[b] is the rounded byte of the bucket's lower end b / kBuckets, so byteOfLinear
    // only ever steps forward from it.
    std::array<std::uint8_t, kBuckets + 1> bucketStart{};
};

// Built once on first use as a function-local static and shared by every simulator afterwards.
const ByteTables& byteTables() {
    static const ByteTables tables = [] {
        ByteTables t;
        for (std::size_t i = 0; i < 256; ++i) {
            t.linear[i] = linearFromSRGB(static_cast<double>(i) / 255.0);
        }
        for (std::size_t i = 0; i < 255; ++i) {
            // steps[i] is the linear value at the encoded midpoint between bytes i and i+1; a
            // linear value at or above it rounds to i+1 or more.
            t.steps[i] = linearFromSRGB((static_cast<double>(i) + 0.5) / 255.0);
        }
        // A sentinel above every linear value in 0..1, so both stepping loops stop at 255 without
        // a bounds check.
        t.steps[255] = 2.0;
        std::size_t byte = 0;
        // Bucket starts only increase, so byte only moves forward, and filling every bucket walks
        // the 256 steps once.
        for (std::size_t b = 0; b <= ByteTables::kBuckets; ++b) {
            const double start = static_cast<double>(b) / ByteTables::kBuckets;
            while (start >= t.steps[byte]) {
                ++byte;
            }
            t.bucketStart[b] = static_cast<std::uint8_t>(byte);
        }
        return t;
    }();
    return tables;
}

// The rounded 8-bit sRGB value of a linear value in 0..1.
std::uint32_t byteOfLinear(const ByteTables& tables, double linear) {
    // Jumps to the bucket's starting byte, then steps past every threshold at or below the value.
    // For example, linear 0.5 falls in bucket 8192. The caller clamps to 0..1, which keeps the
    // index within kBuckets.
    std::size_t byte = tables.bucketStart[static_cast<std::size_t>(linear * ByteTables::kBuckets)];
    while (linear >= tables.steps[byte]) {
        ++byte;
    }
    return static_cast<std::uint32_t>(byte);
}

} // namespace

std::optional<VisionDeficiency> visionDeficiencyFromName(std::string_view name) {
    for (const auto& n : kNames) {
        if (n.name == name) {
            return n.deficiency;
        }
    }
    return std::nullopt;
}

// Values outside the listed names fall back to "protanopia".
std::string_view visionDeficiencyName(VisionDeficiency deficiency) {
    for (const auto& n : kNames) {
        if (n.deficiency == deficiency) {
            return n.name;
        }
    }
    return "protanopia";
}

bool hasSeverity(VisionDeficiency deficiency) {
    return deficiency == VisionDeficiency::protanomaly ||
           deficiency == VisionDeficiency::deuteranomaly ||
           deficiency == VisionDeficiency::tritanomaly;
}

// Achromatopsia puts the luminance row in every row, so each channel becomes Y and the color
// becomes a gray of equal luminance. Otherwise the table is indexed in tenths: severity 0.35 gives
// tenths 3.5, lower 3, t 0.5, and an even blend of entries 3 and 4; severity 1 gives lower 10 and
// returns entry 10 as it is.
LinearMatrix visionMatrix(VisionDeficiency deficiency, double severity) {
    if (deficiency == VisionDeficiency::achromatopsia) {
        return {kLuminance, kLuminance, kLuminance};
    }
    const MatrixTable& table = tableOf(deficiency);
    const double s = hasSeverity(deficiency) ? std::clamp(severity, 0.0, 1.0) : 1.0;
    const double tenths = s * 10.0;
    // The small epsilon lets a product that lands just below a whole tenth count as that tenth,
    // and the min with 10 keeps the index inside the table.
    const auto lower = static_cast<std::size_t>(std::min(std::floor(tenths + 1e-9), 10.0));
    const double t = std::clamp(tenths - static_cast<double>(lower), 0.0, 1.0);
    // An exact tenth, or the top entry, which has nothing above it to blend with, is returned
    // directly.
    if (t < 1e-9 || lower == 10) {
        return table[lower];
    }
    LinearMatrix m{};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            m[i][j] = table[lower][i][j] * (1.0 - t) + table[lower + 1][i][j] * t;
        }
    }
    return m;
}

VisionSimulator::VisionSimulator(VisionDeficiency deficiency, double severity)
    : matrix_(visionMatrix(deficiency, severity)) {}

VisionSimulator::VisionSimulator(const LinearMatrix& matrix) : matrix_(matrix) {}

// Decodes each channel to linear light, applies the matrix rows, clips each result to 0..1 and
// encodes again; the input is expected in 0..1.
ColorTriple VisionSimulator::simulate(const ColorTriple& srgb) const {
    const ColorTriple linear{linearFromSRGB(srgb[0]), linearFromSRGB(srgb[1]),
                             linearFromSRGB(srgb[2])};
    ColorTriple out{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double v =
            matrix_[i][0] * linear[0] + matrix_[i][1] * linear[1] + matrix_[i][2] * linear[2];
        out[i] = sRGBFromLinear(std::clamp(v, 0.0, 1.0));
    }
    return out;
}

// Works on displayableSRGBOf(color), so a color in any space is accepted; the result is device RGB
// with the original alpha.
ColorValue VisionSimulator::simulate(const ColorValue& color) const {
    const ColorTriple rgb = simulate(displayableSRGBOf(color));
    return ColorValue::colorWithDeviceRed(rgb[0], rgb[1], rgb[2], color.alpha());
}

// Follows the same steps as simulate() but uses tables for the transfer functions. Bytes decode
// through linear, and byteOfLinear turns the clipped product into the byte that rounding the
// encoded value would give. Channel i lands at bit 16 - 8i: red at 16, green at 8, blue at 0.
void VisionSimulator::simulatePixels(std::span<std::uint32_t> pixels) const {
    const ByteTables& tables = byteTables();
    for (std::uint32_t& pixel : pixels) {
        const double r = tables.linear[(pixel >> 16) & 0xFF];
        const double g = tables.linear[(pixel >> 8) & 0xFF];
        const double b = tables.linear[pixel & 0xFF];
        // The alpha byte passes through untouched.
        std::uint32_t out = pixel & 0xFF000000u;
        for (std::size_t i = 0; i < 3; ++i) {
            const double v = matrix_[i][0] * r + matrix_[i][1] * g + matrix_[i][2] * b;
            out |= byteOfLinear(tables, std::clamp(v, 0.0, 1.0)) << (16 - 8 * i);
        }
        pixel = out;
    }
}

// 2^kSlotBits slots, all 0, which marks them empty.
VisionPixelCache::VisionPixelCache(const VisionSimulator& simulator)
    : simulator_(simulator), slots_(std::size_t{1} << kSlotBits, 0) {}

void VisionPixelCache::simulatePixels(std::span<std::uint32_t> pixels) {
    std::uint32_t lastTag = 0; // no pixel's tag
    std::uint32_t lastSimulated = 0;
    for (std::uint32_t& pixel : pixels) {
        // Bit 24 makes every tag nonzero, so a tag never equals an empty slot's 0 or the initial
        // lastTag.
        const std::uint32_t tag = 0x1000000u | (pixel & 0xFFFFFFu);
        // A run of equal colors reuses the previous result without hashing again.
        if (tag != lastTag) {
            // The 32-bit product wraps, and its top kSlotBits bits pick the slot.
            std::uint64_t& slot = slots_[(tag * 0x9E3779B1u) >> (32 - kSlotBits)];
            // A slot holding another color is overwritten, with no probing. Colliding colors evict
            // each other, but every lookup still checks the full tag.
            if (static_cast<std::uint32_t>(slot >> 32) != tag) {
                std::uint32_t simulated = pixel;
                // Goes through the simulator as a one-pixel span, so a hit and a miss produce
                // identical bytes.
                simulator_.simulatePixels(std::span<std::uint32_t>(&simulated, 1));
                slot = (std::uint64_t{tag} << 32) | (simulated & 0xFFFFFFu);
            }
            lastTag = tag;
            // The low 32 bits hold the simulated 0xRRGGBB, with the top byte zero.
            lastSimulated = static_cast<std::uint32_t>(slot);
        }
        // Each pixel keeps its own alpha; only its color comes from the cache.
        pixel = (pixel & 0xFF000000u) | lastSimulated;
    }
}

} // namespace colormodel
} // namespace tw
