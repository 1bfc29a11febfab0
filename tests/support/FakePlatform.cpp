// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakePlatform.h"

#include <algorithm>

namespace tw::testsupport {

// Missing keys, "0" and empty text read as false; any other stored text reads as true.
bool MemorySettings::boolValue(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() && it->second != "0" && !it->second.empty();
}

// std::stoll takes the leading number, so "42px" gives 42; text with no leading number, or one
// beyond 64 bits, throws and reads as 0, as a missing key does.
std::int64_t MemorySettings::integerValue(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return 0;
    }
    try {
        return std::stoll(it->second);
    } catch (...) {
        return 0;
    }
}

std::optional<std::string> MemorySettings::textValue(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void MemorySettings::setBool(std::string_view key, bool value) {
    setText(key, value ? "1" : "0");
}

void MemorySettings::setInteger(std::string_view key, std::int64_t value) {
    setText(key, std::to_string(value));
}

// Every setter ends here; the map's transparent std::less<> lets lookups take a string_view, but
// insertion needs an owned key.
void MemorySettings::setText(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
}

void MemorySettings::remove(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    }
}

// The request is recorded before whileOpen runs, so that callback already sees it in shown;
// answers are used first in, first out.
std::size_t ScriptedAlerts::runAlert(const platform::AlertRequest& request) {
    shown.push_back(request);
    if (whileOpen) {
        whileOpen(request);
    }
    if (answers.empty()) {
        return 0;
    }
    const std::size_t answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPanels::nextAnswer() {
    if (answers.empty()) {
        return std::nullopt;
    }
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

// The completion runs before this returns, after the request is recorded.
void ScriptedPanels::runOpenPanel(const platform::OpenPanelRequest& request,
                                  Completion completion) {
    openRequests.push_back(request);
    completion(nextAnswer());
}

void ScriptedPanels::runSavePanel(const platform::SavePanelRequest& request,
                                  Completion completion) {
    saveRequests.push_back(request);
    completion(nextAnswer());
}

// Timer id 0 marks one-shot work; the sequence breaks ties between events due together, in
// scheduling order.
void VirtualClock::runAfter(double seconds, std::function<void()> work) {
    events_.push_back({now_ + seconds, sequence_++, 0, 0.0, std::move(work)});
}

platform::Scheduler::TimerId VirtualClock::startRepeatingTimer(double interval,
                                                               std::function<void()> work) {
    const TimerId id = nextTimer_++;
    events_.push_back({now_ + interval, sequence_++, id, interval, std::move(work)});
    return id;
}

void VirtualClock::stopTimer(TimerId timer) {
    // An unknown id removes nothing; called from the timer's own work, it removes the already
    // re-armed event so it fires no more.
    std::erase_if(events_, [timer](const Event& e) { return e.timer == timer; });
}

std::size_t VirtualClock::runningTimers() const {
    return static_cast<std::size_t>(
        std::count_if(events_.begin(), events_.end(), [](const Event& e) { return e.timer != 0; }));
}

// Each turn runs the earliest event due by end, including work scheduled during this call.
// Example: from 0, a 1 s repeating timer and advance(2.5) fire at 1 and 2; due time 3 passes end,
// so now stops at 2.5.
void VirtualClock::advance(double seconds) {
    const double end = now_ + seconds;
    for (;;) {
        auto next =
            std::min_element(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
                return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
            });
        if (next == events_.end() || next->due > end) {
            break;
        }
        // Copied because erasing or re-arming changes the vector, and the work may stop the timer
        // or schedule more.
        Event event = *next;
        now_ = event.due;
        if (event.timer == 0) {
            events_.erase(next);
        } else {
            next->due += event.interval; // re-armed before the call, which may stop it
            next->sequence = sequence_++;
        }
        event.work();
    }
    now_ = end;
}

// Work is popped before it runs, so work that queues more is appended and run in this same loop.
void ManualWorker::runBackgroundWork() {
    while (!background.empty()) {
        auto work = std::move(background.front());
        background.pop_front();
        work();
    }
}

void ManualWorker::runMainThreadWork() {
    while (!main.empty()) {
        auto work = std::move(main.front());
        main.pop_front();
        work();
    }
}

// Alternates until both queues are empty, so chains of work passed between background and main
// thread complete.
void ManualWorker::settle() {
    while (!background.empty() || !main.empty()) {
        runBackgroundWork();
        runMainThreadWork();
    }
}

bool RecordingLog::contains(std::string_view part) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

} // namespace tw::testsupport
