// SPDX-License-Identifier: GPL-3.0-or-later
#include "SchemeGenerator.h"

namespace tw {
inline namespace colormodel {

namespace {

using Scheme = std::array<ColorValue, 5>;

ColorValue hsb(double hue, double saturation, double brightness, double alpha) {
    return ColorValue::colorWithCalibratedHue(hue, saturation, brightness, alpha);
}

// A hue in whole degrees as a hue in 0..1, divided in single precision.
double deg(int degrees) {
    // The quotient is taken in float and then widened. deg(90) is exactly 0.25, but deg(120) gives
    // the float nearest one third, which is not 120 / 360.0 in double.
    return static_cast<double>(static_cast<float>(degrees) / 360.0f);
}

struct Step {
    double saturation;
    double brightness;
};

// Adds each step's offsets to the input's saturation and brightness; the hue and alpha stay as
// they are.
Scheme variation(const SchemeInput& in, const Step (&steps)[5]) {
    Scheme s;
    for (std::size_t i = 0; i < 5; ++i) {
        s[i] = hsb(in.hue, in.saturation + steps[i].saturation, in.brightness + steps[i].brightness,
                   in.alpha);
    }
    return s;
}

// A saturation of exactly 0.5 counts as pale. Saturated colors lose saturation and brightness in
// small steps, and pale ones gain them.
constexpr Step kSmallStepsWhenSaturated[5] = {
    {-0.025, 0}, {-0.05, -0.025}, {-0.075, -0.05}, {-0.125, -0.1}, {-0.15, -0.125}};
constexpr Step kSmallStepsWhenPale[5] = {
    {0.025, 0}, {0.05, 0.025}, {0.075, 0.05}, {0.125, 0.1}, {0.15, 0.125}};
// The large steps go the other way: saturated colors gain saturation and brightness, and pale ones
// lose them.
constexpr Step kLargeStepsWhenSaturated[5] = {
    {0.1, 0}, {0.15, 0.1}, {0.2, 0.15}, {0.25, 0.2}, {0.3, 0.25}};
constexpr Step kLargeStepsWhenPale[5] = {
    {-0.05, 0}, {-0.1, -0.1}, {-0.15, -0.15}, {-0.2, -0.2}, {-0.225, -0.25}};

// Unlike the step tables, these offsets also move the hue, by at most 0.035 of the full circle.
Scheme hueVariation(const SchemeInput& in) {
    struct Delta {
        double hue, saturation, brightness;
    };
    constexpr Delta deltas[5] = {{0.025, -0.1, 0.05},
                                 {0.025, -0.1, 0},
                                 {0.015, 0.05, 0},
                                 {-0.015, 0.05, 0},
                                 {-0.035, 0.05, -0.05}};
    Scheme s;
    for (std::size_t i = 0; i < 5; ++i) {
        s[i] = hsb(in.hue + deltas[i].hue, in.saturation + deltas[i].saturation,
                   in.brightness + deltas[i].brightness, in.alpha);
    }
    return s;
}

// A scheme of greys with the given harmony hues (in whole degrees) at the given places.
Scheme hueRule(const SchemeInput& in, std::initializer_list<std::pair<int, int>> placedHues) {
    // Places without a harmony hue keep a grey: saturation 0 at the input's brightness. The grey
    // kind passes no places, so it gets five greys.
    const ColorValue grey = hsb(in.hue, 0.0, in.brightness, in.alpha);
    Scheme s{grey, grey, grey, grey, grey};
    for (const auto& [place, degrees] : placedHues) {
        // Each place is an index 0 to 4 into the scheme.
        s[static_cast<std::size_t>(place)] =
            hsb(deg(degrees), in.saturation, in.brightness, in.alpha);
    }
    return s;
}

// Complements each RGB component. The alpha is passed in separately rather than taken from the
// color.
ColorValue inverseOf(const ColorValue& color, double alpha) {
    return ColorValue::colorWithCalibratedRed(1.0 - color.red(), 1.0 - color.green(),
                                              1.0 - color.blue(), alpha);
}

// For hues above 0.5, d shifts the three hue steps down; otherwise it shifts them up. Either way,
// h ± 0.45 stays inside 0..1: h = 0.8 gives 0.55, 0.45 and 0.35.
Scheme appScheme(const SchemeInput& in) {
    const double h = in.hueComponent;
    const double s = in.saturationAccessor;
    const double d = in.hueComponent > 0.5f ? -1.0 : 1.0;
    // e moves the second color's saturation toward the middle: s = 0.7 gives 0.45, and s = 0.2
    // gives 0.45.
    const double e = s > 0.5 ? -1.0 : 1.0;
    return Scheme{inverseOf(in.mainColor, in.alpha), hsb(h, s + 0.25 * e, in.brightness, in.alpha),
                  hsb(h + 0.25 * d, s, in.brightness, in.alpha),
                  hsb(h + 0.35 * d, s, in.brightness, in.alpha),
                  hsb(h + 0.45 * d, s - 0.25 * e, in.brightness, in.alpha)};
}

} // namespace

// Reads the HSBA view once. It also records the hue component, narrowed to float, and the
// saturation accessor, which appScheme uses in place of the HSB values.
SchemeInput schemeInputOf(const ColorValue& mainColor) {
    const auto hsba = mainColor.getHueSaturationBrightnessAlpha();
    return SchemeInput{mainColor,
                       hsba.hue,
                       hsba.saturation,
                       hsba.brightness,
                       hsba.alpha,
                       static_cast<float>(mainColor.hueComponent()),
                       mainColor.saturation()};
}

std::optional<Scheme> schemeColors(const SchemeInput& in, SchemeKind kind) {
    // Truncates the hue to whole degrees: a hue of 0.5 gives 180, and 0.9995 gives 359.
    const int D = static_cast<int>(in.hue * 360.0);
    switch (kind) {
    case SchemeKind::grey:
        return hueRule(in, {});
    case SchemeKind::variationSmallSteps:
        return variation(in, in.saturation > 0.5 ? kSmallStepsWhenSaturated : kSmallStepsWhenPale);
    case SchemeKind::variationLargeSteps:
        return variation(in, in.saturation > 0.5 ? kLargeStepsWhenSaturated : kLargeStepsWhenPale);
    case SchemeKind::variation:
        return hueVariation(in);
    case SchemeKind::complementary:
        // The complement goes to the third color, for example D = 200 gives 20.
        return hueRule(in, {{2, (D + 180) % 360}});
    case SchemeKind::splitComplementary: {
        const int C = (D + 180) % 360;
        // The hues go 30 degrees either side of the complement, at the second and fourth places.
        return hueRule(in, {{1, C - 30}, {3, C + 30}});
    }
    case SchemeKind::triad:
        // Wraps by hand: D = 250 gives 10 and 130.
        return hueRule(in, {{1, D <= 240 ? D + 120 : D - 240}, {3, D < 120 ? D + 240 : D - 120}});
    case SchemeKind::tetrad: {
        // Each hue is derived from the one before: D = 0 gives 120, 180 and 300, at places 0, 2
        // and 4, with greys between them.
        const int t1 = D <= 240 ? D + 120 : D - 240;
        const int t2 = t1 <= 300 ? t1 + 60 : t1 - 300;
        const int t3 = t2 <= 240 ? t2 + 120 : t2 - 240;
        return hueRule(in, {{0, t1}, {2, t2}, {4, t3}});
    }
    case SchemeKind::square: {
        // D = 300 gives 30, 120 and 210; the input hue itself takes no place.
        const int q1 = D <= 270 ? D + 90 : D - 270;
        const int q2 = q1 <= 270 ? q1 + 90 : q1 - 270;
        const int q3 = q2 <= 270 ? q2 + 90 : q2 - 270;
        return hueRule(in, {{0, q1}, {2, q2}, {4, q3}});
    }
    case SchemeKind::analogous: {
        // D = 10 gives 40, 25, 355 and 340 at places 0, 1, 3 and 4.
        Scheme s = hueRule(in, {{0, D <= 330 ? D + 30 : D - 330},
                                {1, D <= 345 ? D + 15 : D - 345},
                                {3, D < 15 ? D + 345 : D - 15},
                                {4, D < 30 ? D + 330 : D - 30}});
        // The middle place holds the main color itself rather than one rebuilt from HSB.
        s[2] = in.mainColor;
        return s;
    }
    case SchemeKind::appScheme:
        return appScheme(in);
    // Reached for none and for any carried number outside the table.
    default:
        return std::nullopt;
    }
}

} // namespace colormodel
} // namespace tw
