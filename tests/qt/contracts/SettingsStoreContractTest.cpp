// SPDX-License-Identifier: GPL-3.0-or-later
// What the controller relies on from the settings: keys never written read as false, 0 or
// absent; what is written reads back as written, also after the store is written out and
// opened again; removed keys read as never written. Checked against the settings the tests
// keep in memory and against the INI file the application keeps.

#include "qt/ports/QtCorePorts.h"
#include "support/FakePlatform.h"

#include <QTemporaryDir>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>

namespace {

using tw::platform::SettingsStore;

struct MemorySettingsDriver {
    tw::testsupport::MemorySettings memory;
    SettingsStore& store() { return memory; }
    // Nothing is kept beyond the process: the same settings, as they are.
    SettingsStore& reopen() {
        memory.synchronize();
        return memory;
    }
};

struct QtSettingsDriver {
    QTemporaryDir folder;
    std::unique_ptr<tw::qt::QtSettingsStore> qtStore =
        std::make_unique<tw::qt::QtSettingsStore>(path());
    QString path() const { return folder.filePath(QStringLiteral("Tintwell.conf")); }
    SettingsStore& store() { return *qtStore; }
    // Written to disk, then read back by a new store on the same file.
    SettingsStore& reopen() {
        qtStore->synchronize();
        qtStore.reset();
        qtStore = std::make_unique<tw::qt::QtSettingsStore>(path());
        return *qtStore;
    }
};

template <typename Driver>
class SettingsStoreContract : public ::testing::Test {
protected:
    Driver driver;
    SettingsStore& store() { return driver.store(); }

    // Runs the checks on the store as it is, then again once it has been reopened.
    template <typename Checks>
    void expectNowAndAfterReopening(Checks checks) {
        {
            SCOPED_TRACE("as written");
            checks(driver.store());
        }
        SCOPED_TRACE("after reopening");
        checks(driver.reopen());
    }
};

using Drivers = ::testing::Types<MemorySettingsDriver, QtSettingsDriver>;
TYPED_TEST_SUITE(SettingsStoreContract, Drivers);

TYPED_TEST(SettingsStoreContract, KeysNeverWrittenReadAsFalseZeroOrAbsent) {
    this->expectNowAndAfterReopening([&](SettingsStore& store) {
        EXPECT_FALSE(store.boolValue("is1StartDone"));
        EXPECT_EQ(store.integerValue("colorSchemeKindTag"), 0);
        EXPECT_EQ(store.textValue("color"), std::nullopt);
    });
}

TYPED_TEST(SettingsStoreContract, BoolsReadBackAsWritten) {
    this->store().setBool("is1StartDone", true);
    this->store().setBool("copyAutomatically", false);
    this->expectNowAndAfterReopening([&](SettingsStore& store) {
        EXPECT_TRUE(store.boolValue("is1StartDone"));
        EXPECT_FALSE(store.boolValue("copyAutomatically"));
    });
}

TYPED_TEST(SettingsStoreContract, IntegersReadBackAsWritten) {
    const std::int64_t cases[] = {0,
                                  1,
                                  -1,
                                  7,
                                  1'000'000'000'000,
                                  std::numeric_limits<std::int64_t>::max(),
                                  std::numeric_limits<std::int64_t>::min()};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        this->store().setInteger("tag" + std::to_string(i), cases[i]);
    }
    this->expectNowAndAfterReopening([&](SettingsStore& store) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(store.integerValue("tag" + std::to_string(i)), cases[i]);
        }
    });
}

TYPED_TEST(SettingsStoreContract, TextsReadBackExactly) {
    const std::string cases[] = {
        "", // written empty is not the same as never written
        "#FF8000",
        "0",
        "false",
        "12, 34, 56",
        "  padded  ",
        "a=b; c",
        "@Variant(0)",
        "two\nlines",
        "back\\slash",
        "\"quoted\"",
        "Grün – 緑 🎨",
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        this->store().setText("text" + std::to_string(i), cases[i]);
    }
    this->expectNowAndAfterReopening([&](SettingsStore& store) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(store.textValue("text" + std::to_string(i)), cases[i]) << "case " << i;
        }
    });
}

TYPED_TEST(SettingsStoreContract, KeysAreLiteralTexts) {
    // Keys as the application names them, dots and capitals included.
    this->store().setBool("update_1.6c_Done", true);
    this->store().setInteger("kindTag", 3);
    this->store().setInteger("KindTag", 4);
    this->expectNowAndAfterReopening([&](SettingsStore& store) {
        EXPECT_TRUE(store.boolValue("update_1.6c_Done"));
        EXPECT_FALSE(store.boolValue("update_1_6c_Done"));
        EXPECT_EQ(store.integerValue("kindTag"), 3);
        EXPECT_EQ(store.integerValue("KindTag"), 4);
    });
}

TYPED_TEST(SettingsStoreContract, LaterWritesReplaceEarlierOnes) {
    this->store().setText("currentColorString", "#000000");
    this->store().setText("currentColorString", "");
    this->store().setBool("pickerEnabled", true);
    this->store().setBool("pickerEnabled", false);
    this->expectNowAndAfterReopening([&](SettingsStore& store) {
        EXPECT_EQ(store.textValue("currentColorString"), "");
        EXPECT_FALSE(store.boolValue("pickerEnabled"));
    });
}

TYPED_TEST(SettingsStoreContract, RemovedKeysReadAsNeverWritten) {
    this->store().setBool("flag", true);
    this->store().setInteger("number", 5);
    this->store().setText("text", "kept?");
    this->store().setText("other", "kept");
    this->store().remove("flag");
    this->store().remove("number");
    this->store().remove("text");
    this->store().remove("neverWritten");
    this->expectNowAndAfterReopening([&](SettingsStore& store) {
        EXPECT_FALSE(store.boolValue("flag"));
        EXPECT_EQ(store.integerValue("number"), 0);
        EXPECT_EQ(store.textValue("text"), std::nullopt);
        EXPECT_EQ(store.textValue("other"), "kept");
    });
}

} // namespace
