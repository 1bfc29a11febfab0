// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Observable.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"

namespace tw::app {

// The start prompt of the main window: invisible until the late check, then shown until the
// user first acts, after which the color information view takes its place for good.
enum class StartPrompt { hidden, visible, dismissed };

// The main window's companions as the windows follow them: the start prompt, the tray icon,
// floating mode and the inspector; and whether a question was already put to the user at this
// start. The delegate hands these properties to the windows under the same names.
class WindowState {
public:
    WindowState(platform::Windows& windows, platform::SettingsStore& settings)
        : windows_(windows), settings_(settings) {}
    WindowState(const WindowState&) = delete;
    WindowState& operator=(const WindowState&) = delete;

    Property<StartPrompt> startPrompt{StartPrompt::visible};
    Property<bool> statusItemPresent{false};
    Property<bool> floatingWindow{false};
    Property<bool> inspectorOpen{false};

    // The tray icon and floating mode as the preferences have stored them.
    void followStatusItemSetting();
    void followFloatingSetting();
    // Closes an open inspector or opens a closed one (the main window's width tells which) and
    // stores the choice for the next start.
    void toggleInspector();
    // Opens the inspector (where the library is) when it is closed.
    void openInspector();
    // The inspector button follows the main window's width.
    void followInspectorWidth();

    // A question was put to the user at this start: the login-item offer waits for the next.
    void noteStartQuestion() { startQuestionAsked_ = true; }
    bool startQuestionAsked() const { return startQuestionAsked_; }

private:
    platform::Windows& windows_;
    platform::SettingsStore& settings_;
    bool startQuestionAsked_ = false;
};

} // namespace tw::app
