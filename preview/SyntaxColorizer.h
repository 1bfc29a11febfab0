// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PreviewSettings.h"
#include "SyntaxDefinition.h"
#include "SyntaxStyles.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {
inline namespace preview {

struct StyledCopy;

// A range of UTF-16 code units.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

// A run of characters a recoloring colored, with the name of the component that did it.
struct ColoredRun {
    TextRange range;
    std::string mode;
    std::optional<ColorValue> color;

    bool operator==(const ColoredRun&) const = default;
};

// One recoloring: every character of range loses its old coloring and gets the default text
// attributes; the characters of runs then get their color and mode.
struct Recoloring {
    TextRange range;
    std::vector<ColoredRun> runs;
};

// Colors the HTML of a template editor as the user types. It keeps its own copy of the text
// with each character's style, fed by the editor with every change; each recoloring is handed
// to the editor, which applies it to its document without touching the undo stack or cursor.
class SyntaxColorizer {
public:
    using RecoloringHandler = std::function<void(const Recoloring&)>;

    SyntaxColorizer(std::shared_ptr<const SyntaxDefinition> definition, PreviewSettings& settings);

    bool autoSyntaxColoring() const { return autoSyntaxColoring_; }
    void setAutoSyntaxColoring(bool on) { autoSyntaxColoring_ = on; }
    bool maintainIndentation() const { return maintainIndentation_; }
    void setMaintainIndentation(bool on) { maintainIndentation_ = on; }
    // True only while a recoloring runs (including while its handler applies it).
    bool syntaxColoringBusy() const { return syntaxColoringBusy_; }

    // Called with every recoloring while it is in progress. Edits the editor reports back
    // from inside the handler are the recoloring's own and are ignored.
    void setRecoloringHandler(RecoloringHandler handler) { handler_ = std::move(handler); }

    // Set-up once the editor has its text: registers the default colors, takes the text and
    // colors all of it.
    std::optional<Recoloring> setUp(std::u16string text);

    // The editor replaced removedLength characters at location by inserted. New characters take
    // the style of the first replaced character, or of the one before them when nothing was
    // replaced. Then reacts as to any edit, recoloring the affected lines.
    std::optional<Recoloring> textDidChange(std::size_t location, std::size_t removedLength,
                                            std::u16string_view inserted);

    // Reaction to an edit whose new characters are at edited, after the text changed length by
    // changeInLength: widens the range to whole lines and to the run of the mode under it, and
    // recolors it.
    std::optional<Recoloring> processEditing(TextRange edited, std::ptrdiff_t changeInLength);

    // Recolors a range with the definition's components, or with the fixed keys when it has
    // none. Nothing happens while another recoloring runs or for an empty range.
    std::optional<Recoloring> recolorRange(TextRange range);

    // Before an edit: remembers it for didChangeText when indentation is kept. Always allows it.
    bool shouldChangeText(TextRange affected, std::u16string_view replacement);
    // After an edit announced to shouldChangeText, from the event loop: the indentation to type
    // at the insertion point (empty for none).
    std::u16string didChangeText() const;

    const std::u16string& text() const { return text_; }
    // The mode of the character at index; empty for plain text or an index past the end.
    std::string_view modeAt(std::size_t index) const;
    // Every colored run of the whole text, adjacent characters of one style merged.
    std::vector<ColoredRun> coloredRuns() const { return runsIn({0, text_.size()}); }
    // The colored runs within a range, clipped to it.
    std::vector<ColoredRun> runsIn(TextRange range) const;

private:
    TextRange modeRunAround(std::size_t index) const;
    std::optional<ColorValue> colorOfSetting(std::string_view key) const;
    void colorWithComponents(StyledCopy& copy);
    void colorWithFixedKeys(StyledCopy& copy);

    std::shared_ptr<const SyntaxDefinition> definition_;
    PreviewSettings& settings_;
    RecoloringHandler handler_;
    bool autoSyntaxColoring_ = true;
    bool maintainIndentation_ = true;
    bool syntaxColoringBusy_ = false;
    TextRange affectedCharRange_;
    std::optional<std::u16string> replacementString_;

    std::u16string text_;
    std::vector<StyleId> styles_;
    StyleTable table_;
};

} // namespace preview
} // namespace tw
