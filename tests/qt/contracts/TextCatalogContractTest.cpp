// SPDX-License-Identifier: GPL-3.0-or-later
// What the controller relies on from the text catalog, checked against the source-text catalog
// the tests use and against the catalog on Qt's translators the application uses.

#include "platform/TextCatalog.h"
#include "qt/ports/QtTextCatalog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

template <typename Catalog>
class TextCatalogContract : public ::testing::Test {
protected:
    Catalog catalog;
};

using Catalogs = ::testing::Types<tw::platform::SourceTextCatalog, tw::qt::QtTextCatalog>;
TYPED_TEST_SUITE(TextCatalogContract, Catalogs);

// Without a translation the user reads the source text, its placeholders filled in; text
// that only looks like a placeholder, inside an argument, is left alone.
TYPED_TEST(TextCatalogContract, UntranslatedTextsAreTheSourceWithItsArguments) {
    struct Case {
        const char* source;
        std::vector<std::string> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"Error!", {}, "Error!"},
        {"The file \"%1\" holds no Tintwell palette.",
         {"/tmp/ä b.palette"},
         "The file \"/tmp/ä b.palette\" holds no Tintwell palette."},
        {"%2 before %1", {"one", "two"}, "two before one"},
        {"Saved to %1 (%2).", {"100%1", "%2 done"}, "Saved to 100%1 (%2 done)."},
        {"50% of %1", {"x"}, "50% of x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(this->catalog.text(c.source, c.arguments), c.expected) << c.source;
    }
}

} // namespace
