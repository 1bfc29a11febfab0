// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorSchemerXMLReader.h"

#include "colormodel/ColorList.h"

#include <algorithm>
#include <cstring>
// The packaged expat is built with DTD support (expat_config.h); its header declares the
// controls of entity amplification only when told so.
#ifndef XML_DTD
#define XML_DTD 1
#endif
#include <expat.h>
#include <limits>
#include <memory>

namespace tw {
inline namespace exchange {

namespace {

// A color as its components come: the first three numbers, and how many there were.
struct PendingColor {
    std::array<float, 3> rgb{};
    std::size_t components = 0;
};

std::string_view trimmed(std::string_view s) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

} // namespace

// Pieces are handed to expat as they come while its callbacks show progress. A token that
// spans pieces (a long comment or attribute) is scanned again from its start with every piece
// expat is given, so while a call gives no callback the pieces are gathered into twice as much
// before the next call: the document is scanned a bounded number of times over, whatever its
// tokens' lengths.
constexpr std::size_t kLargestGathered = std::size_t{1} << 30;

// Markup that entities expand to, beyond the first megabyte, may be at most this many times
// the document itself: real documents use none, and what is read is bounded by the file.
constexpr float kLargestAmplification = 4.0f;
constexpr unsigned long long kAmplificationAllowedUpTo = 1u << 20;

struct ColorSchemerXMLParser::State {
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser{
        XML_ParserCreate(nullptr), &XML_ParserFree};
    // Colors complete and good, not yet taken; the color whose components come now. Nothing is
    // kept of the colors after one with too few components: the document fails there.
    std::vector<std::array<float, 3>> complete;
    PendingColor current;
    std::size_t colorCount = 0; // colors started
    bool tooFewComponents = false;
    std::size_t failingColor = 0;
    // Character data of the current run: consecutive pieces are joined, since the parser may
    // report one text in several pieces.
    std::string text;
    bool textEnded = false;
    std::size_t totalText = 0;
    bool refused = false;
    std::string refusal;
    bool failed = false; // not well-formed, refused, or given no parser
    std::string errorDescription;
    bool ended = false;
    // Callbacks so far; pieces gathered for the next call, and how much to gather.
    std::size_t callbacks = 0;
    std::string gathered;
    std::size_t gatherUpTo = 0;

    void refuse(std::string reason) {
        if (!refused) {
            refused = true;
            refusal = std::move(reason);
            XML_StopParser(parser.get(), XML_FALSE);
        }
    }

    // The current color has all of its components: the next one starts, or the document ends.
    void completeCurrent() {
        if (colorCount == 0 || tooFewComponents) {
            return;
        }
        if (current.components < 3) {
            tooFewComponents = true;
            failingColor = colorCount - 1;
            return;
        }
        complete.push_back(current.rgb);
    }

    static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char**) {
        auto& state = *static_cast<State*>(data);
        ++state.callbacks;
        // An element starts a new text: an empty component reads as empty, never as the text
        // that came before it.
        state.text.clear();
        state.textEnded = false;
        if (std::strcmp(name, "color") == 0) {
            state.completeCurrent();
            state.current = PendingColor{};
            ++state.colorCount;
        }
    }

    static void XMLCALL onEnd(void* data, const XML_Char* name) {
        auto& state = *static_cast<State*>(data);
        ++state.callbacks;
        if (std::strcmp(name, "component") == 0 && state.colorCount > 0) {
            auto& color = state.current;
            if (color.components < 3) {
                color.rgb[color.components] = floatValueOfText(trimmed(state.text));
            }
            ++color.components;
        }
        state.textEnded = true;
    }

    static void XMLCALL onText(void* data, const XML_Char* s, int length) {
        auto& state = *static_cast<State*>(data);
        ++state.callbacks;
        state.totalText += static_cast<std::size_t>(length);
        if (state.totalText > kLargestXMLText) {
            state.refuse("the document holds more text than " +
                         std::to_string(kLargestXMLText / (1024 * 1024)) + " MB");
            return;
        }
        if (state.textEnded) {
            state.text.clear();
            state.textEnded = false;
        }
        state.text.append(s, static_cast<std::size_t>(length));
    }

    // Comments and processing instructions only show that the reading moves on.
    static void XMLCALL onComment(void* data, const XML_Char*) {
        ++static_cast<State*>(data)->callbacks;
    }
    static void XMLCALL onInstruction(void* data, const XML_Char*, const XML_Char*) {
        ++static_cast<State*>(data)->callbacks;
    }

    // Only internal entities are ever expanded: the parser is given no way to load anything.
    static int XMLCALL onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*,
                                        const XML_Char*, const XML_Char*) {
        return XML_STATUS_ERROR;
    }
};

ColorSchemerXMLParser::ColorSchemerXMLParser() : state_(std::make_unique<State>()) {
    XML_Parser parser = state_->parser.get();
    if (!parser) {
        state_->failed = true;
        state_->errorDescription = "out of memory";
        return;
    }
    XML_SetUserData(parser, state_.get());
    XML_SetElementHandler(parser, State::onStart, State::onEnd);
    XML_SetCharacterDataHandler(parser, State::onText);
    XML_SetCommentHandler(parser, State::onComment);
    XML_SetProcessingInstructionHandler(parser, State::onInstruction);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetExternalEntityRefHandler(parser, State::onExternalEntity);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, kLargestAmplification);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, kAmplificationAllowedUpTo);
}

ColorSchemerXMLParser::~ColorSchemerXMLParser() = default;

bool ColorSchemerXMLParser::parse(std::string_view piece, bool last) {
    State& state = *state_;
    if (state.failed) {
        return false;
    }
    if (!last && state.gathered.size() + piece.size() < state.gatherUpTo) {
        state.gathered.reserve(state.gatherUpTo);
        state.gathered.append(piece);
        return true;
    }
    if (!state.gathered.empty()) {
        state.gathered.append(piece);
        piece = state.gathered;
    }
    XML_Parser parser = state.parser.get();
    const std::size_t callbacksBefore = state.callbacks;
    const bool tooLarge = piece.size() > static_cast<std::size_t>(std::numeric_limits<int>::max());
    const XML_Status status =
        tooLarge ? XML_STATUS_ERROR
                 : XML_Parse(parser, piece.data(), static_cast<int>(piece.size()), last);
    state.gatherUpTo =
        state.callbacks != callbacksBefore
            ? 0
            : std::min(kLargestGathered, 2 * std::max(state.gatherUpTo, piece.size()));
    if (state.gathered.size() > state.gatherUpTo) {
        std::string().swap(state.gathered); // what a long token needed is given back
    } else {
        state.gathered.clear();
    }
    if (tooLarge || state.refused || status != XML_STATUS_OK) {
        state.failed = true;
        if (tooLarge) {
            state.errorDescription = "the file is too large";
        } else if (state.refused) {
            state.errorDescription = state.refusal;
        } else {
            state.errorDescription =
                std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
                std::to_string(XML_GetCurrentColumnNumber(parser));
        }
        return false;
    }
    if (last) {
        state.completeCurrent();
        state.ended = true;
    }
    return true;
}

void ColorSchemerXMLParser::takeColors(std::vector<std::array<float, 3>>& out) {
    State& state = *state_;
    out.insert(out.end(), state.complete.begin(), state.complete.end());
    state.complete.clear();
}

ColorSchemerDocument ColorSchemerXMLParser::status() const {
    const State& state = *state_;
    ColorSchemerDocument result;
    if (state.failed) {
        result.status = ColorSchemerDocument::Status::parseError;
        result.errorDescription = state.errorDescription;
        return result;
    }
    if (state.tooFewComponents) {
        result.status = ColorSchemerDocument::Status::tooFewComponents;
        result.failingColor = state.failingColor;
    } else if (state.colorCount == 0) {
        result.status = ColorSchemerDocument::Status::noColors;
    } else {
        result.status = ColorSchemerDocument::Status::ok;
    }
    return result;
}

ColorSchemerDocument readColorSchemerXML(std::string_view bytes) {
    ColorSchemerXMLParser parser;
    std::vector<std::array<float, 3>> colors;
    if (parser.parse(bytes, true)) {
        parser.takeColors(colors);
    }
    ColorSchemerDocument result = parser.status();
    if (result.status == ColorSchemerDocument::Status::ok) {
        result.colors = std::move(colors);
    }
    return result;
}

std::array<ColorValue, 5> colorSchemerScheme(const ColorValue& base) {
    const auto hsba = base.getHueSaturationBrightnessAlpha();
    const double h = static_cast<float>(hsba.hue);
    const double s = hsba.saturation;
    const double b = hsba.brightness;
    const double a = hsba.alpha;
    const double hueStep = h > 0.5 ? -1.0 : 1.0;
    const double saturationStep = s > 0.5 ? -0.25 : 0.25;
    const auto hsb = [&](double hue, double saturation) {
        return ColorValue::colorWithCalibratedHue(hue, saturation, b, a);
    };
    return {ColorValue::colorWithCalibratedRed(1.0 - base.red(), 1.0 - base.green(),
                                               1.0 - base.blue(), a),
            hsb(h, s + saturationStep), hsb(h + 0.25 * hueStep, s), hsb(h + 0.35 * hueStep, s),
            hsb(h + 0.45 * hueStep, s - saturationStep)};
}

} // namespace exchange
} // namespace tw
