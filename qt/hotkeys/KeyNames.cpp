// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyNames.h"

#include "platform/KeyCombo.h"

#include <QStringList>
#include <map>

namespace tw::qt {

QString keyNameForKeyCode(std::int32_t keyCode) {
    // The table is built once, on the first call, and reused for every later lookup.
    static const std::map<std::int32_t, QString> names = [] {
        std::map<std::int32_t, QString> m;
        for (int i = 0; i < 10; ++i) {
            // The digit row runs 1 to 9 then 0 on codes 10 to 19: i = 0 gives code 10 "1", i = 9
            // gives code 19 "0".
            m[10 + i] = QString::number((i + 1) % 10);
        }
        const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
        // Each letter row's code is its start plus the letter's place: 'a' is 38, 'c' is 52 + 2 =
        // 54.
        const int starts[] = {24, 38, 52};
        for (int r = 0; r < 3; ++r) {
            for (int i = 0; rows[r][i] != 0; ++i) {
                m[starts[r] + i] = QString(QLatin1Char(rows[r][i]));
            }
        }
        for (int i = 0; i < 10; ++i) {
            // F1 to F10 are codes 67 to 76; F11 and F12 lie elsewhere and are listed below.
            m[67 + i] = QStringLiteral("F%1").arg(i + 1);
        }
        const std::pair<int, const char*> others[] = {
            {95, "F11"},          {96, "F12"},       {65, "space"},      {36, "Return"},
            {9, "Escape"},        {23, "Tab"},       {22, "BackSpace"},  {119, "Delete"},
            {118, "Insert"},      {110, "Home"},     {115, "End"},       {112, "Prior"},
            {117, "Next"},        {111, "Up"},       {116, "Down"},      {113, "Left"},
            {114, "Right"},       {20, "minus"},     {21, "equal"},      {34, "bracketleft"},
            {35, "bracketright"}, {47, "semicolon"}, {48, "apostrophe"}, {49, "grave"},
            {51, "backslash"},    {59, "comma"},     {60, "period"},     {61, "slash"},
            {107, "Print"}};
        for (const auto& [code, name] : others) {
            m[code] = QString::fromLatin1(name);
        }
        return m;
    }();
    const auto it = names.find(keyCode);
    return it == names.end() ? QString() : it->second;
}

QString comboText(std::int32_t keyCode, std::uint32_t modifiers) {
    // Only the lack of both key and modifiers is "none"; modifiers alone still read, as in
    // "Ctrl+Shift".
    if (keyCode < 0 && modifiers == 0) {
        return {};
    }
    QStringList parts;
    // The classic command flag reads as Ctrl and the classic control flag as Super, in the fixed
    // order Ctrl, Alt, Shift, Super.
    if (modifiers & platform::classic::command) {
        parts << QStringLiteral("Ctrl");
    }
    if (modifiers & platform::classic::option) {
        parts << QStringLiteral("Alt");
    }
    if (modifiers & platform::classic::shift) {
        parts << QStringLiteral("Shift");
    }
    if (modifiers & platform::classic::control) {
        parts << QStringLiteral("Super");
    }
    if (keyCode >= 0) {
        QString name = keyNameForKeyCode(keyCode);
        if (name.size() == 1) {
            // Single letters are shown upper-case: code 54 "c" with command and shift reads
            // "Ctrl+Shift+C".
            name = name.toUpper();
        }
        // A code missing from the table still shows, as its number, for example "Key 200".
        parts << (name.isEmpty() ? QStringLiteral("Key %1").arg(keyCode) : name);
    }
    return parts.join(QLatin1Char('+'));
}

} // namespace tw::qt
