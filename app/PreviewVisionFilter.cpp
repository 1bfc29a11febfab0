// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewVisionFilter.h"

#include <charconv>

namespace tw::app {

namespace {

// The shortest text that reads back as the same double.
void appendNumber(std::string& out, double value) {
    // 32 characters hold any double that to_chars writes in its shortest form, so the result
    // pointer marks the end of the written text.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

} // namespace

std::string visionFilterMarkup(const LinearRGBMatrix& matrix) {
    std::string values;
    // feColorMatrix takes four rows of five values. Each matrix row gets a zero alpha weight and a
    // zero offset, and the last row passes alpha unchanged. The identity matrix gives 1 0 0 0 0 0
    // 1 0 0 0 0 0 1 0 0 0 0 0 1 0.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            appendNumber(values, matrix[static_cast<std::size_t>(row * 3 + column)]);
            values += ' ';
        }
        values += "0 0 ";
    }
    values += "0 0 0 1 0";
    std::string markup =
        "\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\" aria-hidden=\"true\" "
        "style=\"position:absolute;width:0;height:0;overflow:hidden\">"
        "<filter id=\"tintwell-color-vision\" color-interpolation-filters=\"linearRGB\" x=\"0\" "
        "y=\"0\" width=\"100%\" height=\"100%\"><feColorMatrix type=\"matrix\" values=\"";
    markup += values;
    markup += "\"/></filter></svg>\n<style>html{filter:url(#tintwell-color-vision) "
              "!important;}</style>\n";
    return markup;
}

std::string pageSeenThrough(std::string_view html, const LinearRGBMatrix& matrix) {
    std::string page(html);
    page += visionFilterMarkup(matrix);
    return page;
}

} // namespace tw::app
