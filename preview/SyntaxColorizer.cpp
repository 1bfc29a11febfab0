// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyntaxColorizer.h"

#include "AutoIndentation.h"
#include "SyntaxColorDefaults.h"
#include "SyntaxScanners.h"
#include "colormodel/Utf.h"

#include <algorithm>

namespace tw {
inline namespace preview {

namespace {

bool isLineBreak(char16_t c) {
    return c == u'\n' || c == u'\r';
}

// An absent marker becomes an empty view. The scanners read an empty start or end as "skip this
// component" and an empty escape as "no escaping".
std::u16string_view markerOf(const std::optional<std::u16string>& marker) {
    return marker ? std::u16string_view(*marker) : std::u16string_view();
}

// Clears the busy flag however a recoloring ends.
class BusyScope {
public:
    // Sets the flag on construction and clears it in the destructor, so it is cleared even when
    // the handler throws. Copying is deleted because the scope holds a reference to the flag.
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
};

} // namespace

// A null definition is replaced by an empty one, so `definition_` is never null. An empty
// definition has no component list and therefore takes the fixed-key path, where it still colors
// double-quoted strings and the user identifiers from the settings.
SyntaxColorizer::SyntaxColorizer(std::shared_ptr<const SyntaxDefinition> definition,
                                 PreviewSettings& settings)
    : definition_(definition ? std::move(definition) : std::make_shared<const SyntaxDefinition>()),
      settings_(settings) {}

std::optional<Recoloring> SyntaxColorizer::setUp(std::u16string text) {
    // Registered before the first recoloring so that `colorOfSetting` already finds the shipped
    // colors.
    registerSyntaxColorDefaults(settings_);
    text_ = std::move(text);
    // `styles_` holds one `StyleId` per UTF-16 unit of `text_`, and both are always indexed with
    // the same positions.
    styles_.assign(text_.size(), kPlainStyle);
    return recolorRange({0, text_.size()});
}

std::optional<Recoloring> SyntaxColorizer::textDidChange(std::size_t location,
                                                         std::size_t removedLength,
                                                         std::u16string_view inserted) {
    if (syntaxColoringBusy_) {
        // The editor reporting the recoloring being applied: same characters, styles known.
        return std::nullopt;
    }
    const std::size_t n = text_.size();
    // Clamping keeps an out-of-range report inside the text. For example, n=5, location=7,
    // removed=3 becomes location 5, removed 0, which is an append.
    location = std::min(location, n);
    removedLength = std::min(removedLength, n - location);

    // Examples: replacing two characters at 3 gives the new ones `styles_[3]`; typing at 0 into
    // non-empty text gives `styles_[0]`; typing into empty text gives plain.
    StyleId inherited = kPlainStyle;
    if (removedLength > 0) {
        inherited = styles_[location];
    } else if (location > 0) {
        inherited = styles_[location - 1];
    } else if (n > 0) {
        inherited = styles_[0];
    }

    text_.replace(location, removedLength, inserted);
    const auto at = styles_.begin() + static_cast<std::ptrdiff_t>(location);
    // Equal lengths overwrite the styles in place. Otherwise erasing and then inserting at the
    // same position keeps `styles_` exactly as long as `text_`.
    if (removedLength == inserted.size()) {
        std::fill(at, at + static_cast<std::ptrdiff_t>(removedLength), inherited);
    } else {
        styles_.erase(at, at + static_cast<std::ptrdiff_t>(removedLength));
        styles_.insert(styles_.begin() + static_cast<std::ptrdiff_t>(location), inserted.size(),
                       inherited);
    }
    // The edited range covers only the new characters. For example, deleting 3 characters at 8
    // passes {8, 0} and -3.
    return processEditing({location, inserted.size()},
                          static_cast<std::ptrdiff_t>(inserted.size()) -
                              static_cast<std::ptrdiff_t>(removedLength));
}

std::optional<Recoloring> SyntaxColorizer::processEditing(TextRange edited,
                                                          std::ptrdiff_t changeInLength) {
    const std::size_t n = text_.size();
    // Clamped again here, since this method can also be called on its own.
    std::size_t loc = std::min(edited.location, n);
    std::size_t len = std::min(edited.length, n - loc);

    // Example: loc=4, len=1, n=10 becomes loc=3; then 3+1+2=6 < 10 gives len=3, covering units 3
    // to 5 around the replaced character.
    if (changeInLength == 0) {
        // A replacement of the same length: take in the neighbours it may have joined or split.
        if (loc > 0) {
            --loc;
        }
        if (loc + len + 2 < n) {
            len += 2;
        } else if (loc + len + 1 < n) {
            len += 1;
        }
    }
    // A deletion leaves no new characters, but what is left around it must be recolored too.
    const bool deletion = len == 0 && changeInLength < 0;
    // Nothing is recolored for an empty non-shrinking edit, when auto coloring is off, or for
    // empty text. With coloring off, `textDidChange` still keeps the inherited styles.
    if ((len == 0 && !deletion) || !autoSyntaxColoring_ || n == 0) {
        return std::nullopt;
    }

    std::size_t start = 0;
    // Walks back from loc, clamped to the last index, to the nearest line break and keeps that
    // break in the range. Index 0 is never tested, so start stays 0 when no break is found. For
    // "ab\ncd" with loc=4, the walk checks 4 and 3, then stops at 2.
    for (std::size_t x = std::min(loc, n - 1); x > 0; --x) {
        if (isLineBreak(text_[x])) {
            start = x;
            break;
        }
    }
    std::size_t end = n;
    // The end is the first line break at or after the edited characters, excluded from the range,
    // or n when there is none.
    for (std::size_t x = loc + len; x < n; ++x) {
        if (isLineBreak(text_[x])) {
            end = x;
            break;
        }
    }

    // An edit inside a comment or string recolors the whole comment or string.
    auto takeInModeRun = [&](std::size_t index) {
        if (index < n && table_.modeOf(styles_[index]) != kNoMode) {
            const TextRange run = modeRunAround(index);
            start = std::min(start, run.location);
            end = std::max(end, run.end());
        }
    };
    takeInModeRun(loc);
    if (deletion && loc > 0) {
        takeInModeRun(loc - 1);
    }
    // The length is at least 1 here: even a deletion at the very end has start ≤ n-1 and end = n.
    return recolorRange({start, end - start});
}

std::optional<Recoloring> SyntaxColorizer::recolorRange(TextRange range) {
    // The busy check makes recoloring non-reentrant, so edits reported back from inside the
    // handler are ignored.
    if (syntaxColoringBusy_ || range.length == 0) {
        return std::nullopt;
    }
    const std::size_t n = text_.size();
    range.location = std::min(range.location, n);
    range.length = std::min(range.length, n - range.location);
    if (range.length == 0) {
        return std::nullopt;
    }

    const BusyScope busy(syntaxColoringBusy_);
    // The styles start all plain, so any character no scanner marks ends up plain. This is how
    // every character of the range loses its old coloring.
    std::vector<StyleId> styles(range.length, kPlainStyle);
    // The scanners see only this slice, so their positions are relative to `range.location`. A
    // comment or string opened before the slice is not seen unless `processEditing` has widened
    // the range to cover it.
    StyledCopy copy{std::u16string_view(text_).substr(range.location, range.length), styles,
                    table_};
    // A component list that is present but empty selects this path and colors nothing.
    if (definition_->components) {
        colorWithComponents(copy);
    } else {
        colorWithFixedKeys(copy);
    }
    std::copy(styles.begin(), styles.end(),
              styles_.begin() + static_cast<std::ptrdiff_t>(range.location));

    // The runs are read back from `styles_` after the copy. The handler runs while the busy flag
    // is still set.
    Recoloring recoloring{range, runsIn(range)};
    if (handler_) {
        handler_(recoloring);
    }
    return recoloring;
}

void SyntaxColorizer::colorWithComponents(StyledCopy& copy) {
    // Components apply in list order, and each scanner overwrites earlier marks where they
    // overlap, so later components win. `colorTag` also reads the modes marked by earlier
    // components.
    for (const SyntaxComponent& c : *definition_->components) {
        if (c.type == SyntaxComponentType::other) {
            continue;
        }
        // A color in the settings overrides the definition's own Color. The style is interned
        // under the component name, which becomes the run's mode.
        auto color = colorOfSetting("SyntaxColoring:Color:" + c.name);
        if (!color && c.color) {
            color = colorValue(*c.color);
        }
        const StyleId style = table_.intern(c.name, color);

        switch (c.type) {
        case SyntaxComponentType::blockComment:
            colorComments(copy, markerOf(c.start), markerOf(c.end), style);
            break;
        case SyntaxComponentType::oneLineComment:
            colorOneLineComment(copy, markerOf(c.start), style);
            break;
        case SyntaxComponentType::string:
            colorStrings(copy, markerOf(c.start), markerOf(c.end), markerOf(c.escapeChar), style);
            break;
        case SyntaxComponentType::tag:
            // The ignored component is resolved to a mode, so tag markers inside that component
            // are skipped. Without one, `kUnusedMode` is passed instead.
            colorTag(copy, markerOf(c.start), markerOf(c.end),
                     c.ignoredComponent ? table_.modeNamed(*c.ignoredComponent) : kUnusedMode,
                     style);
            break;
        case SyntaxComponentType::keywords: {
            std::vector<std::u16string> fromSettings;
            // A Keywords list in the definition, even an empty one, takes precedence and keeps the
            // settings from being consulted. `fromSettings` lives until the end of this case, as
            // long as `words` may point at it.
            const std::vector<std::u16string>* words = c.keywords ? &*c.keywords : nullptr;
            if (!words) {
                auto texts = stringListForKey(settings_, "SyntaxColoring:Keywords:" + c.name);
                if (!texts && c.name == "UserIdentifiers") {
                    texts = stringListForKey(settings_, "SyntaxColoring:UserIdentifiers");
                }
                for (const auto& t : texts.value_or(std::vector<std::string>{})) {
                    fromSettings.push_back(utf16FromUtf8(t, MalformedUtf8::announcedSequence));
                }
                words = &fromSettings;
            }
            for (const auto& word : *words) {
                // Each word is scanned over the whole copy separately. With a null charset, a word
                // also matches inside longer words.
                colorIdentifier(copy, word, c.charset.get(), style);
            }
            break;
        }
        case SyntaxComponentType::other:
            break;
        }
    }
}

// The fixed order is identifiers, second identifiers, strings, tags, preprocessor directives,
// one-line comments, then block comments. Later scans overwrite earlier ones, so for example a
// one-line comment marker inside a string recolors from there to the line end.
void SyntaxColorizer::colorWithFixedKeys(StyledCopy& copy) {
    const FixedKeySyntax& f = definition_->fixedKeys;
    // The mode name and the color key differ. The mode names the run, and the key picks its color
    // from the settings.
    const auto styleOf = [this](std::string_view mode, std::string_view colorKey) {
        return table_.intern(mode, colorOfSetting(colorKey));
    };
    const Charset* charset = f.identifiersCharset.get();

    const StyleId identifier =
        styleOf("SyntaxColoring:Identifier", "SyntaxColoring:Color:Identifiers");
    for (const auto& word : f.identifiers) {
        colorIdentifier(copy, word, charset, identifier);
    }

    std::vector<std::u16string> userWords;
    // User identifiers are read from the settings only when the definition has no Identifiers2
    // list.
    if (!f.identifiers2) {
        for (const auto& t : stringListForKey(settings_, "SyntaxColoring:UserIdentifiers")
                                 .value_or(std::vector<std::string>{})) {
            userWords.push_back(utf16FromUtf8(t, MalformedUtf8::announcedSequence));
        }
    }
    const StyleId identifier2 =
        styleOf("SyntaxColoring:Identifier2", "SyntaxColoring:Color:Identifiers2");
    for (const auto& word : f.identifiers2 ? *f.identifiers2 : userWords) {
        colorIdentifier(copy, word, charset, identifier2);
    }

    colorStrings(copy, u"\"", u"\"", markerOf(f.stringEscapeChar),
                 styleOf("SyntaxColoring:DoubleQuotedString", "SyntaxColoring:Color:Strings"));

    if (f.tagStart) {
        colorTag(copy, *f.tagStart, markerOf(f.tagEnd),
                 f.tagIgnoredStyle ? table_.modeNamed(*f.tagIgnoredStyle) : kUnusedMode,
                 styleOf("SyntaxColoring:Tag", "SyntaxColoring:Color:Tags"));
    }

    const StyleId preprocessor =
        styleOf("SyntaxColoring:Preprocessor", "SyntaxColoring:Color:Preprocessor");
    // Each directive is treated like a one-line comment marker and colors from the directive to
    // the line end.
    for (const auto& directive : f.preprocessorDirectives) {
        colorOneLineComment(copy, directive, preprocessor);
    }

    if (f.oneLineCommentStart) {
        colorOneLineComment(
            copy, *f.oneLineCommentStart,
            styleOf("SyntaxColoring:OneLineComment", "SyntaxColoring:Color:Comments"));
    }
    if (f.blockCommentStart) {
        colorComments(copy, *f.blockCommentStart, markerOf(f.blockCommentEnd),
                      styleOf("SyntaxColoring:MultiLineComment", "SyntaxColoring:Color:Comments"));
    }
    if (f.blockComment2Start) {
        colorComments(
            copy, *f.blockComment2Start, markerOf(f.blockComment2End),
            styleOf("SyntaxColoring:MultiLineComment2", "SyntaxColoring:Color:Comments2"));
    }
}

// Always returns true. The edit is remembered only while indentation is kept; `didChangeText`
// checks the same flag again.
bool SyntaxColorizer::shouldChangeText(TextRange affected, std::u16string_view replacement) {
    if (maintainIndentation_) {
        affectedCharRange_ = affected;
        replacementString_ = std::u16string(replacement);
    }
    return true;
}

std::u16string SyntaxColorizer::didChangeText() const {
    // Uses the affected location in `text_` as it stands when called, so it depends on the edit
    // having already been applied through `textDidChange`.
    if (!maintainIndentation_ || !replacementString_ || !isReturn(*replacementString_)) {
        return {};
    }
    return indentationAfterReturn(text_, affectedCharRange_.location);
}

std::string_view SyntaxColorizer::modeAt(std::size_t index) const {
    if (index >= styles_.size()) {
        return {};
    }
    return table_.style(styles_[index]).mode;
}

// The range is not clamped here, so callers must pass one within the text. Plain runs are left
// out. For example, styles [P,A,A,B,P] give {1,2,A} and {3,1,B}.
std::vector<ColoredRun> SyntaxColorizer::runsIn(TextRange range) const {
    std::vector<ColoredRun> runs;
    std::size_t i = range.location;
    while (i < range.end()) {
        const StyleId style = styles_[i];
        std::size_t j = i + 1;
        while (j < range.end() && styles_[j] == style) {
            ++j;
        }
        if (style != kPlainStyle) {
            const TextStyle& s = table_.style(style);
            runs.push_back({{i, j - i}, s.mode, s.color});
        }
        i = j;
    }
    return runs;
}

// Grows to the longest contiguous span sharing index's mode, even across different styles of that
// mode. The index must be within `styles_`.
TextRange SyntaxColorizer::modeRunAround(std::size_t index) const {
    const ModeId mode = table_.modeOf(styles_[index]);
    std::size_t from = index;
    while (from > 0 && table_.modeOf(styles_[from - 1]) == mode) {
        --from;
    }
    std::size_t to = index + 1;
    while (to < styles_.size() && table_.modeOf(styles_[to]) == mode) {
        ++to;
    }
    return {from, to - from};
}

// A list under the key is converted to a color. An absent key gives none, so the caller falls back
// to another color or none.
std::optional<ColorValue> SyntaxColorizer::colorOfSetting(std::string_view key) const {
    if (const auto list = listForKey(settings_, key)) {
        return colorValue(*list);
    }
    return std::nullopt;
}

} // namespace preview
} // namespace tw
