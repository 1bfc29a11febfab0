// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/SyntaxColorizer.h"

#include "colormodel/Utf.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tw {
namespace {

SyntaxComponent component(SyntaxComponentType type, std::string name,
                          std::optional<std::u16string> start = {},
                          std::optional<std::u16string> end = {}) {
    // Only type, name and the optional start and end markers are set; every other field keeps its
    // SyntaxComponent default.
    SyntaxComponent c;
    c.type = type;
    c.name = std::move(name);
    c.start = std::move(start);
    c.end = std::move(end);
    return c;
}

// Comments, then tags that ignore markers in comments, then strings, then keywords.
std::shared_ptr<const SyntaxDefinition> smallHtmlDefinition() {
    SyntaxDefinition d;
    // components is optional. emplace() creates the list, and the order of push_back calls is the
    // coloring order, later components overriding earlier ones.
    d.components.emplace();
    d.components->push_back(
        component(SyntaxComponentType::blockComment, "Comment", u"<!--", u"-->"));
    auto tag = component(SyntaxComponentType::tag, "Tag", u"<", u">");
    // Inside a Comment run no tag is started, so the '<' in "<!-- <span>" stays part of the
    // comment.
    tag.ignoredComponent = "Comment";
    d.components->push_back(tag);
    auto string = component(SyntaxComponentType::string, "String", u"\"", u"\"");
    // A backslash before a quote keeps the string open.
    string.escapeChar = u"\\";
    d.components->push_back(string);
    auto keywords = component(SyntaxComponentType::keywords, "Keyword");
    keywords.keywords = std::vector<std::u16string>{u"div", u"span"};
    // The charset sets what counts as a word character, so "divx" is one word and not the keyword
    // div.
    keywords.charset = std::make_shared<const Charset>(u"abcdefghijklmnopqrstuvwxyz");
    d.components->push_back(keywords);
    return std::make_shared<const SyntaxDefinition>(std::move(d));
}

// The text with each colored run drawn as [Mode:characters].
std::string markup(const SyntaxColorizer& colorizer) {
    // The walk relies on runs arriving sorted and without overlap. The plain text before each run
    // is copied, then the run is wrapped, and the text after the last run is appended.
    const std::u16string& text = colorizer.text();
    std::string out;
    std::size_t at = 0;
    for (const auto& run : colorizer.coloredRuns()) {
        out += utf8FromUtf16(std::u16string_view(text).substr(at, run.range.location - at));
        out +=
            "[" + run.mode + ":" +
            utf8FromUtf16(std::u16string_view(text).substr(run.range.location, run.range.length)) +
            "]";
        at = run.range.end();
    }
    return out + utf8FromUtf16(std::u16string_view(text).substr(at));
}

class Colorizer : public ::testing::Test {
protected:
    MemoryPreviewSettings settings;
    // Members are built in declaration order, so settings exists before the colorizer that reads
    // its colors and words.
    SyntaxColorizer colorizer{smallHtmlDefinition(), settings};
};

TEST_F(Colorizer, SetUpColorsTheWholeTextInComponentOrder) {
    // In the tag, the keyword and the quoted value override the tag color. In the comment, the
    // string and the keyword override the comment color, but no tag starts there.
    colorizer.setUp(u"<div class=\"a\">div divx</div>\n<!-- <span> \"q\" -->");
    // Later components win: the string and the keyword inside the tag, the string in the
    // comment. The tag inside the comment is not a tag.
    EXPECT_EQ(markup(colorizer),
              "[Tag:<][Keyword:div][Tag: class=][String:\"a\"][Tag:>][Keyword:div]"
              " divx[Tag:</][Keyword:div][Tag:>]\n[Comment:<!-- <][Keyword:span]"
              "[Comment:> ][String:\"q\"][Comment: -->]");
}

TEST_F(Colorizer, TypingInsideACommentRecolorsTheWholeComment) {
    colorizer.setUp(u"a\n<!-- one\ntwo\nthree -->\nb");
    // "a\n" fills offsets 0 to 1 and "<!-- one\n" offsets 2 to 10, so offset 12 falls right after
    // the 't' of "two".
    const auto recoloring = colorizer.textDidChange(12, 0, u"X"); // "tXwo"
    ASSERT_TRUE(recoloring);
    // From the line break before "two" back to the comment's start and on to its end.
    EXPECT_EQ(recoloring->range, (TextRange{2, 23}));
    EXPECT_EQ(markup(colorizer), "a\n[Comment:<!-- one\ntXwo\nthree -->]\nb");
}

TEST_F(Colorizer, TypingOnAPlainLineRecolorsThatLineOnly) {
    colorizer.setUp(u"<p>\nab\n<i>");
    // Offset 5 is between 'a' and 'b'. The recolored range {3, 4} covers the line break before the
    // line and the line "a\"b" up to its end.
    const auto recoloring = colorizer.textDidChange(5, 0, u"\"");
    ASSERT_TRUE(recoloring);
    EXPECT_EQ(recoloring->range, (TextRange{3, 4}));
    EXPECT_EQ(markup(colorizer), "[Tag:<p>]\na[String:\"b]\n[Tag:<i>]");
}

TEST_F(Colorizer, ASameLengthEditTakesInItsNeighbours) {
    // Replacing the character right after a comment: the widened range starts on the
    // comment's last character, so the whole comment is recolored with the line.
    colorizer.setUp(u"x\n<!--\na\n-->X");
    const auto recoloring = colorizer.textDidChange(12, 1, u"Y");
    ASSERT_TRUE(recoloring);
    EXPECT_EQ(recoloring->range, (TextRange{2, 11}));

    // A different-length edit at the same place does not reach back into the comment.
    const auto insertion = colorizer.textDidChange(13, 0, u"Z");
    ASSERT_TRUE(insertion);
    // Inserting Z at 13 recolors only from the line break at 8 to the end of "-->YZ": six
    // characters, short of the comment's start at 2.
    EXPECT_EQ(insertion->range, (TextRange{8, 6}));
}

TEST_F(Colorizer, ASameLengthEditStaysWithinTheText) {
    colorizer.setUp(u"ab");
    for (const std::size_t at : {0u, 1u}) {
        const auto recoloring = colorizer.textDidChange(at, 1, u"\"");
        ASSERT_TRUE(recoloring);
        // Widening around either character of "ab" is clipped to the text, giving {0, 2} both
        // times.
        EXPECT_EQ(recoloring->range, (TextRange{0, 2}));
    }
    EXPECT_EQ(markup(colorizer), "[String:\"\"]");
}

TEST_F(Colorizer, DeletingRecolorsWhatIsLeftOfTheLine) {
    colorizer.setUp(u"<p>\na \"b\" c\n<i>");
    // Offsets 4 to 8 of the second line hold a, space, quote, b, quote; removing the quote at 8
    // leaves the string open to the end of its line.
    const auto recoloring = colorizer.textDidChange(8, 1, u""); // the closing quote
    ASSERT_TRUE(recoloring);
    EXPECT_EQ(markup(colorizer), "[Tag:<p>]\na [String:\"b c]\n[Tag:<i>]");

    // Replacing the whole text with nothing leaves no runs.
    colorizer.textDidChange(0, colorizer.text().size(), u"");
    EXPECT_EQ(markup(colorizer), "");
}

TEST_F(Colorizer, NewCharactersTakeTheStyleOfTheirNeighbourUntilRecolored) {
    colorizer.setUp(u"<b>");
    // With automatic coloring off, textDidChange returns no recoloring. Text typed next to a run
    // joins it, so 'x' after and 'y' before both extend the Tag run.
    colorizer.setAutoSyntaxColoring(false);
    EXPECT_FALSE(colorizer.textDidChange(3, 0, u"x"));
    EXPECT_FALSE(colorizer.textDidChange(0, 0, u"y"));
    EXPECT_EQ(markup(colorizer), "[Tag:y<b>x]");
    colorizer.setAutoSyntaxColoring(true);
    // Once automatic coloring is back on, an explicit full-range recolor puts 'x' and 'y' back to
    // plain text.
    colorizer.recolorRange({0, colorizer.text().size()});
    EXPECT_EQ(markup(colorizer), "y[Tag:<b>]x");
}

TEST_F(Colorizer, TheBusyFlagKeepsTheRecoloringsOwnEditsOut) {
    colorizer.setUp(u"<a>\n<b>");
    int handled = 0;
    // The handler runs while the busy flag is set. The edit it reports for the characters it
    // restyles, and any recolor it asks for, are ignored and return nothing.
    colorizer.setRecoloringHandler([&](const Recoloring& recoloring) {
        ++handled;
        EXPECT_TRUE(colorizer.syntaxColoringBusy());
        // The editor applying the runs reports an edit of the same characters.
        EXPECT_FALSE(
            colorizer.textDidChange(recoloring.range.location, recoloring.range.length,
                                    std::u16string(colorizer.text().substr(
                                        recoloring.range.location, recoloring.range.length))));
        EXPECT_FALSE(colorizer.recolorRange({0, 3}));
    });
    // "<a>\n" takes offsets 0 to 3, so inserting at 5 turns "<b>" into "<ib>". The handler is
    // called exactly once for it.
    EXPECT_TRUE(colorizer.textDidChange(5, 0, u"i"));
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(colorizer.syntaxColoringBusy());
    EXPECT_EQ(markup(colorizer), "[Tag:<a>]\n[Tag:<ib>]");
}

TEST_F(Colorizer, AFailingHandlerClearsTheBusyFlag) {
    colorizer.setUp(u"<a>");
    colorizer.setRecoloringHandler([](const Recoloring&) { throw std::runtime_error("boom"); });
    // The exception reaches the caller, but the busy flag is still cleared, so the next recolor is
    // not shut out.
    EXPECT_THROW(colorizer.recolorRange({0, 3}), std::runtime_error);
    EXPECT_FALSE(colorizer.syntaxColoringBusy());
    // An empty handler is accepted, and recolorRange still returns the recoloring.
    colorizer.setRecoloringHandler({});
    EXPECT_TRUE(colorizer.recolorRange({0, 3}));
}

TEST_F(Colorizer, RecolorRangeIgnoresEmptyRangesAndClampsToTheText) {
    colorizer.setUp(u"<a>");
    // A zero-length range, or one starting past the end (7 in a 3-character text), gives nothing.
    // A range running past the end is cut to {1, 2}.
    EXPECT_FALSE(colorizer.recolorRange({1, 0}));
    EXPECT_FALSE(colorizer.recolorRange({7, 3}));
    const auto recoloring = colorizer.recolorRange({1, 100});
    ASSERT_TRUE(recoloring);
    EXPECT_EQ(recoloring->range, (TextRange{1, 2}));
}

TEST_F(Colorizer, RecoloringsCarryTheRunsWithTheirColors) {
    // The color for a mode is read from "SyntaxColoring:Color:" plus the mode name, as a red,
    // green, blue list; alpha comes out as 1.
    settings.setObjectForKey("SyntaxColoring:Color:Tag", SettingsList{1.0, 0.0, 0.0});
    const auto recoloring = colorizer.setUp(u"x<a>");
    ASSERT_TRUE(recoloring);
    // setUp reports the whole text as recolored, but runs lists only colored ranges: the plain 'x'
    // has no run.
    EXPECT_EQ(recoloring->range, (TextRange{0, 4}));
    ASSERT_EQ(recoloring->runs.size(), 1u);
    EXPECT_EQ(recoloring->runs[0].range, (TextRange{1, 3}));
    EXPECT_EQ(recoloring->runs[0].mode, "Tag");
    EXPECT_EQ(recoloring->runs[0].color, ColorValue::colorWithCalibratedRed(1, 0, 0, 1));
    // modeAt returns an empty name for plain text and for offsets past the end.
    EXPECT_EQ(colorizer.modeAt(1), "Tag");
    EXPECT_EQ(colorizer.modeAt(0), "");
    EXPECT_EQ(colorizer.modeAt(99), "");
}

TEST(ColorizerSettings, ColorsAndWordsComeFromSettingsBeforeTheDefinition) {
    SyntaxDefinition d;
    d.components.emplace();
    auto tag = component(SyntaxComponentType::tag, "Tag", u"<", u">");
    // The definition's own color for Tag, blue, is used because no setting names a Tag color here.
    tag.color = std::vector<ColorListElement>{0.0, 0.0, 1.0};
    d.components->push_back(tag);
    d.components->push_back(component(SyntaxComponentType::keywords, "Mine"));
    // Mine gets its words from SyntaxColoring:Keywords:Mine and UserIdentifiers from
    // SyntaxColoring:UserIdentifiers. The definition gives neither component any words.
    d.components->push_back(component(SyntaxComponentType::keywords, "UserIdentifiers"));
    d.components->push_back(component(SyntaxComponentType::oneLineComment, "Unknown", u"#"));
    // Set to type other, the '#' component colors nothing, so "#x" stays plain.
    d.components->back().type = SyntaxComponentType::other;

    MemoryPreviewSettings settings;
    settings.setObjectForKey("SyntaxColoring:Keywords:Mine", SettingsList{std::string("alpha")});
    settings.setObjectForKey("SyntaxColoring:UserIdentifiers", SettingsList{std::string("beta")});
    SyntaxColorizer colorizer(std::make_shared<const SyntaxDefinition>(d), settings);
    colorizer.setUp(u"<t> alpha beta #x");
    EXPECT_EQ(markup(colorizer), "[Tag:<t>] [Mine:alpha] [UserIdentifiers:beta] #x");
    EXPECT_EQ(colorizer.coloredRuns()[0].color, ColorValue::colorWithCalibratedRed(0, 0, 1, 1));

    // The first element is the string "0.5", and the expected gray shows it is read as the number
    // 0.5.
    settings.setObjectForKey("SyntaxColoring:Color:Tag",
                             SettingsList{std::string("0.5"), 0.5, 0.5});
    // Colors are read again on each recolor, so the new setting takes effect without rebuilding
    // the colorizer.
    colorizer.recolorRange({0, 3});
    EXPECT_EQ(colorizer.coloredRuns()[0].color,
              ColorValue::colorWithCalibratedRed(0.5, 0.5, 0.5, 1));
}

TEST(ColorizerFixedKeys, ColorsInTheFixedOrderWithDoubleQuotedStrings) {
    // The definition has no components list, so coloring follows fixedKeys in a fixed order, with
    // mode names under the SyntaxColoring prefix.
    SyntaxDefinition d;
    FixedKeySyntax& f = d.fixedKeys;
    f.identifiers = {u"int"};
    f.identifiersCharset = std::make_shared<const Charset>(u"abcdefghijklmnopqrstuvwxyz");
    f.stringEscapeChar = u"\\";
    f.tagStart = u"<";
    f.tagEnd = u">";
    f.preprocessorDirectives = {u"#include"};
    f.oneLineCommentStart = u"//";
    f.blockCommentStart = u"/*";
    f.blockCommentEnd = u"*/";
    f.blockComment2Start = u"(*";
    f.blockComment2End = u"*)";

    MemoryPreviewSettings settings;
    settings.setObjectForKey("SyntaxColoring:UserIdentifiers", SettingsList{std::string("mine")});
    settings.setObjectForKey("SyntaxColoring:Color:Strings", SettingsList{0.0, 1.0, 0.0});
    SyntaxColorizer colorizer(std::make_shared<const SyntaxDefinition>(d), settings);
    // Only double quotes make strings, so 'a' stays plain. Inside the one-line comment, "int" and
    // the quoted "c" stay part of the comment.
    colorizer.setUp(u"#include <x.h>\nint mine = 'a' \"s\\\"t\"; // int \"c\"\n/* int */ (* x *)");
    EXPECT_EQ(
        markup(colorizer),
        "[SyntaxColoring:Preprocessor:#include <x.h>]\n"
        "[SyntaxColoring:Identifier:int] [SyntaxColoring:Identifier2:mine] = 'a' "
        "[SyntaxColoring:DoubleQuotedString:\"s\\\"t\"]; "
        "[SyntaxColoring:OneLineComment:// int \"c\"]\n"
        "[SyntaxColoring:MultiLineComment:/* int */] [SyntaxColoring:MultiLineComment2:(* x *)]");
    const auto runs = colorizer.coloredRuns();
    // runs[3] is the double-quoted string, after the preprocessor line and the two identifiers.
    // Its color comes from SyntaxColoring:Color:Strings.
    EXPECT_EQ(runs[3].color, ColorValue::colorWithCalibratedRed(0, 1, 0, 1));
}

TEST(ColorizerIndentation, ReturnCopiesTheLeadingWhitespaceOfTheLineAbove) {
    MemoryPreviewSettings settings;
    SyntaxColorizer colorizer(smallHtmlDefinition(), settings);
    colorizer.setUp(u"<ul>\n\t\t<li>");
    const std::size_t end = colorizer.text().size();
    // The Return is allowed and recorded by textDidChange. didChangeText then gives the
    // indentation to insert, copied from the leading "\t\t" of "\t\t<li>".
    EXPECT_TRUE(colorizer.shouldChangeText({end, 0}, u"\n"));
    colorizer.textDidChange(end, 0, u"\n");
    EXPECT_EQ(colorizer.didChangeText(), u"\t\t");

    // Typing the indentation is not a Return and asks for nothing more.
    colorizer.shouldChangeText({end + 1, 0}, u"\t\t");
    colorizer.textDidChange(end + 1, 0, u"\t\t");
    EXPECT_EQ(colorizer.didChangeText(), u"");

    // With maintained indentation off, a Return asks for no indentation.
    colorizer.setMaintainIndentation(false);
    colorizer.shouldChangeText({4, 0}, u"\n");
    EXPECT_EQ(colorizer.didChangeText(), u"");
}

} // namespace
} // namespace tw
