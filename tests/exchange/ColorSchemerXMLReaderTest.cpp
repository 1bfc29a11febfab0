// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ColorSchemerXMLReader.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tw {
namespace {

using Status = ColorSchemerDocument::Status;

// Builds one element with an attribute and one component child for each text. The texts go in
// unescaped.
std::string colorXML(std::initializer_list<const char*> components, const char* element = "color") {
    std::string xml = std::string("<") + element + " name=\"ignored\">";
    for (const char* c : components) {
        xml += std::string("<component>") + c + "</component>";
    }
    return xml + "</" + element + ">";
}

// Wraps the body in an XML declaration and a palette root.
std::string document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<palette>\n" + body + "\n</palette>\n";
}

// Components are trimmed of whitespace and read as leading numbers. Text that is not a number
// gives 0, only the first three count, and values outside 0 to 1 are kept as read.
TEST(ColorSchemerXML, ReadsColorsInDocumentOrder) {
    const auto doc = readColorSchemerXML(document(colorXML({"1", "0", "0"}) + "\n  " +
                                                  colorXML({" 0.25 ", "\n0.5\n", "1e-1", "0.9"}) +
                                                  colorXML({"abc", "-0.5", "2"})));
    ASSERT_EQ(doc.status, Status::ok);
    ASSERT_EQ(doc.colors.size(), 3u);
    EXPECT_EQ(doc.colors[0], (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(doc.colors[1], (std::array<float, 3>{0.25f, 0.5f, 0.1f})); // fourth ignored
    EXPECT_EQ(doc.colors[2], (std::array<float, 3>{0.0f, -0.5f, 2.0f})); // clamped when made
}

// A character reference is joined with the text around it before the number is read, and an empty
// component reads as 0.
TEST(ColorSchemerXML, TextJoinedAcrossReferencesAndEmptyComponents) {
    const auto doc = readColorSchemerXML(
        document("<color><component>0&#46;5</component><component>0.7</component>"
                 "<component/></color>"));
    ASSERT_EQ(doc.status, Status::ok);
    EXPECT_EQ(doc.colors[0], (std::array<float, 3>{0.5f, 0.7f, 0.0f}));
}

// Without color elements (names are case-sensitive) the status is noColors. A color with fewer
// than three components gives tooFewComponents. Malformed or empty input gives parseError. Colors
// is empty whenever the status is not ok.
TEST(ColorSchemerXML, Outcomes) {
    struct Case {
        std::string xml;
        Status status;
    };
    const Case cases[] = {
        {document(""), Status::noColors},
        {document(colorXML({"1", "0", "0"}, "Color")), Status::noColors}, // case-sensitive
        {document(colorXML({"1", "0", "0"}) + colorXML({"1", "0"})), Status::tooFewComponents},
        {"not xml at all", Status::parseError},
        {"<palette><color></palette>", Status::parseError},
        {"", Status::parseError},
    };
    for (const auto& c : cases) {
        const auto doc = readColorSchemerXML(c.xml);
        EXPECT_EQ(doc.status, c.status) << c.xml;
        if (c.status != Status::ok) {
            EXPECT_TRUE(doc.colors.empty());
        }
    }
    const auto few = readColorSchemerXML(document(colorXML({"1", "0", "0"}) + colorXML({"1"})));
    // failingColor is zero-based, so the second color gives 1.
    EXPECT_EQ(few.failingColor, 1u);
    const auto broken = readColorSchemerXML("<palette><color></palette>");
    // The parse error's description names the line where reading failed.
    EXPECT_NE(broken.errorDescription.find("line 1"), std::string::npos) << broken.errorDescription;
}

// Read in pieces of any size, a document gives the colors and the outcome it gives whole: a
// number may be split between pieces, and a color takes components until the next one starts.
TEST(ColorSchemerXML, PiecesOfAnySizeReadAsTheWhole) {
    // In the first document, components after a one-component color's end still join it until the
    // next color starts, giving {1, 0.5, 0.25}. The second fails at color 1, and the third is left
    // unclosed after a good color.
    const std::string documents[] = {
        document(colorXML({"0.125", "1", "0.5"}) + colorXML({" 0.25 ", "0&#46;75", "1e-1", "9"}) +
                 "<color><component>1</component></color><component>0.5</component>"
                 "<component>0.25</component>" +
                 colorXML({"0", "0", "0"})),
        document(colorXML({"1", "0", "0"}) + colorXML({"1"}) + colorXML({"0", "1", "0"})),
        document(colorXML({"1", "0", "0"})) + "<unclosed>",
    };
    for (const auto& xml : documents) {
        const auto whole = readColorSchemerXML(xml);
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
            ColorSchemerXMLParser parser;
            std::vector<std::array<float, 3>> colors;
            for (std::size_t at = 0; at < xml.size(); at += pieceSize) {
                // The piece that reaches the end is the last one. substr shortens it when fewer
                // bytes remain.
                const bool last = at + pieceSize >= xml.size();
                // parse returns false once reading has failed, which ends the loop. After each
                // good piece, takeColors gathers the colors read so far.
                if (!parser.parse(std::string_view(xml).substr(at, pieceSize), last)) {
                    break;
                }
                parser.takeColors(colors);
            }
            const auto status = parser.status();
            EXPECT_EQ(status.status, whole.status) << pieceSize << ": " << xml;
            EXPECT_EQ(status.failingColor, whole.failingColor) << pieceSize;
            // Colors are compared only when reading whole succeeds, since a failure leaves them
            // empty.
            if (whole.status == Status::ok) {
                EXPECT_EQ(colors, whole.colors) << pieceSize;
            }
        }
    }
    EXPECT_EQ(readColorSchemerXML(documents[0]).colors[2], (std::array<float, 3>{1, 0.5f, 0.25f}));
}

// Long tokens (a comment, an attribute value, a processing instruction) that span many pieces
// read as they read whole.
TEST(ColorSchemerXML, LongTokensAcrossPiecesReadAsTheWhole) {
    // 3 MiB of filler spans 48 pieces of 64 KiB, so each long token crosses many piece boundaries.
    const std::string filler(3 << 20, 'x');
    const std::string color = colorXML({"0.5", "0.25", "1"});
    const std::string documents[] = {
        "<palette><!--" + filler + "-->" + color + "</palette>",
        "<palette note=\"" + filler + "\">" + color + color + "</palette>",
        "<palette>" + color + "<?note " + filler + "?>" + color + "</palette>",
        "<palette>" + color + "<!--" + filler + "--></palette>",
        "<palette>" + color + "<!--" + filler + "</palette>",
    };
    for (const auto& xml : documents) {
        const auto whole = readColorSchemerXML(xml);
        ColorSchemerXMLParser parser;
        std::vector<std::array<float, 3>> colors;
        constexpr std::size_t kPiece = 64 << 10;
        for (std::size_t at = 0; at < xml.size(); at += kPiece) {
            if (!parser.parse(std::string_view(xml).substr(at, kPiece),
                              at + kPiece >= xml.size())) {
                break;
            }
            parser.takeColors(colors);
        }
        EXPECT_EQ(parser.status().status, whole.status) << xml.substr(0, 24);
        EXPECT_EQ(colors, whole.colors) << xml.substr(0, 24);
    }
    // An attribute on the root does not hide its two colors, and a comment never closed ends in
    // parseError.
    EXPECT_EQ(readColorSchemerXML(documents[1]).colors.size(), 2u);
    EXPECT_EQ(readColorSchemerXML(documents[4]).status, Status::parseError);
}

// Growth of the peak resident memory while f runs, in a child process of its own; -1 when the
// child failed.
long peakGrowthKilobytesOf(const std::function<bool()>& f) {
    // Runs f in a forked child, so only f's memory counts. ru_maxrss is in kilobytes on Linux.
    const pid_t child = ::fork();
    if (child == 0) {
        struct rusage before {};
        ::getrusage(RUSAGE_SELF, &before);
        const bool ok = f();
        struct rusage after {};
        ::getrusage(RUSAGE_SELF, &after);
        const long growth = after.ru_maxrss - before.ru_maxrss;
        ::_exit(ok ? static_cast<int>(std::min(growth / 1024, 250L)) : 255);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    // A child that did not exit normally also reads as -1. Other results come back as MiB times
    // 1024, rounded down to whole MiB.
    return code == 255 ? -1 : code * 1024L;
}

// A 64 MB document of empty colors fails at its first color; nothing is held of the millions
// after it while the rest is read.
TEST(ColorSchemerXML, ColorsAfterAFailingOneAreNotHeld) {
    // One piece holds 8192 empty colors (64 KiB), and 1024 pieces make 64 MiB. The first empty
    // color fails with failingColor 0, no colors are handed out, and peak growth must stay under
    // 32 MiB.
    const long growth = peakGrowthKilobytesOf([] {
        std::string piece;
        while (piece.size() < (64 << 10)) {
            piece += "<color/>";
        }
        ColorSchemerXMLParser parser;
        std::vector<std::array<float, 3>> colors;
        bool good = parser.parse("<palette>", false);
        for (int i = 0; good && i < 1024; ++i) { // 64 MB
            good = parser.parse(piece, false);
            parser.takeColors(colors);
        }
        good = good && parser.parse("</palette>", true);
        const auto status = parser.status();
        return good && colors.empty() && status.status == Status::tooFewComponents &&
               status.failingColor == 0;
    });
    ASSERT_GE(growth, 0) << "the document was not read as expected";
    EXPECT_LT(growth, 32 * 1024) << "kilobytes";
}

// Each entity refers to the one before it ten times, so a9 would expand to 10^9 copies of a0's
// text. The parser must refuse this with a parseError and a description.
TEST(ColorSchemerXML, EntityExpansionIsRefused) {
    std::string dtd = "<!DOCTYPE p [<!ENTITY a0 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">";
    for (int i = 1; i <= 9; ++i) {
        dtd += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) {
            dtd += "&a" + std::to_string(i - 1) + ";";
        }
        dtd += "\">";
    }
    dtd += "]>";
    const auto doc = readColorSchemerXML(dtd + "<p><color><component>&a9;</component></color></p>");
    EXPECT_EQ(doc.status, Status::parseError);
    EXPECT_FALSE(doc.errorDescription.empty());

    // Markup that an entity repeats (each three-byte reference a whole color, 28 times its
    // size): colors beyond what the file itself could hold are refused.
    std::string colors = "<!DOCTYPE p [<!ENTITY c \"" + colorXML({"1", "0.5", "0"}) + "\">]><p>";
    // 20000 references of three bytes each would give 20000 colors.
    for (int i = 0; i < 20000; ++i) {
        colors += "&c;";
    }
    const auto amplified = readColorSchemerXML(colors + "</p>");
    EXPECT_EQ(amplified.status, Status::parseError) << amplified.colors.size();
}

// A component that names an external entity must not take the referenced file's text. Success is
// accepted only if that component reads as 0.
TEST(ColorSchemerXML, ExternalEntitiesAreNeverLoaded) {
    const std::string xml = "<!DOCTYPE p [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>"
                            "<p><color><component>&secret;</component><component>0</component>"
                            "<component>0</component></color></p>";
    const auto doc = readColorSchemerXML(xml);
    // Either refused or read without the file's content; never the file's text.
    if (doc.status == Status::ok) {
        EXPECT_EQ(doc.colors[0][0], 0.0f);
    } else {
        EXPECT_EQ(doc.status, Status::parseError);
    }
}

// For pure red, slot 0 is cyan, slot 1 has saturation 0.75, and the hues of slots 2 to 4 step by
// 0.1 from 0.25, with slot 4 fully saturated. For a mid grey, slot 1 has saturation 0.25 and slot
// 4 has none, and every color is opaque.
TEST(ColorSchemerScheme, RedAndGrey) {
    const auto red = ColorValue::colorWithCalibratedRed(1, 0, 0, 1);
    const auto s = colorSchemerScheme(red);
    EXPECT_EQ(s[0], ColorValue::colorWithCalibratedRed(0, 1, 1, 1));
    EXPECT_NEAR(s[1].saturation(), 0.75, 1e-12);
    EXPECT_NEAR(s[2].hue(), 0.25, 1e-6);
    EXPECT_NEAR(s[3].hue(), 0.35, 1e-6);
    EXPECT_NEAR(s[4].hue(), 0.45, 1e-6);
    EXPECT_EQ(s[4].saturation(), 1.0);

    const auto grey = colorSchemerScheme(ColorValue::colorWithCalibratedRed(0.5, 0.5, 0.5, 1));
    EXPECT_NEAR(grey[1].saturation(), 0.25, 1e-12);
    EXPECT_EQ(grey[4].saturation(), 0.0);
    for (const auto& c : grey) {
        EXPECT_EQ(c.alpha(), 1.0);
    }
}

} // namespace
} // namespace tw
