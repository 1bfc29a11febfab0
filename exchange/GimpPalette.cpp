// SPDX-License-Identifier: GPL-3.0-or-later
#include "GimpPalette.h"

#include "PaletteText.h"
#include "SRGBBytes.h"

#include <charconv>

namespace tw {
inline namespace exchange {

namespace {

// The first line of a palette must equal this once trimmed, while detection only asks that the
// bytes start with it.
constexpr std::string_view kMagic = "GIMP Palette";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Strips at most one leading UTF-8 byte-order mark, so that detection and reading see the same
// start.
std::string_view withoutByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    return bytes;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Reads one 0…255 value at the front of the rest of the row, skipping blanks before it.
bool takeComponent(std::string_view& rest, int& value) {
    // Skips the blanks before the number. From_chars accepts a leading minus sign, so "-5" is read
    // as -5 and then refused by the caller's range check. A value too large for int is a parse
    // error and returns false. For example, "  10 20 30 Red" yields 10 and leaves " 20 30 Red".
    while (!rest.empty() && isBlank(rest.front())) {
        rest.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end == rest.data()) {
        return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    // The number must be followed by a blank or by the end of the row, so "255,0" or "12abc" fails
    // instead of being read as a prefix.
    return rest.empty() || isBlank(rest.front());
}

// Marked noreturn, so a failed component never reaches the range check or the push. The message
// starts with the 1-based line number.
[[noreturn]] void failAt(std::size_t line, const std::string& problem) {
    throw PaletteFileError("line " + std::to_string(line) + ": " + problem);
}

} // namespace

bool looksLikeGimpPalette(std::string_view bytes) {
    return withoutByteOrderMark(bytes).starts_with(kMagic);
}

ImportedPalette readGimpPalette(std::string_view bytes, const std::string& fallbackName) {
    // The bytes are decoded to UTF-8 before being split, so names from Latin-1 files end up as
    // valid UTF-8.
    const std::string text = paletteText::utf8FromUtf8OrLatin1(withoutByteOrderMark(bytes));
    std::string_view rest(text);
    ImportedPalette palette{fallbackName, {}};
    std::size_t lineNumber = 0;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a newline is taken whole and empties rest. A trailing newline adds
        // no empty extra line, because rest is already empty when the loop checks it.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        ++lineNumber;
        // Handles CRLF line ends, so that "\r" does not stick to a name or to the third number.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Surrounding spaces are allowed on the first line, but any other text there, including a
        // longer line, is refused.
        if (lineNumber == 1) {
            if (paletteText::trimmed(line) != kMagic) {
                throw PaletteFileError(
                    "not a GIMP palette: the first line is not \"GIMP Palette\"");
            }
            continue;
        }
        const std::string_view content = paletteText::trimmed(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        // An empty "Name:" keeps the fallback name, and a later "Name:" line replaces an earlier
        // one.
        if (content.starts_with("Name:")) {
            const auto name = paletteText::trimmed(content.substr(5));
            if (!name.empty()) {
                palette.name = std::string(name);
            }
            continue;
        }
        if (content.starts_with("Columns:")) {
            continue; // a display hint of GIMP's palette editor
        }
        std::string_view row = content;
        int rgb[3];
        for (int& component : rgb) {
            if (!takeComponent(row, component)) {
                failAt(lineNumber,
                       "expected three numbers (red, green, blue) and a name, found \"" +
                           std::string(content.substr(0, 60)) + "\"");
            }
            if (component < 0 || component > 255) {
                failAt(lineNumber,
                       "the value " + std::to_string(component) + " is not between 0 and 255");
            }
        }
        palette.colors.push_back(
            {std::string(paletteText::trimmed(row)), colorOfSRGBBytes(rgb[0], rgb[1], rgb[2])});
    }
    // The counter stays 0 only for an empty text. A file holding just the magic line yields a
    // palette with no colors.
    if (lineNumber == 0) {
        throw PaletteFileError("the file is empty");
    }
    return palette;
}

std::string writeGimpPalette(const ImportedPalette& palette) {
    // The header lines are the magic line, the name flattened onto one line, a "Columns: 0" line
    // and an empty "#" comment line.
    std::string text =
        "GIMP Palette\nName: " + paletteText::onOneLine(palette.name) + "\nColumns: 0\n#\n";
    // Reserves about 32 bytes per color row as an estimate; the names can make rows longer.
    text.reserve(text.size() + palette.colors.size() * 32);
    char row[32];
    for (const auto& color : palette.colors) {
        const auto bytes = srgbBytesOf(color.color);
        // Each value is right-aligned to width 3 and a tab goes before the name, so (255, 0, 12)
        // gives "255   0  12" followed by a tab.
        std::snprintf(row, sizeof row, "%3d %3d %3d\t", bytes[0], bytes[1], bytes[2]);
        text += row;
        text += paletteText::onOneLine(color.name);
        text += '\n';
    }
    return text;
}

} // namespace exchange
} // namespace tw
