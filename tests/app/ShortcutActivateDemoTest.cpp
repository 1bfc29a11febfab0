// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShortcutActivateDemo.h"

#include "support/FakePlatform.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace tw::platform {
// Order for sets of combinations in the checks.
static bool operator<(const KeyCombo& a, const KeyCombo& b) {
    // Tests ShortcutActivateDemo against fakes. FakeHotKeys stands in for the system's global hot
    // keys; it can refuse chosen combinations and press a registered one. FakeWindow logs each
    // window call as a short string and tracks key state and opacity. Fixture bundles both with
    // in-memory settings and a virtual clock, and each make builds a demo over them. The tests
    // check that recorded combinations are stored in converted form, are registered only when
    // valid and accepted, and are read back the same by a new instance, along with the show and
    // hide sequences with and without animation.
    return std::pair(a.keyCode, a.modifiers) < std::pair(b.keyCode, b.modifiers);
}
} // namespace tw::platform

namespace tw::app {
namespace {

using platform::KeyCombo;
using Recorder = ShortcutActivateDemo::Recorder;
namespace flags = platform::eventflags;

// The system's hot keys: refuses the combinations it is told to, presses on request.
class FakeHotKeys : public platform::GlobalHotKeys {
public:
    // Returns 0 for a refused combination; accepted ones get increasing handles from 1, so a real
    // registration is never 0.
    Handle registerHotKey(std::string_view identifier, std::string_view name, KeyCombo combo,
                          std::function<void()> action) override {
        EXPECT_EQ(identifier, "Tintwell");
        EXPECT_TRUE(name == "hotKey" || name == "hotKeyFinder");
        EXPECT_TRUE(combo.isValid()) << "invalid combinations never reach the system";
        // Refusal is looked up by the pair of key code and modifiers, the same form the tests
        // insert into refused.
        if (refused.count({combo.keyCode, combo.modifiers}) != 0) {
            return 0;
        }
        registered[next] = {combo, std::move(action)};
        return next++;
    }
    void unregisterHotKey(Handle handle) override { registered.erase(handle); }

    bool press(KeyCombo combo) {
        // Runs the action of the first registered entry with an equal combination and reports
        // whether there was one, so pressing an unregistered combination does nothing and returns
        // false.
        for (auto& [handle, entry] : registered) {
            if (entry.first == combo) {
                entry.second();
                return true;
            }
        }
        return false;
    }
    // Returns the registered combinations as an ordered set without their handles, which is why
    // KeyCombo needs the operator< above.
    std::set<KeyCombo> combos() const {
        std::set<KeyCombo> result;
        for (const auto& [handle, entry] : registered) {
            result.insert(entry.first);
        }
        return result;
    }

    std::set<std::pair<std::int32_t, std::uint32_t>> refused;
    std::map<Handle, std::pair<KeyCombo, std::function<void()>>> registered;
    Handle next = 1;
};

class FakeWindow : public platform::HotKeyWindow {
public:
    // Showing sets key and hiding clears it, so a second activation in a test sees the window in
    // the state the first one left.
    bool isMainWindowKey() const override { return key; }
    void activateApplication() override { calls.push_back("activate"); }
    void hideApplication() override {
        calls.push_back("hide app");
        key = false;
    }
    void orderFrontMainWindow() override {
        calls.push_back("front");
        key = true;
    }
    void orderOutMainWindow() override { calls.push_back("out"); }
    void setMainWindowOpacity(double value) override {
        // Opacity and fade values are logged as whole numbers, and seconds are scaled by 100, so a
        // 0.25-second fade reads as "fade 1 25".
        calls.push_back("opacity " + std::to_string(static_cast<int>(value)));
        opacity = value;
    }
    void fadeMainWindow(double to, double seconds, std::function<void()> done) override {
        calls.push_back("fade " + std::to_string(static_cast<int>(to)) + " " +
                        std::to_string(static_cast<int>(seconds * 100)));
        opacity = to;
        // Calling done at once means the step after a fade runs inside the same call and is logged
        // right after it.
        done();
    }
    void focusSearchField() override { calls.push_back("search"); }
    void showFileManager() override { calls.push_back("file manager"); }

    bool key = false;
    double opacity = 1.0;
    std::vector<std::string> calls;
};

struct Fixture {
    testsupport::MemorySettings settings;
    testsupport::VirtualClock clock;
    FakeHotKeys hotKeys;
    FakeWindow window;
    // Each call builds a new instance over the same settings, fakes and clock, which is how the
    // tests model a next launch.
    std::unique_ptr<ShortcutActivateDemo> make() {
        return std::make_unique<ShortcutActivateDemo>(settings, hotKeys, window, clock);
    }
    // Values are read back as text, so numbers are compared in stored string form such as "768".
    std::optional<std::string> stored(const char* key) const { return settings.textValue(key); }
};

TEST(ShortcutActivateDemo, StoredFormOfRecordedCombinations) {
    constexpr std::int32_t kC = 54; // X11 key code of C
    struct Case {
        const char* what;
        Recorder recorder;
        std::uint64_t flags;
        std::int32_t keyCode;
        bool refused;
        const char* keyCodeText;
        const char* modifiersText;
        bool registered;
    };
    // The table shows the modifier conversion: command plus shift is stored as 768, adding the
    // function flag gives 8388864, and command plus option gives 2304. A key code of -1 means no
    // key, and a combination lacking modifiers or a key is stored but not registered.
    const Case cases[] = {
        {"Ctrl+Shift+C", Recorder::showHide, flags::command | flags::shift, kC, false, "54", "768",
         true},
        {"command-shift-C, the Mac key code", Recorder::showHide, flags::command | flags::shift, 8,
         false, "8", "768", true},
        {"every modifier", Recorder::finder,
         flags::command | flags::shift | flags::option | flags::control, 10, false, "10", "6912",
         true},
        {"the function flag is carried", Recorder::showHide, flags::command | flags::function, 96,
         false, "96", "8388864", true},
        {"a key without modifiers is stored, never registered", Recorder::showHide, 0, kC, false,
         "54", "0", false},
        {"modifiers without a key", Recorder::finder, flags::option, -1, false, "-1", "2048",
         false},
        {"cleared recorder", Recorder::showHide, 0, -1, false, "-1", "0", false},
        {"refused by the system: stored, left unregistered", Recorder::finder,
         flags::command | flags::option, 40, true, "40", "2304", false},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The refused pair uses the converted modifiers, the form in which the demo hands
        // combinations to registerHotKey.
        if (c.refused) {
            f.hotKeys.refused.insert(
                {c.keyCode, platform::classicModifiersFromEventFlags(c.flags)});
        }
        auto demo = f.make();
        // Counting synchronize calls checks that each change is written out once, immediately.
        const int synchronizedBefore = f.settings.synchronizeCount;
        demo->recorderDidChange(c.recorder, c.flags, c.keyCode);
        // Settings keys are this prefix followed by KeyCode or Modifiers.
        const std::string name = c.recorder == Recorder::showHide ? "hotKey" : "hotKeyFinder";
        EXPECT_EQ(f.stored((name + "KeyCode").c_str()), c.keyCodeText) << c.what;
        EXPECT_EQ(f.stored((name + "Modifiers").c_str()), c.modifiersText) << c.what;
        EXPECT_EQ(f.settings.synchronizeCount, synchronizedBefore + 1) << c.what << ": at once";
        EXPECT_EQ(demo->isRegistered(c.recorder), c.registered) << c.what;
        // The recorder shows what it recorded, modifiers in event-flag form.
        EXPECT_EQ(demo->recorderState(c.recorder).keyCode, c.keyCode) << c.what;
        EXPECT_EQ(demo->recorderState(c.recorder).flags, c.flags) << c.what;
        // The next launch reads and registers the same.
        demo.reset();
        // Destroying the demo has to unregister everything, so the next instance starts from an
        // empty fake.
        EXPECT_TRUE(f.hotKeys.registered.empty());
        auto next = f.make();
        EXPECT_EQ(next->isRegistered(c.recorder), c.registered) << c.what << " (next launch)";
        // The next launch rebuilds event-form flags from the stored modifiers, so the conversion
        // has to work both ways in every case, the function flag included.
        EXPECT_EQ(next->recorderState(c.recorder).flags, c.flags) << c.what << " (next launch)";
    }
}

TEST(ShortcutActivateDemo, ReadingStoredCombinations) {
    struct Case {
        const char* what;
        std::map<std::string, std::int64_t> stored;
        KeyCombo combo;
    };
    // A missing key code reads as -1 and missing modifiers as 0, and modifiers are dropped when no
    // key code is stored. Stored values keep only their low 32 bits, so 0x100000008 becomes 8.
    const Case cases[] = {
        {"nothing stored (first launch)", {}, {-1, 0}},
        {"key code without modifiers", {{"hotKeyKeyCode", 8}}, {8, 0}},
        {"modifiers without key code", {{"hotKeyModifiers", 768}}, {-1, 0}},
        {"both", {{"hotKeyKeyCode", 8}, {"hotKeyModifiers", 768}}, {8, 768}},
        {"values beyond 32 bits are cut to 32 bits",
         {{"hotKeyKeyCode", 0x100000008LL}, {"hotKeyModifiers", 0x100000300LL}},
         {8, 768}},
    };
    for (const Case& c : cases) {
        testsupport::MemorySettings settings;
        for (const auto& [key, value] : c.stored) {
            settings.setInteger(key, value);
        }
        EXPECT_EQ(ShortcutActivateDemo::keyComboFromUserDefaults(settings, "hotKey"), c.combo)
            << c.what;
    }
}

TEST(ShortcutActivateDemo, FirstLaunchRegistersNothingAndRecordersShowNothing) {
    Fixture f;
    auto demo = f.make();
    EXPECT_TRUE(f.hotKeys.registered.empty());
    for (Recorder r : {Recorder::showHide, Recorder::finder}) {
        // -1 with no modifiers is the empty combination.
        EXPECT_EQ(demo->combo(r), (KeyCombo{-1, 0}));
        EXPECT_EQ(demo->recorderState(r).keyCode, -1);
        EXPECT_EQ(demo->recorderState(r).flags, 0U);
    }
}

TEST(ShortcutActivateDemo, EachRecorderChangesOnlyItsOwnHotKey) {
    Fixture f;
    auto demo = f.make();
    demo->recorderDidChange(Recorder::showHide, flags::command | flags::shift, 54);
    demo->recorderDidChange(Recorder::finder, flags::command | flags::option, 41);
    // Command plus shift is registered as 768, and command plus option as 2304.
    EXPECT_EQ(f.hotKeys.combos(), (std::set<KeyCombo>{{54, 768}, {41, 2304}}));
    demo->recorderDidChange(Recorder::finder, flags::control, 42);
    // Recording again for the finder swaps 41 for 42 (control gives 4096), while the show-hide
    // entry and its stored 54 stay untouched.
    EXPECT_EQ(f.hotKeys.combos(), (std::set<KeyCombo>{{54, 768}, {42, 4096}}));
    EXPECT_EQ(f.stored("hotKeyKeyCode"), "54");
    // Key code -1 with no flags clears the recorder and unregisters its hot key.
    demo->recorderDidChange(Recorder::showHide, 0, -1);
    EXPECT_EQ(f.hotKeys.combos(), (std::set<KeyCombo>{{42, 4096}}));
    EXPECT_EQ(f.stored("hotKeyFinderKeyCode"), "42");
}

TEST(ShortcutActivateDemo, ShowThenHideWithFades) {
    Fixture f;
    auto demo = f.make();
    demo->recorderDidChange(Recorder::showHide, flags::command | flags::shift, 54);
    // The first press shows the window: activate, order front, then fade to opacity 1 over 0.25
    // seconds.
    ASSERT_TRUE(f.hotKeys.press({54, 768}));
    EXPECT_EQ(f.window.calls, (std::vector<std::string>{"activate", "front", "fade 1 25"}));
    // Focusing the search field is scheduled for 0.26 seconds, so nothing follows at 0.25 and the
    // further 0.02 passes it.
    f.clock.advance(0.25);
    EXPECT_EQ(f.window.calls.size(), 3U) << "the search field waits 0.26 seconds";
    f.clock.advance(0.02);
    EXPECT_EQ(f.window.calls.back(), "search");

    f.window.calls.clear();
    // The window is key now, so the same press hides it: fade to 0, order out, then hide the
    // application.
    ASSERT_TRUE(f.hotKeys.press({54, 768}));
    EXPECT_EQ(f.window.calls,
              (std::vector<std::string>{"activate", "fade 0 25", "out", "hide app"}));
}

TEST(ShortcutActivateDemo, ShowThenHideWithoutAnimation) {
    Fixture f;
    // With disableAnimation set, opacity is set directly instead of fading, and the search field
    // is focused at once without waiting on the clock.
    f.settings.setBool("disableAnimation", true);
    auto demo = f.make();
    demo->activateApp();
    EXPECT_EQ(f.window.calls,
              (std::vector<std::string>{"activate", "opacity 1", "front", "search"}));
    f.window.calls.clear();
    demo->activateApp();
    // Without animation, opacity 0 is set after ordering out.
    EXPECT_EQ(f.window.calls,
              (std::vector<std::string>{"activate", "out", "opacity 0", "hide app"}));
    EXPECT_EQ(f.window.opacity, 0.0) << "transparent until shown again";
}

TEST(ShortcutActivateDemo, FinderKeyBringsTheFileManager) {
    Fixture f;
    auto demo = f.make();
    demo->recorderDidChange(Recorder::finder, flags::command | flags::option, 41);
    ASSERT_TRUE(f.hotKeys.press({41, 2304}));
    // The finder key calls only showFileManager; it neither activates nor shows the window.
    EXPECT_EQ(f.window.calls, std::vector<std::string>{"file manager"});
    // saveCombo writes the show-hide recorder even when it is empty, as -1 and 0.
    demo->saveComboFinder();
    demo->saveCombo();
    EXPECT_EQ(f.stored("hotKeyKeyCode"), "-1");
    EXPECT_EQ(f.stored("hotKeyModifiers"), "0");
}

} // namespace
} // namespace tw::app
