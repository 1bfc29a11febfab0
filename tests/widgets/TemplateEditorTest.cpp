// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/preview/TemplateEditor.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace tw::qt {
namespace {

// The editor is shown, exposed and focused before each test so that simulated keys reach it.
class TemplateEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        editor.resize(400, 300);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        editor.setFocus();
    }

    // The position is changed on a copy of the cursor, which only takes effect once set back on
    // the editor.
    void placeCursor(int position) {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(position);
        editor.setTextCursor(cursor);
    }

    // settings is declared before editor, so it is built first and exists when the editor is
    // constructed with it.
    MemoryPreviewSettings settings;
    TemplateEditor editor{settings};
};

// Typing "<p>hi" at 6 puts "<p>" at 6..8, colored as a tag like "<body>" at 0, while "hi" at 9 is
// plain. The five keystrokes undo as one step. Afterwards, position 7 is the plain "t" of "text"
// and 12 is the "<" of "</body>".
TEST_F(TemplateEditorTest, TypedTagIsColoredAndOneUndoRemovesTheTyping) {
    const QString original = QStringLiteral("<body>\ntext </body>");
    editor.setTemplateText(original);
    placeCursor(6);
    QTest::keyClicks(&editor, QStringLiteral("<p>hi"));

    EXPECT_EQ(editor.toPlainText(), QStringLiteral("<body><p>hi\ntext </body>"));
    EXPECT_EQ(editor.textCursor().position(), 11);
    EXPECT_EQ(editor.modeAt(6), QStringLiteral("Tags"));
    EXPECT_EQ(editor.modeAt(8), QStringLiteral("Tags"));
    const QColor tagColor = editor.colorAt(6);
    EXPECT_TRUE(tagColor.isValid());
    EXPECT_EQ(editor.colorAt(0), tagColor);
    EXPECT_EQ(editor.modeAt(9), QString());
    EXPECT_FALSE(editor.colorAt(9).isValid());

    editor.undo();
    EXPECT_EQ(editor.toPlainText(), original);
    EXPECT_FALSE(editor.document()->isUndoAvailable());
    EXPECT_EQ(editor.colorAt(5), tagColor);
    EXPECT_FALSE(editor.colorAt(7).isValid()) << "plain text after the undo";
    EXPECT_EQ(editor.colorAt(12), tagColor) << "the closing tag keeps its color";

    editor.redo();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("<body><p>hi\ntext </body>"));
    EXPECT_EQ(editor.colorAt(7), tagColor);
}

TEST_F(TemplateEditorTest, ColoringDoesNotMarkTheDocumentModifiedOrMoveTheCursor) {
    editor.setTemplateText(QStringLiteral("<a href=\"x\">link</a>"));
    editor.document()->setModified(false);
    placeCursor(3);
    // Recolors the whole text: range 0 to the text's size.
    editor.colorizer().recolorRange({0, editor.colorizer().text().size()});
    EXPECT_FALSE(editor.document()->isModified());
    EXPECT_EQ(editor.textCursor().position(), 3);
    // Position 8 is the opening quote of the href value.
    EXPECT_EQ(editor.modeAt(8), QStringLiteral("Strings"));
}

// Before the edit, position 8 is inside the comment. The added space at 2 breaks "<!--". The text
// becomes "<! -- a\n<b>\n-->", where 9 is the "b" and 13 is the second "-" of the last line.
TEST_F(TemplateEditorTest, BreakingACommentRecolorsAllOfItsLines) {
    editor.setTemplateText(QStringLiteral("<!-- a\n<b>\n-->"));
    const QColor commentColor = editor.colorAt(8);
    ASSERT_EQ(editor.modeAt(8), QStringLiteral("Comments"));
    placeCursor(2);
    QTest::keyClick(&editor, Qt::Key_Space);
    ASSERT_EQ(editor.toPlainText(), QStringLiteral("<! -- a\n<b>\n-->"));
    // The old comment's lines are colored anew: the tag now runs from the first "<" to the
    // ">" of the second line, and the last line is plain.
    EXPECT_EQ(editor.modeAt(9), QStringLiteral("Tags"));
    EXPECT_TRUE(editor.colorAt(9).isValid());
    EXPECT_NE(editor.colorAt(9), commentColor);
    EXPECT_EQ(editor.colorAt(9), editor.colorAt(0));
    EXPECT_FALSE(editor.colorAt(13).isValid());
}

// In "text\n<b>", the tag starts at 5. Backspace there joins the lines into "text<b>", so the tag
// spans 4..6 and 3 is the plain "t".
TEST_F(TemplateEditorTest, JoiningLinesKeepsTheColorsOfTheJoinedLine) {
    editor.setTemplateText(QStringLiteral("text\n<b>"));
    const QColor tagColor = editor.colorAt(5);
    ASSERT_TRUE(tagColor.isValid());
    placeCursor(5);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("text<b>"));
    EXPECT_EQ(editor.colorAt(4), tagColor);
    EXPECT_EQ(editor.colorAt(6), tagColor);
    EXPECT_FALSE(editor.colorAt(3).isValid());
}

// Return copies the leading tabs or spaces of the current line, both with and without Shift. The
// cursor must end at the end of the text.
TEST_F(TemplateEditorTest, ReturnKeepsTheIndentationOfTheLineAbove) {
    struct Case {
        const char* name;
        QString text;
        Qt::KeyboardModifiers modifiers;
        QString expected;
    };
    const Case cases[] = {
        {"two tabs", QStringLiteral("\t\t<div>"), Qt::NoModifier,
         QStringLiteral("\t\t<div>\n\t\t")},
        {"spaces", QStringLiteral("<ul>\n    <li>"), Qt::NoModifier,
         QStringLiteral("<ul>\n    <li>\n    ")},
        {"no indentation", QStringLiteral("<div>"), Qt::NoModifier, QStringLiteral("<div>\n")},
        {"shift return", QStringLiteral("  x"), Qt::ShiftModifier, QStringLiteral("  x\n  ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.setTemplateText(c.text);
        editor.moveCursor(QTextCursor::End);
        QTest::keyClick(&editor, Qt::Key_Return, c.modifiers);
        // Lets queued events run before the text is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(editor.toPlainText(), c.expected);
        EXPECT_EQ(editor.textCursor().position(), c.expected.size());
    }
}

// Equal advances for "i" and "W" show the font is fixed-width.
TEST_F(TemplateEditorTest, UsesTheFixedWidthFontAtElevenPoints) {
    EXPECT_EQ(editor.font().pointSize(), 11);
    const QFontMetricsF metrics(editor.font());
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')),
              metrics.horizontalAdvance(QLatin1Char('W')));
}

} // namespace
} // namespace tw::qt
