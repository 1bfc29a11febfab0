// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Beep.h"
#include "platform/PdfExport.h"
#include "platform/ProcessControl.h"
#include "platform/UpdateCheck.h"
#include "platform/WebView.h"
#include "platform/Workspace.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>

namespace tw::qt {

class QtBeep final : public platform::Beep {
public:
    void beep() override;
};

// Opens addresses in the default browser (through xdg-open); starts programs detached.
class QtWorkspace final : public platform::Workspace {
public:
    // Hears of an address that could not be opened, with the reason.
    using FailureHandler = std::function<void(const std::string& address, const std::string&)>;
    void setFailureHandler(FailureHandler handler) { *failed_ = std::move(handler); }

    void openAddress(std::string_view address) override;
    void launchApplication(std::string_view identifier) override;

private:
    // Shared with the running xdg-open processes, which may outlive this object.
    std::shared_ptr<FailureHandler> failed_ = std::make_shared<FailureHandler>();
};

// The process itself: foreground state, relaunch, normal end.
class QtProcessControl final : public platform::ProcessControl {
public:
    explicit QtProcessControl(QString executablePath)
        : executablePath_(std::move(executablePath)) {}
    void becomeForegroundApplication() override;
    void startRelaunchProcess() override;
    void terminate() override;

private:
    QString executablePath_;
};

// No update feed is configured in this build: nothing is checked.
class NoUpdateCheck final : public platform::UpdateCheck {
public:
    void checkInBackground() override {}
};

class QtPdfExport final : public platform::PdfExport {
public:
    platform::Expected<void> exportPage(const std::string& html, const std::string& path) override;
};

} // namespace tw::qt
