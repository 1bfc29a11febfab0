// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/AutoIndentation.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(AutoIndentation, CopiesTheLeadingSpacesAndTabsOfTheLineAbove) {
    // Each text already holds the Return at returnLocation.
    const struct {
        std::u16string text;
        std::size_t returnLocation;
        std::u16string expected;
    } cases[] = {
        {u"\t\tabc\n", 5, u"\t\t"},
        {u"abc\n", 3, u""},
        {u"x\n  \t<b>\n", 8, u"  \t"},
        {u"x\n  \t<b>\ny", 8, u"  \t"},
        {u"  a b  \n", 7, u"  "}, // whitespace inside and after the text is not copied
        {u"\t\t\n", 2, u"\t\t"},  // a line of whitespace only
        {u"\t\tab\n\n", 5, u""},  // Return on an empty line
        {u"\n\t\tabc", 0, u""},   // Return at the very start
        {u"\t\n\tab", 1, u"\t"},  // Return inside the indentation copies what precedes it
        {u"ab", 9, u""},          // a location past the text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(indentationAfterReturn(c.text, c.returnLocation), c.expected) << c.returnLocation;
    }
}

TEST(AutoIndentation, OnlyALoneLineBreakIsAReturn) {
    EXPECT_TRUE(isReturn(u"\n"));
    EXPECT_TRUE(isReturn(u"\r"));
    EXPECT_FALSE(isReturn(u"\r\n"));
    EXPECT_FALSE(isReturn(u"\n\t"));
    EXPECT_FALSE(isReturn(u""));
}

} // namespace
} // namespace tw
