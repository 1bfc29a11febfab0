// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateEditor.h"

#include "qt/support/QtText.h"
#include "widgets/FixedWidthFont.h"
#include "widgets/QtColor.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>

namespace tw::qt {

namespace {

constexpr int kFontPoints = 11;

// Copies the UTF-16 code units one for one, so an offset in the colorizer's text is the same
// number as a position in the document.
std::u16string toU16(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString fromU16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The document's text uses paragraph separators between blocks; the colorizer sees line feeds.
QString withLineFeeds(QString text) {
    // Each separator becomes a single line feed, so the text keeps its length and every offset
    // still matches the document.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

TemplateEditor::TemplateEditor(PreviewSettings& settings, QWidget* parent,
                               std::shared_ptr<const SyntaxDefinition> definition)
    : QPlainTextEdit(parent) {
    if (!definition) {
        definition = shippedHtmlSyntaxDefinition();
    }
    // The colorizer owns the definition and keeps a reference to the settings for its colors.
    colorizer_ = std::make_unique<SyntaxColorizer>(std::move(definition), settings);

    const QFont font = widgets::fixedWidthFont(kFontPoints);
    setFont(font);
    document()->setDefaultFont(font);
    // A tab stop is four spaces wide.
    setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) * 4);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);

    // The colorizer starts on an empty text to match the empty document, so the length checks in
    // onContentsChange hold from the first edit.
    colorizer_->setUp({});
    connect(document(), &QTextDocument::contentsChange, this, &TemplateEditor::onContentsChange);
}

TemplateEditor::~TemplateEditor() {
    // Cuts the link before colorizer_ is destroyed, so the document, which outlives this body, can
    // no longer call onContentsChange on a half-destroyed editor.
    disconnect(document(), nullptr, this, nullptr);
}

void TemplateEditor::setTemplateText(const QString& text) {
    // The change signal this emits recolors the whole new text.
    setPlainText(text);
    // The first recoloring puts the cursor at the start, like a freshly opened document.
    moveCursor(QTextCursor::Start);
}

QString TemplateEditor::textBetween(int from, int to) const {
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return withLineFeeds(cursor.selectedText());
}

void TemplateEditor::onContentsChange(int position, int removed, int added) {
    // characterCount counts the final paragraph separator: "ab" gives 3, so length is 2.
    const int length = document()->characterCount() - 1; // without the final separator
    const auto before = static_cast<long long>(colorizer_->text().size());
    // The change must agree with both texts. For example, with 10 characters before, 3 removed and
    // 5 added, the document must now hold 12, or the colorizer is rebuilt from scratch.
    if (position < 0 || removed < 0 || added < 0 || position + added > length ||
        before - removed + added != length || position + removed > before) {
        // Qt reports some whole-document changes with the final separator counted in.
        resynchronize();
        return;
    }
    // The inserted characters are read from the document after the change, with line feeds in
    // place of separators.
    const std::u16string inserted = toU16(textBetween(position, position + added));
    // The colorizer may return a wider range whose colors changed. The span to redraw covers both
    // that range and the inserted text.
    const auto recoloring = colorizer_->textDidChange(static_cast<std::size_t>(position),
                                                      static_cast<std::size_t>(removed), inserted);
    std::size_t from = static_cast<std::size_t>(position);
    std::size_t to = from + static_cast<std::size_t>(added);
    if (recoloring) {
        from = std::min(from, recoloring->range.location);
        to = std::max(to, recoloring->range.end());
    }
    applyRuns(from, to);
}

void TemplateEditor::resynchronize() {
    // Rebuilds the colorizer from the whole document and redraws every block.
    colorizer_->setUp(toU16(withLineFeeds(document()->toPlainText())));
    applyRuns(0, colorizer_->text().size());
}

void TemplateEditor::applyRuns(std::size_t from, std::size_t to) {
    const std::size_t length = colorizer_->text().size();
    // Clamps the range so that runsIn is never asked for text the colorizer lacks.
    to = std::min(to, length);
    QTextDocument* doc = document();
    QTextBlock block = doc->findBlock(static_cast<int>(std::min(from, length)));
    QList<QTextLayout::FormatRange> formats;
    while (block.isValid()) {
        const auto start = static_cast<std::size_t>(block.position());
        // A block that starts exactly at to is still redrawn.
        if (start > to) {
            break;
        }
        // block.length() counts the block's separator, so the text itself is one character
        // shorter.
        const auto textLength = static_cast<std::size_t>(block.length() - 1);
        formats.clear();
        for (const ColoredRun& run :
             colorizer_->runsIn({start, std::min(textLength, length - start)})) {
            // Uncolored runs are left out, so the text keeps the default format there and colorAt
            // returns an invalid color.
            if (!run.color) {
                continue;
            }
            QTextLayout::FormatRange range;
            // Formats are placed relative to the block's start, while run positions count from the
            // start of the document.
            range.start = static_cast<int>(run.range.location - start);
            range.length = static_cast<int>(run.range.length);
            range.format.setForeground(widgets::toQColor(*run.color));
            range.format.setProperty(QTextFormat::UserProperty, qs(run.mode));
            formats.append(range);
        }
        // Only blocks whose formats really changed are reset and marked for relayout and repaint.
        if (QTextLayout* layout = block.layout(); layout && layout->formats() != formats) {
            layout->setFormats(formats);
            doc->markContentsDirty(block.position(), block.length());
        }
        block = block.next();
    }
}

QString TemplateEditor::modeAt(int position) const {
    return QString::fromUtf8(colorizer_->modeAt(static_cast<std::size_t>(position)));
}

QColor TemplateEditor::colorAt(int position) const {
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid() || block.layout() == nullptr) {
        return {};
    }
    const int offset = position - block.position();
    for (const auto& range : block.layout()->formats()) {
        // Each range covers start up to, but not including, start + length.
        if (offset >= range.start && offset < range.start + range.length) {
            return range.format.foreground().color();
        }
    }
    return {};
}

void TemplateEditor::keyPressEvent(QKeyEvent* event) {
    const bool isReturnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!isReturnKey || isReadOnly() ||
        (event->modifiers() & ~Qt::KeypadModifier & ~Qt::ShiftModifier)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Every Return starts a new line (Shift+Return too: no line separators in a template).
    QTextCursor cursor = textCursor();
    const TextRange affected{
        static_cast<std::size_t>(cursor.selectionStart()),
        static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart())};
    // The colorizer hears of the replacement before the document changes. Its answer about
    // indentation comes later, from didChangeText.
    colorizer_->shouldChangeText(affected, u"\n");
    // insertBlock always ends the block with a paragraph separator, never with the line separator
    // that Shift+Return would insert.
    cursor.insertBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    // Several Returns before the timer fires schedule only one indentation.
    if (colorizer_->maintainIndentation() && !indentPending_) {
        // After the edit has settled, from the event loop.
        indentPending_ = true;
        QTimer::singleShot(0, this, &TemplateEditor::indentAfterReturn);
    }
}

void TemplateEditor::indentAfterReturn() {
    indentPending_ = false;
    const std::u16string indentation = colorizer_->didChangeText();
    if (!indentation.empty()) {
        // Inserting the indentation is an ordinary edit, so onContentsChange colors it as usual.
        insertPlainText(fromU16(indentation));
    }
}

} // namespace tw::qt
