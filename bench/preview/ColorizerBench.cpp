// SPDX-License-Identifier: GPL-3.0-or-later
// Recoloring speed of the template editor on a 2,000-line template.

#include "colormodel/Utf.h"
#include "preview/PreviewResources.h"
#include "preview/SyntaxColorizer.h"

#include <benchmark/benchmark.h>

namespace {

// The shipped templates, one after another, until the text has 2,000 lines.
std::u16string twoThousandLineTemplate() {
    // The lines are gathered as UTF-8 and converted to UTF-16 once, at the end.
    std::string lines;
    int count = 0;
    // The three pages are repeated until 2,000 lines are taken; the inner loop's count check stops
    // partway through a page once the total is reached.
    while (count < 2000) {
        for (const char* name : {"Web.html", "Stripes.html", "Squares.html"}) {
            const std::string_view page = *tw::previewResource(name);
            std::size_t from = 0;
            while (count < 2000 && from < page.size()) {
                const std::size_t to = page.find('\n', from);
                // A last line with no newline ends at the page's end and still gets a newline
                // below. For "a\nb": "a" is taken up to the newline at 1, from becomes 2, find
                // gives npos, end is 3, "b" is taken, and from becomes 4, which ends the loop.
                const std::size_t end = to == std::string_view::npos ? page.size() : to;
                lines.append(page.substr(from, end - from)).push_back('\n');
                ++count;
                from = end + 1;
            }
        }
    }
    // The colorizer works on std::u16string, so the text is converted here with
    // MalformedUtf8::announcedSequence.
    return tw::utf16FromUtf8(lines, tw::MalformedUtf8::announcedSequence);
}

// settings is declared before colorizer so that it is constructed first, since the colorizer is
// given it at construction.
struct Editor {
    tw::MemoryPreviewSettings settings;
    tw::SyntaxColorizer colorizer{tw::shippedHtmlSyntaxDefinition(), settings};
    std::size_t middle = 0;

    Editor() {
        // middle is found after setUp because it searches the colorizer's own copy of the text.
        colorizer.setUp(twoThousandLineTemplate());
        // A place inside a tag in the middle of the text.
        middle = colorizer.text().find(u"<div", colorizer.text().size() / 2) + 2;
    }
};

void BM_RecolorAfterReplacingOneCharacter(benchmark::State& state) {
    Editor editor;
    bool flip = false;
    for (auto _ : state) {
        // Each call replaces the one character at middle, alternately with x and i, so every
        // iteration is a real change and the text keeps its length.
        auto recoloring = editor.colorizer.textDidChange(editor.middle, 1, flip ? u"i" : u"x");
        flip = !flip;
        benchmark::DoNotOptimize(recoloring);
    }
}
BENCHMARK(BM_RecolorAfterReplacingOneCharacter)->Unit(benchmark::kMicrosecond);

void BM_RecolorAfterTypingOrDeletingOneCharacter(benchmark::State& state) {
    Editor editor;
    bool typed = false;
    for (auto _ : state) {
        // Inserting q at middle and then deleting it alternate, so every two iterations the text
        // returns to what setUp gave.
        auto recoloring = typed ? editor.colorizer.textDidChange(editor.middle, 1, u"")
                                : editor.colorizer.textDidChange(editor.middle, 0, u"q");
        typed = !typed;
        benchmark::DoNotOptimize(recoloring);
    }
}
BENCHMARK(BM_RecolorAfterTypingOrDeletingOneCharacter)->Unit(benchmark::kMicrosecond);

void BM_RecolorWholeTemplate(benchmark::State& state) {
    Editor editor;
    const std::size_t length = editor.colorizer.text().size();
    for (auto _ : state) {
        // The whole text, from 0 to its length, is recolored in one call, with no edit.
        auto recoloring = editor.colorizer.recolorRange({0, length});
        benchmark::DoNotOptimize(recoloring);
    }
    // The character count lets the whole-template time be compared with the text's size.
    state.counters["characters"] = static_cast<double>(length);
}
BENCHMARK(BM_RecolorWholeTemplate)->Unit(benchmark::kMillisecond);

} // namespace
