// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/Utf.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Builds a string from raw code units, so a lone or misordered surrogate, which a u"" literal
// cannot hold, can go into a case.
std::u16string units(std::initializer_list<char16_t> list) {
    return std::u16string(list);
}

// The two modes agree on a lone bad byte, a stray continuation and a sequence cut at the end of
// the input. They differ when a lead byte starts a sequence that turns out bad. announcedSequence
// gives one U+FFFD for the whole sequence. firstByte gives one U+FFFD for each of its bytes.
TEST(Utf, Utf8ToUtf16UnderBothReadingsOfMalformedInput) {
    struct Case {
        const char* what;
        std::string_view utf8;
        std::u16string wholeSequence; // MalformedUtf8::announcedSequence
        std::u16string firstByte;     // MalformedUtf8::firstByte
    };
    const Case cases[] = {
        {"one to four bytes", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xa8", u"a\u00e9\u20ac\U0001F3A8",
         u"a\u00e9\u20ac\U0001F3A8"},
        {"bad byte, cut at the end",
         "a\xff"
         "b\xc3",
         u"a\uFFFDb\uFFFD", u"a\uFFFDb\uFFFD"},
        {"stray continuation",
         "\x80"
         "a",
         u"\uFFFDa", u"\uFFFDa"},
        {"cut before ASCII", "\xe2\x82x", u"\uFFFDx", u"\uFFFD\uFFFDx"},
        {"overlong", "\xc0\xaf", u"\uFFFD", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xed\xa0\x80x", u"\uFFFDx", u"\uFFFD\uFFFD\uFFFDx"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"empty", "", u"", u""},
    };
    // Every case runs through both modes, with its name added to any failure message.
    for (const auto& c : cases) {
        EXPECT_EQ(utf16FromUtf8(c.utf8, MalformedUtf8::announcedSequence), c.wholeSequence)
            << c.what;
        EXPECT_EQ(utf16FromUtf8(c.utf8, MalformedUtf8::firstByte), c.firstByte) << c.what;
    }
}

// Each surrogate without its partner in the right order is replaced on its own. A low surrogate
// before a high one therefore gives two replacements, not one pair.
TEST(Utf, Utf16ToUtf8ReplacesUnpairedSurrogates) {
    const std::pair<std::u16string, std::string_view> cases[] = {
        {u"a\u00e9\u20ac\U0001F3A8", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xa8"},
        {units({0xD800, u'x'}), "\xef\xbf\xbdx"},              // high surrogate alone
        {units({u'x', 0xD83C}), "x\xef\xbf\xbd"},              // high surrogate at the end
        {units({0xDC00, u'x'}), "\xef\xbf\xbdx"},              // low surrogate alone
        {units({0xDFA8, 0xD83C}), "\xef\xbf\xbd\xef\xbf\xbd"}, // pair in the wrong order
    };
    for (const auto& [utf16, utf8] : cases) {
        EXPECT_EQ(utf8FromUtf16(utf16), utf8);
    }
}

// Each Latin-1 byte is one code point. Bytes below 0x80 stay as one byte, and higher ones become
// two UTF-8 bytes.
TEST(Utf, Latin1ToUtf8) {
    EXPECT_EQ(utf8FromLatin1("caf\xe9 \xff\x7f"), "caf\xc3\xa9 \xc3\xbf\x7f");
}

} // namespace
} // namespace tw
