// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw::platform {

// The texts the user reads, in the user's language. A text is known by its source (English)
// wording; "%1" to "%9" in it stand for the arguments.
class TextCatalog {
public:
    virtual ~TextCatalog() = default;
    // The translated text of sourceText with its placeholders replaced by the arguments.
    virtual std::string text(std::string_view sourceText,
                             const std::vector<std::string>& arguments = {}) const = 0;
};

// Replaces "%1" to "%9" in pattern by the arguments in one pass (an argument's own "%1" stays
// as it is); a placeholder without an argument is kept.
std::string fillArguments(std::string_view pattern, const std::vector<std::string>& arguments);

// The source texts themselves: the catalog where nothing is translated.
class SourceTextCatalog : public TextCatalog {
public:
    std::string text(std::string_view sourceText,
                     const std::vector<std::string>& arguments = {}) const override {
        return fillArguments(sourceText, arguments);
    }
};

} // namespace tw::platform
