// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw {
inline namespace exchange {

// The colors of a ColorSchemer Studio XML document: every "color" element with the numbers of
// its "component" elements, in document order.
struct ColorSchemerDocument {
    enum class Status {
        ok,               // at least one color, each with three or more components
        noColors,         // well-formed, but no "color" element
        tooFewComponents, // a color with fewer than three components
        parseError,       // not XML, not well-formed, or refused (entity expansion, size)
    };
    Status status = Status::noColors;
    std::vector<std::array<float, 3>> colors; // red, green, blue, 0..1 as written
    std::size_t failingColor = 0;             // with tooFewComponents: its 0-based position
    std::string errorDescription;             // with parseError: what the parser said, and where
};

// Largest amount of character data the reader accepts in a document; a document that expands
// to more (for example through nested entities) is refused.
inline constexpr std::size_t kLargestXMLText = 16 * 1024 * 1024;

ColorSchemerDocument readColorSchemerXML(std::string_view documentBytes);

// The same document read piece by piece, its colors taken as they are complete, so that they
// can be used while the rest is read. readColorSchemerXML reads with it.
class ColorSchemerXMLParser {
public:
    ColorSchemerXMLParser();
    ~ColorSchemerXMLParser();
    ColorSchemerXMLParser(const ColorSchemerXMLParser&) = delete;
    ColorSchemerXMLParser& operator=(const ColorSchemerXMLParser&) = delete;

    // Reads the next piece of the document; last is the document's end. False once the
    // document is found faulty: status() says how. The piece is not kept: while a long token
    // (a comment, an attribute) is unfinished, pieces are copied and read together, so that
    // reading stays linear in the document's size. What is held besides is the colors not
    // yet taken, never one after a color with too few components.
    bool parse(std::string_view piece, bool last);
    // Moves the colors that are complete, and good, to the end of out: a color is complete
    // when the next one starts or the document ends. After a color with too few components
    // none is given, though the document is read on, as a parse error counts first.
    void takeColors(std::vector<std::array<float, 3>>& out);
    // ok or what is wrong with the document; meaningful once its last piece is read, or after
    // a refusal. Colors are left out.
    ColorSchemerDocument status() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The import's fixed scheme for a base color: the inverse, then saturation and hue steps.
std::array<ColorValue, 5> colorSchemerScheme(const ColorValue& base);

} // namespace exchange
} // namespace tw
