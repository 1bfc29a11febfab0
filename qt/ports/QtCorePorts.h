// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Alerts.h"
#include "platform/BackgroundWorker.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Panels.h"
#include "platform/Scheduler.h"
#include "platform/ScriptRunner.h"
#include "platform/SettingsStore.h"
#include "preview/PreviewSettings.h"

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>

namespace tw::qt {

// The settings in an INI file in the application's config location; key names as they are.
class QtSettingsStore final : public platform::SettingsStore, public PreviewSettings {
public:
    // Without a path: <config home>/Tintwell/Tintwell.conf.
    explicit QtSettingsStore(const QString& path = QString());

    bool boolValue(std::string_view key) const override;
    std::int64_t integerValue(std::string_view key) const override;
    std::optional<std::string> textValue(std::string_view key) const override;
    void setBool(std::string_view key, bool value) override;
    void setInteger(std::string_view key, std::int64_t value) override;
    void setText(std::string_view key, std::string_view value) override;
    void remove(std::string_view key) override;
    void synchronize() override;

    std::optional<SettingsValue> objectForKey(std::string_view key) const override;
    void setObjectForKey(std::string_view key, SettingsValue value) override;
    void removeObjectForKey(std::string_view key) override;
    void registerDefaults(const std::map<std::string, SettingsValue>& defaults) override;

    QString fileName() const { return settings_.fileName(); }

private:
    QVariant value(std::string_view key) const;
    mutable QSettings settings_;
    std::map<std::string, SettingsValue, std::less<>> defaults_;
};

// Modal message boxes; the first button is the default.
class QtAlerts final : public platform::Alerts {
public:
    void setParentWindow(QWidget* parent) { parent_ = parent; }
    std::size_t runAlert(const platform::AlertRequest& request) override;

private:
    QPointer<QWidget> parent_;
};

// The desktop's file dialogs. They open in the folder used last (kept in the settings when
// a store is given).
class QtPanels final : public platform::Panels {
public:
    void setParentWindow(QWidget* parent) { parent_ = parent; }
    void setSettings(platform::SettingsStore* settings) { settings_ = settings; }
    void runOpenPanel(const platform::OpenPanelRequest& request, Completion completion) override;
    void runSavePanel(const platform::SavePanelRequest& request, Completion completion) override;

    // The folder the next dialog opens in; empty for the dialog's own choice.
    QString startFolder() const;

private:
    void runSavePanelWithTypes(const platform::SavePanelRequest& request, Completion completion);

    void rememberFolderOf(const QString& path, bool isFolder);
    QPointer<QWidget> parent_;
    platform::SettingsStore* settings_ = nullptr;
};

inline constexpr const char* kLastPanelFolderKey = "lastPanelFolder";

// Delays and timers on the main thread's event loop.
class QtScheduler final : public platform::Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    void runAfter(double seconds, std::function<void()> work) override;
    TimerId startRepeatingTimer(double interval, std::function<void()> work) override;
    void stopTimer(TimerId timer) override;

private:
    QObject context_;
    std::map<TimerId, std::unique_ptr<QTimer>> timers_;
    TimerId next_ = 1;
};

// Work on Qt's shared thread pool; results queued to the main thread.
class QtBackgroundWorker final : public platform::BackgroundWorker {
public:
    void runInBackground(std::function<void()> work) override;
    void runOnMainThread(std::function<void()> work) override;
};

class StandardErrorLog final : public platform::Log {
public:
    void line(std::string_view text) override;
};

class SystemClock final : public platform::Clock {
public:
    double now() const override;
};

class QtClipboard final : public platform::Clipboard {
public:
    void copyPlainText(std::string_view text) override;
    std::optional<std::string> plainText() const override;
};

// AppleScript through the machine's osascript, found on the search path; without it every
// script fails and says so.
class OsascriptRunner final : public platform::ScriptRunner {
public:
    platform::ScriptOutcome runScript(std::string_view source) override;
    bool isAvailable() const override;
};

} // namespace tw::qt
