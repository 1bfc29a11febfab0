// SPDX-License-Identifier: GPL-3.0-or-later
// The color-picker plug-in: installation, removal, the one-time refresh after an update and
// the library copy inside the installed bundle.

#include "AppDelegate.h"
#include "AppSettingKeys.h"
#include "PluginFiles.h"
#include "ProblemMessages.h"
#include "WebAddresses.h"
#include "WordedAlert.h"
#include "library/ArchiveFiles.h"
#include "library/KeyedArchiveError.h"
#include "library/RecordKeys.h"

namespace tw::app {

namespace {

// Delay in seconds before the save scheduled after a plug-in refresh.
constexpr double kRefreshSaveDelay = 1.3;

} // namespace

std::filesystem::path AppDelegate::installedPluginPath() const {
    return configuration_.colorPickerFolder / kPluginBundleName;
}

std::filesystem::path AppDelegate::pluginLibraryCopyPath() const {
    // The library copy sits in the installed bundle's Contents/Resources folder, under the
    // library's own file name.
    return installedPluginPath() / "Contents" / "Resources" / library::kLibraryFileName;
}

// Fails with `pluginNotInBuild` when no source bundle is configured; otherwise the whole source
// folder is copied into the color-picker folder.
platform::Expected<void> AppDelegate::installPluginBundle() {
    if (!configuration_.pluginBundleSource) {
        return platform::Problem{platform::ProblemKind::pluginNotInBuild, {}, {}, {}};
    }
    return copyFolder(*configuration_.pluginBundleSource, installedPluginPath());
}

void AppDelegate::writePluginLibraryCopy(const std::vector<std::uint8_t>& bytes) {
    // Only into an installed bundle; a failed write is ignored.
    std::error_code ec;
    // The folder check keeps the copy from being written when no bundle is installed.
    if (std::filesystem::is_directory(pluginLibraryCopyPath().parent_path(), ec)) {
        static_cast<void>(library::writeFileAtomically(pluginLibraryCopyPath(), bytes));
    }
}

// The stored menu text names the opposite of the current state.
void AppDelegate::updateEnablePickerString() {
    auto& settings = ports_.core.settings;
    settings.setText(settings::kPickerEnabledString, settings.boolValue(settings::kPickerEnabled)
                                                         ? "Disable ColorPicker Plugin"
                                                         : "Enable ColorPicker Plugin");
    settings.synchronize();
}

// Works as a toggle. The installed bundle is removed in both directions; when the plug-in was
// enabled, it is only disabled.
void AppDelegate::allowColorPickerAction() {
    auto& settings = ports_.core.settings;
    removeIfPresent(installedPluginPath());
    if (settings.boolValue(settings::kPickerEnabled)) {
        settings.setBool(settings::kPickerEnabled, false);
        updateEnablePickerString();
        return;
    }
    const auto answer = ports_.core.alerts.runAlert(wordedAlert(
        ports_.texts, "Enable ColorPicker Plugin",
        "This will install the Tintwell PRO Color Picker Plugin and enable the integration with "
        "the Tintwell PRO library.\n\nThis way you can access all your Tintwell PRO Application "
        "palettes and schemes in Tintwell's color panel: the one Tintwell opens, and the one "
        "any program, script or desktop shortcut opens with the command "
        "tintwell-colorpanel. Other applications such as GIMP or Inkscape keep their own "
        "color dialogs and do not show it.\n\nYou need to close and reopen a color panel "
        "that is open now in order for the changes to take effect.",
        {"Enable Plugin", "Cancel"}));
    // "Enable Plugin" is button 0; cancelling leaves the plug-in removed and disabled.
    if (answer != 0) {
        return;
    }
    // A failed install is only logged; enabling goes on and the setting still becomes true.
    if (const auto installed = installPluginBundle(); !installed) {
        ports_.core.log.line("ERROR: " + problemLogText(installed.problem()));
    }
    // The copy is written from the library as loaded; before the load it waits for it.
    store_->whenLoaded([this] {
        // An encoding failure of the library copy is logged and nothing is written.
        try {
            writePluginLibraryCopy(
                library::encodeSingleKeyArchive(library::keys::kPalettes, store_->palettes()));
        } catch (const library::KeyedArchiveError& e) {
            ports_.core.log.line(std::string("ERROR: ") + e.what());
        }
    });
    settings.setBool(settings::kPickerEnabled, true);
    settings.synchronize();
    updateEnablePickerString();
}

// Runs only when the plug-in is enabled and the update flag is unset. It reinstalls a fresh bundle
// and sets the flag after the alert returns, so later starts skip it.
void AppDelegate::refreshPluginAtStartUp() {
    auto& settings = ports_.core.settings;
    if (settings.boolValue(settings::kPickerUpdateDone) ||
        !settings.boolValue(settings::kPickerEnabled)) {
        return;
    }
    removeIfPresent(installedPluginPath());
    if (const auto installed = installPluginBundle(); !installed) {
        ports_.core.log.line(problemLogText(installed.problem()));
    }
    // saveData itself waits for the start-up load when it comes due before it.
    ports_.core.scheduler.runAfter(kRefreshSaveDelay, [this] { store_->saveData(); });
    ports_.core.alerts.runAlert(wordedAlert(
        ports_.texts, "Color Picker Plugin Updated",
        "The Tintwell Application Color Picker Plugin (what a stupid name) was updated as well. "
        "You need to restart open applications with access to the color panel in order for the "
        "changes to take effect.",
        {"OK"}));
    settings.setBool(settings::kPickerUpdateDone, true);
}

void AppDelegate::colorPickerHelp() {
    ports_.core.alerts.runAlert(wordedAlert(
        ports_.texts, "About Color Picker Plugin",
        "The color-picker plug-in adds a Tintwell pane to the color panel, so that every palette "
        "and scheme of your Tintwell library can be reached from any application that uses the "
        "color panel.",
        {"OK"}));
}

void AppDelegate::downloadColorPickerAction() {
    // Opens the color-picker web page through the workspace.
    ports_.workspace.openAddress(web::kColorPickerPage);
}

} // namespace tw::app
