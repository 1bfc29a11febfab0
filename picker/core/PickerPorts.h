// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"
#include "platform/Alerts.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/ScriptRunner.h"
#include "platform/SettingsStore.h"

#include <filesystem>
#include <optional>

namespace tw::picker {

// The color panel that hosts the picker: its current color, read and set at any time.
class PickerHost {
public:
    virtual ~PickerHost() = default;
    virtual ColorValue color() const = 0;
    // Makes the color the panel's color, as if the user had picked it there.
    virtual void setColor(const ColorValue& color) = 0;
};

// What the picker asks of files beside reading them.
class FileAttributes {
public:
    virtual ~FileAttributes() = default;
    virtual bool exists(const std::filesystem::path& path) const = 0;
    // Seconds since 2001-01-01; none when the attributes cannot be read.
    virtual std::optional<double> modificationDate(const std::filesystem::path& path) const = 0;
};

// The local file system.
class LocalFileAttributes final : public FileAttributes {
public:
    bool exists(const std::filesystem::path& path) const override;
    std::optional<double> modificationDate(const std::filesystem::path& path) const override;
};

// Everything the picker works through. The settings are the host application's own.
struct PickerPorts {
    PickerHost& host;
    platform::SettingsStore& settings;
    platform::Scheduler& scheduler;
    platform::Clock& clock;
    platform::Clipboard& clipboard;
    platform::Log& log;
    platform::Alerts& alerts;
    platform::ScriptRunner& scripts;
    FileAttributes& files;
};

// Where the picker finds the application's data: the application's support folder, whose
// existence says the application is installed, and the library copy it keeps for the picker.
struct PickerPaths {
    std::filesystem::path supportFolder;
    std::filesystem::path libraryCopy;
};

// The paths below a data home (the stand-in for the Application Support folder).
PickerPaths pickerPathsFor(const std::filesystem::path& dataHome);

} // namespace tw::picker
