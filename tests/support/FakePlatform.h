// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/LibraryPrompts.h"
#include "app/ProblemMessages.h"
#include "platform/Platform.h"
#include "platform/ScriptRunner.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tw::testsupport {

// Settings held in memory.
class MemorySettings : public platform::SettingsStore {
public:
    bool boolValue(std::string_view key) const override;
    std::int64_t integerValue(std::string_view key) const override;
    std::optional<std::string> textValue(std::string_view key) const override;
    void setBool(std::string_view key, bool value) override;
    void setInteger(std::string_view key, std::int64_t value) override;
    void setText(std::string_view key, std::string_view value) override;
    void remove(std::string_view key) override;
    void synchronize() override { ++synchronizeCount; }

    int synchronizeCount = 0;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

// Alerts answered by script: each answer is the index of the button chosen; with no answer
// left, the first button. Every alert shown is recorded.
class ScriptedAlerts : public platform::Alerts {
public:
    std::size_t runAlert(const platform::AlertRequest& request) override;
    std::deque<std::size_t> answers;
    std::vector<platform::AlertRequest> shown;
    // Runs while an alert is open, before it is answered (what the user does meanwhile).
    std::function<void(const platform::AlertRequest&)> whileOpen;
};

// Panels answered by script: each answer is a path or nothing (cancelled); with no answer
// left, cancelled. Every request is recorded.
class ScriptedPanels : public platform::Panels {
public:
    void runOpenPanel(const platform::OpenPanelRequest& request, Completion completion) override;
    void runSavePanel(const platform::SavePanelRequest& request, Completion completion) override;
    std::deque<std::optional<std::string>> answers;
    std::vector<platform::OpenPanelRequest> openRequests;
    std::vector<platform::SavePanelRequest> saveRequests;

private:
    std::optional<std::string> nextAnswer();
};

// A clock that moves only when told, and a scheduler on it: delays and timers run in the
// order they fall due, each at its own moment.
class VirtualClock : public platform::Clock, public platform::Scheduler {
public:
    explicit VirtualClock(double start = 800000000.0) : now_(start) {}

    double now() const override { return now_; }
    void runAfter(double seconds, std::function<void()> work) override;
    TimerId startRepeatingTimer(double interval, std::function<void()> work) override;
    void stopTimer(TimerId timer) override;

    // Moves the clock forward, running everything that falls due on the way.
    void advance(double seconds);
    std::size_t runningTimers() const;
    // The process ends: nothing it had scheduled runs.
    void dropEverything() { events_.clear(); }

private:
    struct Event {
        double due;
        std::uint64_t sequence;
        TimerId timer; // 0 for one-shot work
        double interval;
        std::function<void()> work;
    };
    double now_;
    std::uint64_t sequence_ = 0;
    TimerId nextTimer_ = 1;
    std::vector<Event> events_;
};

// A worker that runs nothing by itself: the test says when background work runs and when the
// main thread takes what was handed to it.
class ManualWorker : public platform::BackgroundWorker {
public:
    void runInBackground(std::function<void()> work) override {
        background.push_back(std::move(work));
    }
    void runOnMainThread(std::function<void()> work) override { main.push_back(std::move(work)); }
    // Runs the queued background work (on the calling thread).
    void runBackgroundWork();
    // Runs the work handed to the main thread, in order.
    void runMainThreadWork();
    // Both, until nothing is left.
    void settle();

    std::deque<std::function<void()>> background;
    std::deque<std::function<void()>> main;
};

class RecordingLog : public platform::Log {
public:
    void line(std::string_view text) override { lines.emplace_back(text); }
    bool contains(std::string_view part) const;
    std::vector<std::string> lines;
};

// Records every script; each succeeds or fails as told.
class RecordingScriptRunner : public platform::ScriptRunner {
public:
    platform::ScriptOutcome runScript(std::string_view source) override {
        scripts.emplace_back(source);
        return {succeed, succeed ? std::string() : std::string("osascript is not available")};
    }
    bool succeed = true;
    std::vector<std::string> scripts;
};

// Every port, faked, and the bundle a controller takes.
struct FakePlatform {
    MemorySettings settings;
    ScriptedAlerts alerts;
    ScriptedPanels panels;
    VirtualClock clock;
    ManualWorker worker;
    RecordingLog log;
    platform::SourceTextCatalog texts;
    app::ProblemAlerts problems{alerts, texts};
    app::PromptAlerts prompts{alerts, texts};
    platform::Platform ports{settings, alerts, panels,   clock,  worker,
                             log,      clock,  problems, prompts};
};

} // namespace tw::testsupport
