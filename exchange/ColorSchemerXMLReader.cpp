// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorSchemerXMLReader.h"

#include "colormodel/ColorList.h"

#include <cstring>
#include <expat.h>
#include <limits>
#include <memory>

namespace tw {
inline namespace exchange {

namespace {

struct ParserState {
    XML_Parser parser = nullptr;
    std::vector<std::vector<std::string>> colors;
    bool inColor = false;
    // Character data of the current run: consecutive pieces are joined, since the parser may
    // report one text in several pieces.
    std::string text;
    bool textEnded = false;
    std::size_t totalText = 0;
    bool refused = false;
    std::string refusal;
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

void refuse(ParserState& state, std::string reason) {
    if (!state.refused) {
        state.refused = true;
        state.refusal = std::move(reason);
        XML_StopParser(state.parser, XML_FALSE);
    }
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char**) {
    auto& state = *static_cast<ParserState*>(data);
    // An element starts a new text: an empty component reads as empty, never as the text
    // that came before it.
    state.text.clear();
    state.textEnded = false;
    if (std::strcmp(name, "color") == 0) {
        state.colors.emplace_back();
        state.inColor = true;
    }
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
    auto& state = *static_cast<ParserState*>(data);
    if (std::strcmp(name, "component") == 0 && !state.colors.empty()) {
        state.colors.back().emplace_back(trimmed(state.text));
    }
    state.textEnded = true;
}

void XMLCALL onText(void* data, const XML_Char* s, int length) {
    auto& state = *static_cast<ParserState*>(data);
    state.totalText += static_cast<std::size_t>(length);
    if (state.totalText > kLargestXMLText) {
        refuse(state, "the document holds more text than " +
                          std::to_string(kLargestXMLText / (1024 * 1024)) + " MB");
        return;
    }
    if (state.textEnded) {
        state.text.clear();
        state.textEnded = false;
    }
    state.text.append(s, static_cast<std::size_t>(length));
}

// Only internal entities are ever expanded: the parser is given no way to load anything.
int XMLCALL onExternalEntity(XML_Parser parser, const XML_Char*, const XML_Char*, const XML_Char*,
                             const XML_Char*) {
    (void)parser;
    return XML_STATUS_ERROR;
}

} // namespace

ColorSchemerDocument readColorSchemerXML(std::string_view bytes) {
    ColorSchemerDocument result;
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(nullptr), &XML_ParserFree);
    if (!parser) {
        result.status = ColorSchemerDocument::Status::parseError;
        result.errorDescription = "out of memory";
        return result;
    }
    ParserState state;
    state.parser = parser.get();
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetExternalEntityRefHandler(parser.get(), onExternalEntity);

    const bool tooLarge = bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max());
    const XML_Status status =
        tooLarge ? XML_STATUS_ERROR
                 : XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    if (tooLarge || state.refused || status != XML_STATUS_OK) {
        result.status = ColorSchemerDocument::Status::parseError;
        if (tooLarge) {
            result.errorDescription = "the file is too large";
        } else if (state.refused) {
            result.errorDescription = state.refusal;
        } else {
            result.errorDescription =
                std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser.get())) + ", column " +
                std::to_string(XML_GetCurrentColumnNumber(parser.get()));
        }
        return result;
    }
    if (state.colors.empty()) {
        result.status = ColorSchemerDocument::Status::noColors;
        return result;
    }
    for (std::size_t i = 0; i < state.colors.size(); ++i) {
        const auto& components = state.colors[i];
        if (components.size() < 3) {
            result.status = ColorSchemerDocument::Status::tooFewComponents;
            result.failingColor = i;
            result.colors.clear();
            return result;
        }
        result.colors.push_back({floatValueOfText(components[0]), floatValueOfText(components[1]),
                                 floatValueOfText(components[2])});
    }
    result.status = ColorSchemerDocument::Status::ok;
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
