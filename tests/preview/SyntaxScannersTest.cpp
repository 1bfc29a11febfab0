// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/SyntaxScanners.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw {
namespace {

// Runs one scanner over text and draws the result: '.' for a plain character, '#' for one the
// scanner colored. Characters marked 'c' in preset start out in the "Comment" mode, as if an
// earlier component had colored them.
std::string scan(std::u16string_view text, const std::function<void(StyledCopy&, StyleId)>& run,
                 std::string_view preset = {}) {
    StyleTable table;
    const StyleId comment = table.intern("Comment", std::nullopt);
    const StyleId found = table.intern("Found", std::nullopt);
    std::vector<StyleId> styles(text.size(), kPlainStyle);
    for (std::size_t i = 0; i < preset.size() && i < styles.size(); ++i) {
        if (preset[i] == 'c') {
            styles[i] = comment;
        }
    }
    StyledCopy copy{text, styles, table};
    run(copy, found);
    std::string drawn;
    for (const StyleId s : styles) {
        drawn += s == found ? '#' : s == comment ? 'c' : '.';
    }
    return drawn;
}

struct ScanCase {
    std::u16string text;
    std::string expected;
};

TEST(StringScanner, FindsStringsHonouringTheEscapeCharacter) {
    const ScanCase cases[] = {
        {u"a \"bc\" d", "..####.."},
        {u"\"\"x\"y\"", "##.###"},
        {u"x \"a\\\"b\" y", "..######.."},
        {u"x \"a\\\"b\\\" y", "..#########"}, // every end escaped: runs to the end
        {u"x \"abc", "..####"},               // unclosed
        {u"x \"ab\\", "..####"},              // escape character last
        {u"\"a\" \"b", "###.##"},
        {u"no quotes", "........."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scan(c.text, [](StyledCopy& copy,
                                  StyleId s) { colorStrings(copy, u"\"", u"\"", u"\\", s); }),
                  c.expected);
    }
}

TEST(StringScanner, WithoutAnEscapeTheBackslashIsPlainText) {
    // The quote after the backslash closes the first string; the last one opens another.
    EXPECT_EQ(scan(u"\"a\\\"b\"",
                   [](StyledCopy& copy, StyleId s) { colorStrings(copy, u"\"", u"\"", u"", s); }),
              "####.#");
}

TEST(StringScanner, UsesOnlyTheFirstUnitOfTheEscapeText) {
    EXPECT_EQ(scan(u"'a!'b'",
                   [](StyledCopy& copy, StyleId s) { colorStrings(copy, u"'", u"'", u"!?", s); }),
              "######");
}

TEST(CommentScanner, ColorsFromStartToEndOrToTheEndOfText) {
    const ScanCase cases[] = {
        {u"a<!--b-->c", ".########."},
        {u"<!---->x<!--y-->", "#######.########"},
        {u"a <!-- open\nstill", "..###############"},
        {u"<!- not", "......."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scan(c.text, [](StyledCopy& copy,
                                  StyleId s) { colorComments(copy, u"<!--", u"-->", s); }),
                  c.expected);
    }
}

TEST(OneLineCommentScanner, StopsBeforeTheLineBreak) {
    const ScanCase cases[] = {
        {u"a // b\nc", "..####.."},
        {u"// a\r// b", "####.####"},
        {u"x //", "..##"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            scan(c.text, [](StyledCopy& copy, StyleId s) { colorOneLineComment(copy, u"//", s); }),
            c.expected);
    }
}

TEST(IdentifierScanner, ColorsOnlyWholeWords) {
    const Charset letters(u"abcdefghijklmnopqrstuvwxyz");
    const ScanCase cases[] = {
        {u"div", "###"},
        {u"<div>", ".###."},
        {u"divx", "...."}, // one word character after it, at the end of the text
        {u"xdiv", "...."}, // one before it
        {u"xdivx div", "......###"},
        {u"divdiv", "......"}, // touching occurrences are one longer word
        {u"div-div", "###.###"},
        {u"  ", ".."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scan(c.text, [&](StyledCopy& copy,
                                   StyleId s) { colorIdentifier(copy, u"div", &letters, s); }),
                  c.expected)
            << std::string(c.text.begin(), c.text.end());
    }
}

TEST(IdentifierScanner, WithoutACharsetColorsEveryOccurrence) {
    EXPECT_EQ(scan(u"xdivx",
                   [](StyledCopy& copy, StyleId s) { colorIdentifier(copy, u"div", nullptr, s); }),
              ".###.");
}

TEST(TagScanner, ColorsTagsAndSkipsMarkersOfTheIgnoredMode) {
    const struct {
        std::u16string text;
        std::string preset;
        std::string expected;
    } cases[] = {
        {u"a<b>c<d e>", "", ".###.#####"},
        {u"x <open", "", "..#####"},
        // A '<' inside the ignored comment starts no tag.
        {u"c<x>c <y>", "ccccc", "ccccc.###"},
        // A '>' inside the ignored comment does not end the tag.
        {u"<a c>c b>z", "...ccc", "#########."},
        // A tag that only ever meets ignored ends runs to the end of the text.
        {u"<a >", "...c", "####"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scan(
                      c.text,
                      [](StyledCopy& copy, StyleId s) {
                          colorTag(copy, u"<", u">", copy.table.modeNamed("Comment"), s);
                      },
                      c.preset),
                  c.expected)
            << std::string(c.text.begin(), c.text.end());
    }
}

TEST(Scanners, EmptyMarkersFindNothing) {
    const auto drawn = scan(u"abc", [](StyledCopy& copy, StyleId s) {
        colorStrings(copy, u"", u"\"", u"", s);
        colorComments(copy, u"a", u"", s);
        colorOneLineComment(copy, u"", s);
        colorIdentifier(copy, u"", nullptr, s);
        colorTag(copy, u"a", u"", kUnusedMode, s);
    });
    EXPECT_EQ(drawn, "...");
}

} // namespace
} // namespace tw
