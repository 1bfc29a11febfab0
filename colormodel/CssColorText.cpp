// SPDX-License-Identifier: GPL-3.0-or-later
#include "CssColorText.h"

#include "CssColorNames.h"
#include "CssColorValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace tw {
inline namespace colormodel {

namespace {

// The CSS whitespace characters, form feed included.
bool isCssSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only lowercase letters are needed because lowerTrimmed lowers the text first; non-ASCII
// characters never start a name.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameCharacter(char c) {
    return isLetter(c) || isDigit(c) || c == '-';
}

// Whether an identifier starts at `at`: a letter, or "-" before a letter or another "-".
bool startsIdentifier(std::string_view text, std::size_t at) {
    // The `at + 1` bound keeps a trailing "-" from reading past the text; tokenize tries numbers
    // first, so "-5" never gets here.
    if (at >= text.size()) {
        return false;
    }
    if (isLetter(text[at])) {
        return true;
    }
    return text[at] == '-' && at + 1 < text.size() &&
           (isLetter(text[at + 1]) || text[at + 1] == '-');
}

// Trims only CSS whitespace and lowers only ASCII letters, so every later comparison of names,
// units and hex digits can be exact and lowercase.
std::string lowerTrimmed(std::string_view text) {
    while (!text.empty() && isCssSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isCssSpace(text.back())) {
        text.remove_suffix(1);
    }
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

enum class TokenKind { number, percentage, dimension, identifier, comma, slash, space };

// `name` is a view into the lowered string built in cssColorFromText, which lives until parsing
// ends.
struct Token {
    TokenKind kind;
    double value = 0.0;
    std::string_view name; // the unit of a dimension, the text of an identifier
};

// The length of a CSS number starting at `at` (sign, digits, fraction, exponent); 0 if none.
std::size_t numberLength(std::string_view text, std::size_t at) {
    // Accepts forms such as "5", ".5", "+5.5" and "1e3"; "5." stops before the dot. The exponent
    // is consumed only when digits follow, so "1e" measures 1 and its "e" then becomes a dimension
    // unit.
    std::size_t i = at;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t digitsStart = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    bool any = i > digitsStart;
    // A dot counts only when a digit follows it.
    if (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1])) {
        i += 1;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        any = true;
    }
    if (!any) {
        return 0;
    }
    if (i < text.size() && text[i] == 'e') {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i - at;
}

// The tokens of a function's arguments; none when the text holds anything else (nested
// functions, comments, stray characters).
std::optional<std::vector<Token>> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isCssSpace(c)) {
            while (i < text.size() && isCssSpace(text[i])) {
                ++i;
            }
            // A run of whitespace becomes a single space token.
            tokens.push_back({TokenKind::space, 0.0, {}});
            continue;
        }
        if (c == ',') {
            tokens.push_back({TokenKind::comma, 0.0, {}});
            ++i;
            continue;
        }
        if (c == '/') {
            tokens.push_back({TokenKind::slash, 0.0, {}});
            ++i;
            continue;
        }
        // Numbers are tried before identifiers, so "-5" is a number and "-x" is an identifier.
        if (const std::size_t n = numberLength(text, i)) {
            std::string_view digits = text.substr(i, n);
            // std::from_chars rejects a leading '+', so the sign is dropped first.
            if (digits.front() == '+') {
                digits.remove_prefix(1);
            }
            double value = 0.0;
            const auto result =
                std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // Out-of-range text such as "1e999" is rejected here rather than becoming infinity.
            if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() ||
                !std::isfinite(value)) {
                return std::nullopt;
            }
            i += n;
            // A '%' right after the number makes a percentage; an identifier right after it makes
            // a dimension such as "90deg".
            if (i < text.size() && text[i] == '%') {
                tokens.push_back({TokenKind::percentage, value, {}});
                ++i;
            } else if (startsIdentifier(text, i)) {
                const std::size_t start = i;
                while (i < text.size() && isNameCharacter(text[i])) {
                    ++i;
                }
                tokens.push_back({TokenKind::dimension, value, text.substr(start, i - start)});
            } else {
                tokens.push_back({TokenKind::number, value, {}});
            }
            continue;
        }
        if (startsIdentifier(text, i)) {
            const std::size_t start = i;
            while (i < text.size() && isNameCharacter(text[i])) {
                ++i;
            }
            tokens.push_back({TokenKind::identifier, 0.0, text.substr(start, i - start)});
            continue;
        }
        // Any other character ('#', '.', a quote) makes the whole argument list invalid.
        return std::nullopt;
    }
    return tokens;
}

// The arguments of a color function, split into its components and its alpha.
struct Arguments {
    std::vector<Token> components;
    std::optional<Token> alpha;
    bool legacy = false; // separated by commas
};

std::optional<Arguments> splitArguments(const std::vector<Token>& tokens) {
    Arguments arguments;
    // A single comma anywhere selects the legacy comma-separated form for the whole list.
    const bool commas =
        std::ranges::any_of(tokens, [](const Token& t) { return t.kind == TokenKind::comma; });
    std::vector<Token> values;
    if (commas) {
        arguments.legacy = true;
        // value , value , value [, value]: exactly one value between commas.
        bool expectValue = true;
        for (const Token& t : tokens) {
            if (t.kind == TokenKind::space) {
                continue;
            }
            if (t.kind == TokenKind::slash) {
                return std::nullopt;
            }
            // Values and commas must alternate, so "1,,2" fails at the second comma and a leading
            // comma fails at once.
            if ((t.kind == TokenKind::comma) == expectValue) {
                return std::nullopt;
            }
            if (t.kind != TokenKind::comma) {
                values.push_back(t);
            }
            expectValue = t.kind == TokenKind::comma;
        }
        if (expectValue) {
            return std::nullopt; // a trailing comma
        }
        // A fourth value becomes the alpha; the component count itself is checked by each color
        // function.
        if (values.size() == 4) {
            arguments.alpha = values.back();
            values.pop_back();
        }
        arguments.components = values;
        return arguments;
    }
    // Modern form: components separated by spaces, then at most one slash followed by exactly one
    // alpha token.
    bool afterSlash = false;
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::space) {
            continue;
        }
        if (t.kind == TokenKind::slash) {
            if (afterSlash) {
                return std::nullopt;
            }
            afterSlash = true;
            continue;
        }
        if (afterSlash) {
            if (arguments.alpha) {
                return std::nullopt;
            }
            arguments.alpha = t;
        } else {
            arguments.components.push_back(t);
        }
    }
    // A slash with nothing after it is rejected.
    if (afterSlash && !arguments.alpha) {
        return std::nullopt;
    }
    return arguments;
}

bool isNone(const Token& t) {
    return t.kind == TokenKind::identifier && t.name == "none";
}

// NaN marks a missing (`none`) component, and infinity serves as the upper clamp bound where there
// is none.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// A number or a percentage (100% is `hundredPercent`), or none; nothing else.
std::optional<double> numberOrPercentage(const Token& t, double hundredPercent) {
    switch (t.kind) {
    case TokenKind::number:
        return t.value;
    case TokenKind::percentage:
        return t.value / 100.0 * hundredPercent;
    default:
        return isNone(t) ? std::optional<double>(kMissing) : std::nullopt;
    }
}

// A hue in degrees, wrapped into 0..360: a number, or an angle in deg, rad, grad or turn; or
// none.
std::optional<double> hueOf(const Token& t) {
    // A bare number counts as degrees; grad is scaled by 0.9 because 400 grad make 360 degrees,
    // and 0.5turn gives 180. Unknown units fail.
    if (t.kind == TokenKind::number) {
        return wrapHue(t.value);
    }
    if (t.kind == TokenKind::dimension) {
        if (t.name == "deg") {
            return wrapHue(t.value);
        }
        if (t.name == "rad") {
            return wrapHue(t.value * 180.0 / std::numbers::pi);
        }
        if (t.name == "grad") {
            return wrapHue(t.value * 0.9);
        }
        if (t.name == "turn") {
            return wrapHue(t.value * 360.0);
        }
        return std::nullopt;
    }
    return isNone(t) ? std::optional<double>(kMissing) : std::nullopt;
}

// An absent alpha is 1, values are clamped so 150% gives 1, and `none` stays missing.
std::optional<double> alphaOf(const std::optional<Token>& t) {
    if (!t) {
        return 1.0;
    }
    const auto a = numberOrPercentage(*t, 1.0);
    if (!a) {
        return std::nullopt;
    }
    return std::isnan(*a) ? *a : std::clamp(*a, 0.0, 1.0);
}

// Clamps a value that is not missing.
double clampPresent(double value, double low, double high) {
    return std::isnan(value) ? value : std::clamp(value, low, high);
}

// Numbers are divided by 255, and percentages are first scaled so that 100% is 255; both land in
// 0..1, so 50% gives 0.5 and 255 gives 1.
std::optional<CssColor> rgbFunction(const Arguments& a) {
    if (a.components.size() != 3) {
        return std::nullopt;
    }
    CssColor color;
    for (std::size_t i = 0; i < 3; ++i) {
        const Token& t = a.components[i];
        // Every component must have the same token kind as the first, which also rejects a `none`
        // in the first slot.
        if (a.legacy && (isNone(t) || t.kind != a.components[0].kind)) {
            return std::nullopt; // the comma form takes numbers only or percentages only
        }
        const auto v = numberOrPercentage(t, 255.0);
        if (!v) {
            return std::nullopt;
        }
        color.coords[i] = clampPresent(*v / 255.0, 0.0, 1.0);
    }
    const auto alpha = alphaOf(a.alpha);
    if (!alpha || (a.legacy && a.alpha && isNone(*a.alpha))) {
        return std::nullopt;
    }
    color.alpha = *alpha;
    return color;
}

// hsl() and hwb(): a hue and two percentages (a bare number is a percentage in the space form).
std::optional<CssColor> hueFunction(const Arguments& a, CssSpace space) {
    // Legacy commas are accepted only for hsl with percentage saturation and lightness and without
    // `none`.
    if (a.components.size() != 3) {
        return std::nullopt;
    }
    if (a.legacy) {
        if (space != CssSpace::hsl || a.components[1].kind != TokenKind::percentage ||
            a.components[2].kind != TokenKind::percentage || isNone(a.components[0]) ||
            (a.alpha && isNone(*a.alpha))) {
            return std::nullopt;
        }
    }
    const auto hue = hueOf(a.components[0]);
    // A bare number gets the same 100% scale, so "50" and "50%" both store 50.
    const auto second = numberOrPercentage(a.components[1], 100.0);
    const auto third = numberOrPercentage(a.components[2], 100.0);
    const auto alpha = alphaOf(a.alpha);
    if (!hue || !second || !third || !alpha) {
        return std::nullopt;
    }
    CssColor color;
    color.space = space;
    // A negative saturation is 0; whiteness and blackness are kept as written.
    color.coords = {*hue, space == CssSpace::hsl ? clampPresent(*second, 0.0, kUnbounded) : *second,
                    *third};
    color.alpha = *alpha;
    return color;
}

// lab(), lch(), oklab(), oklch().
std::optional<CssColor> labFunction(const Arguments& a, CssSpace space) {
    // The comma form is never valid for these four functions.
    if (a.legacy || a.components.size() != 3) {
        return std::nullopt;
    }
    const bool ok = space == CssSpace::oklab || space == CssSpace::oklch;
    // `ok` selects the OK spaces, where 100% lightness is 1 instead of 100.
    const double lightnessRange = ok ? 1.0 : 100.0;
    const auto lightness = numberOrPercentage(a.components[0], lightnessRange);
    const auto alpha = alphaOf(a.alpha);
    if (!lightness || !alpha) {
        return std::nullopt;
    }
    CssColor color;
    color.space = space;
    color.alpha = *alpha;
    color.coords[0] = clampPresent(*lightness, 0.0, lightnessRange);
    if (space == CssSpace::lab || space == CssSpace::oklab) {
        // 100% of a or b is 0.4 in oklab and 125 in lab; for example lab a of 50% becomes 62.5.
        // These stay unclamped.
        const double hundredPercent = ok ? 0.4 : 125.0;
        for (std::size_t i = 1; i < 3; ++i) {
            const auto v = numberOrPercentage(a.components[i], hundredPercent);
            if (!v) {
                return std::nullopt;
            }
            color.coords[i] = *v;
        }
        return color;
    }
    // 100% chroma is 0.4 or 150; a negative chroma is raised to 0.
    const auto chroma = numberOrPercentage(a.components[1], ok ? 0.4 : 150.0);
    const auto hue = hueOf(a.components[2]);
    if (!chroma || !hue) {
        return std::nullopt;
    }
    color.coords[1] = clampPresent(*chroma, 0.0, kUnbounded);
    color.coords[2] = *hue;
    return color;
}

// color(SPACE c1 c2 c3 [/ alpha]).
std::optional<CssColor> colorFunction(const Arguments& a) {
    // The space identifier counts as the first of four components; its component percentages map
    // 100% to 1.
    if (a.legacy || a.components.size() != 4 || a.components[0].kind != TokenKind::identifier) {
        return std::nullopt;
    }
    const auto space = cssSpaceFromColorFunctionName(a.components[0].name);
    const auto alpha = alphaOf(a.alpha);
    if (!space || !alpha) {
        return std::nullopt;
    }
    CssColor color;
    color.space = *space;
    color.alpha = *alpha;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto v = numberOrPercentage(a.components[i + 1], 1.0);
        if (!v) {
            return std::nullopt;
        }
        color.coords[i] = *v;
    }
    return color;
}

// rgba and hsla are aliases of rgb and hsl; those four are the only names that accept the comma
// form.
std::optional<CssColor> fromFunction(std::string_view name, std::string_view body) {
    const auto tokens = tokenize(body);
    if (!tokens) {
        return std::nullopt;
    }
    const auto arguments = splitArguments(*tokens);
    if (!arguments) {
        return std::nullopt;
    }
    if (name == "rgb" || name == "rgba") {
        return rgbFunction(*arguments);
    }
    if (name == "hsl" || name == "hsla") {
        return hueFunction(*arguments, CssSpace::hsl);
    }
    if (arguments->legacy) {
        return std::nullopt;
    }
    if (name == "hwb") {
        return hueFunction(*arguments, CssSpace::hwb);
    }
    if (name == "lab") {
        return labFunction(*arguments, CssSpace::lab);
    }
    if (name == "lch") {
        return labFunction(*arguments, CssSpace::lch);
    }
    if (name == "oklab") {
        return labFunction(*arguments, CssSpace::oklab);
    }
    if (name == "oklch") {
        return labFunction(*arguments, CssSpace::oklch);
    }
    if (name == "color") {
        return colorFunction(*arguments);
    }
    return std::nullopt;
}

// Only lowercase hex digits occur because the text was lowered; -1 marks a non-hex character.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::optional<CssColor> fromHex(std::string_view digits) {
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) {
        return std::nullopt;
    }
    // Short forms repeat each digit, so "#f80" gives ff, 88 and 00, that is 255, 136 and 0;
    // without a fourth channel the alpha stays 255, which is 1.
    const bool shortForm = n <= 4;
    const std::size_t count = shortForm ? n : n / 2;
    std::array<double, 4> channel{0.0, 0.0, 0.0, 255.0};
    for (std::size_t i = 0; i < count; ++i) {
        const int high = hexDigit(digits[shortForm ? i : 2 * i]);
        const int low = hexDigit(digits[shortForm ? i : 2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channel[i] = high * 16 + low;
    }
    CssColor color;
    color.coords = {channel[0] / 255.0, channel[1] / 255.0, channel[2] / 255.0};
    color.alpha = channel[3] / 255.0;
    return color;
}

CssColor fromRGBValue(std::uint32_t rgb, double alpha) {
    CssColor color;
    // Unpacks 0xRRGGBB into three 0..1 sRGB components.
    color.coords = {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                    (rgb & 0xFF) / 255.0};
    color.alpha = alpha;
    return color;
}

} // namespace

std::optional<CssColor> cssColorFromText(std::string_view text) {
    const std::string lower = lowerTrimmed(text);
    if (lower.empty()) {
        return std::nullopt;
    }
    // Tried in order: hex, then a function, then "transparent", then a named color.
    if (lower.front() == '#') {
        return fromHex(std::string_view(lower).substr(1));
    }
    const std::size_t open = lower.find('(');
    if (open != std::string::npos) {
        // The name touches its parenthesis, as in CSS; the arguments end the text.
        const std::string_view name = std::string_view(lower).substr(0, open);
        // The text must end in ')' and the name must touch the parenthesis, so "rgb (1 2 3)" fails
        // because its name contains a space.
        if (lower.back() != ')' || name.empty() ||
            !std::ranges::all_of(name, [](char c) { return isNameCharacter(c); })) {
            return std::nullopt;
        }
        const std::string_view body =
            std::string_view(lower).substr(open + 1, lower.size() - open - 2);
        // Nested or extra parentheses are rejected, so calc() and var() never parse.
        if (body.find_first_of("()") != std::string_view::npos) {
            return std::nullopt;
        }
        return fromFunction(name, body);
    }
    if (lower == "transparent") {
        // "transparent" is black with alpha 0.
        return fromRGBValue(0, 0.0);
    }
    if (const auto rgb = cssNamedColor(lower)) {
        return fromRGBValue(*rgb, 1.0);
    }
    return std::nullopt;
}

std::optional<ColorValue> colorFromCssText(std::string_view text) {
    const auto css = cssColorFromText(text);
    if (!css) {
        return std::nullopt;
    }
    return colorValueOfCssColor(*css);
}

CssTextReading readCssColorText(std::string_view text) {
    CssTextReading reading;
    reading.color = colorFromCssText(text);
    if (!reading.color) {
        // The message quotes the caller's original text, not the lowered one, with line breaks
        // turned into spaces so it stays on one line.
        std::string shown(text);
        for (char& c : shown) {
            if (c == '\n' || c == '\r') {
                c = ' ';
            }
        }
        reading.error = "'" + shown + "' is not a CSS color";
    }
    return reading;
}

} // namespace colormodel
} // namespace tw
