// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preview/SyntaxColorizer.h"

#include <QPlainTextEdit>
#include <memory>

namespace tw::qt {

// The HTML editor of a preview template: colors tags, strings, comments and keywords as the user
// types, and starts a new line with the indentation of the line above. The coloring is drawn
// over the text (layout formats), so it never enters the undo history or moves the cursor.
// Text in the fixed-width system font at 11 points.
class TemplateEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    // The settings give the colors (and must outlive the editor); the definition is the
    // shipped HTML one unless another is given.
    explicit TemplateEditor(PreviewSettings& settings, QWidget* parent = nullptr,
                            std::shared_ptr<const SyntaxDefinition> definition = {});
    ~TemplateEditor() override;

    // Replaces the whole text (not undoable) and colors all of it.
    void setTemplateText(const QString& text);
    QString templateText() const { return toPlainText(); }

    SyntaxColorizer& colorizer() { return *colorizer_; }

    // The component that colored the character at a position ("" for plain text), and the
    // color it is drawn in (invalid for plain text).
    QString modeAt(int position) const;
    QColor colorAt(int position) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onContentsChange(int position, int removed, int added);
    void resynchronize();
    void applyRuns(std::size_t from, std::size_t to);
    void indentAfterReturn();
    QString textBetween(int from, int to) const;

    std::unique_ptr<SyntaxColorizer> colorizer_;
    bool indentPending_ = false;
};

} // namespace tw::qt
