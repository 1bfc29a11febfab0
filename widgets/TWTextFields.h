// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

namespace tw::widgets {

// A label whose text sits slightly raised: a one-pixel highlight below it.
class TWShadowTextField : public QLabel {
public:
    explicit TWShadowTextField(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateShadow();
};

// The preferences' text view: the fixed-width system font at 11 points, 5 pixels of room
// above and below the text.
class TWPreferencesTextView : public QPlainTextEdit {
public:
    explicit TWPreferencesTextView(QWidget* parent = nullptr);
};

// A floating tool panel that takes keyboard focus when shown.
class TWKeyPanel : public QWidget {
public:
    explicit TWKeyPanel(QWidget* parent = nullptr);
};

} // namespace tw::widgets
