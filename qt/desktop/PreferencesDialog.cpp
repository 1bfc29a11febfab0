// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreferencesDialog.h"

#include "QtColors.h"
#include "app/AppSettingKeys.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace tw::qt {

namespace keys = app::settings;

// Builds a preferences dialog whose controls start from the settings store and write back to it at
// every change. Each write is followed by the matching application action, so the change takes
// effect at once. The colors, window and picker plug-in groups come first, then any sections the
// caller adds, then a Close button that only rejects: there is no separate apply step. Where the
// desktop has no tray, the tray and tray-only controls are disabled and a wrapped note says why.
// The resize handler raises the minimum height so that such wrapped notes stay fully visible.
QString PreferencesDialog::noTrayHostText() {
    return tr("This desktop shows no tray icons (no status notifier host is running; on GNOME "
              "the AppIndicator extension adds one), so Tintwell has no tray item and keeps its "
              "taskbar entry.");
}

void PreferencesDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Wrapped notes take more lines in a narrower dialog than its size was made for (the
    // desktop decides the width): the dialog is at least as tall as its content at this width.
    const int needed = layout() != nullptr ? layout()->totalHeightForWidth(width()) : -1;
    // The minimum is only ever raised here, since needed exceeds the height and so the old minimum
    // too. A later, wider size keeps the larger minimum.
    if (needed > height()) {
        setMinimumHeight(needed);
    }
}

PreferencesDialog::PreferencesDialog(app::AppDelegate& app, platform::SettingsStore& settings,
                                     QWidget* parent,
                                     const std::function<void(QDialog&, QLayout&)>& extraSections,
                                     std::optional<bool> trayHost)
    : QDialog(parent) {
    setWindowTitle(tr("Preferences"));
    auto* layout = new QVBoxLayout(this);

    auto* colors = new QGroupBox(tr("Colors"), this);
    auto* colorForm = new QFormLayout(colors);
    auto* copy = new QCheckBox(tr("Copy the code string on every change"), colors);
    copy->setChecked(settings.boolValue(keys::kCopyAutomatically));
    colorForm->addRow(copy);
    auto* convert = new QCheckBox(tr("Convert picked colors to"), colors);
    convert->setChecked(settings.boolValue(keys::kConvertColor));
    auto* space = new QComboBox(colors);
    for (const auto& choice : app.colorSpaces()) {
        space->addItem(qs(choice.localizedName));
    }
    // The stored integer is the position in app.colorSpaces(), the same index the activated
    // handler writes back.
    space->setCurrentIndex(static_cast<int>(settings.integerValue(keys::kSelectedColorSpace)));
    // The space only matters while converting, so the combo follows the checkbox here and again in
    // its toggled handler.
    space->setEnabled(convert->isChecked());
    space->setAccessibleName(tr("Color space to convert picked colors to"));
    colorForm->addRow(convert, space);
    layout->addWidget(colors);

    auto* window = new QGroupBox(tr("Window"), this);
    auto* windowForm = new QVBoxLayout(window);
    auto* tray = new QCheckBox(tr("Show the Tintwell item in the system tray"), window);
    tray->setChecked(!settings.boolValue(keys::kShowStatusItem)); // the item shows while false
    auto* floating = new QCheckBox(tr("Keep the main window above other windows"), window);
    floating->setChecked(settings.boolValue(keys::kUseFloatingPanel));
    auto* dock =
        new QCheckBox(tr("Run in the tray only, without a taskbar entry (restarts)"), window);
    dock->setChecked(settings.boolValue(keys::kHideDockIcon));
    windowForm->addWidget(tray);
    windowForm->addWidget(floating);
    windowForm->addWidget(dock);
    tray->setObjectName(QStringLiteral("trayItem"));
    dock->setObjectName(QStringLiteral("agentMode"));
    // A trayHost passed by the caller wins over asking the desktop; with nullopt,
    // QSystemTrayIcon::isSystemTrayAvailable decides.
    if (!trayHost.value_or(QSystemTrayIcon::isSystemTrayAvailable())) {
        // Without a tray the application would have no way back once hidden.
        tray->setEnabled(false);
        dock->setEnabled(false);
        auto* why = new QLabel(noTrayHostText(), window);
        why->setObjectName(QStringLiteral("noTrayHost"));
        why->setWordWrap(true);
        windowForm->addWidget(why);
    }
    layout->addWidget(window);

    auto* plugin = new QGroupBox(tr("Color picker plug-in"), this);
    auto* pluginForm = new QVBoxLayout(plugin);
    auto* pickerText =
        new QLabel(tr("Shows the library in Tintwell's color panel, also where another program "
                      "opens that panel with the command tintwell-colorpanel."),
                   plugin);
    pickerText->setWordWrap(true);
    // The button says what it does: "Enable ColorPicker Plugin" or "Disable ColorPicker Plugin".
    auto* pickerEnabled =
        new QPushButton(qs(settings.textValue(keys::kPickerEnabledString).value_or("")), plugin);
    // Buttons in a QDialog are auto-default, so without this Enter in the dialog would press the
    // plug-in button.
    pickerEnabled->setAutoDefault(false);
    pluginForm->addWidget(pickerText);
    pluginForm->addWidget(pickerEnabled, 0, Qt::AlignLeft);
    layout->addWidget(plugin);

    // Receives the dialog and its main layout, so added sections land between the plug-in group
    // and the Close button; an empty function adds nothing.
    if (extraSections) {
        extraSections(*this, *layout);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Connected after every initial setChecked, so building the dialog writes no setting and runs
    // no action. The lambdas keep settings and app by reference: both must outlive the dialog.
    connect(copy, &QCheckBox::toggled, this, [&settings, &app](bool on) {
        settings.setBool(keys::kCopyAutomatically, on);
        app.updateColorInfoAction();
    });
    connect(convert, &QCheckBox::toggled, this, [&settings, &app, space](bool on) {
        settings.setBool(keys::kConvertColor, on);
        space->setEnabled(on);
        app.updateColorInfoAction();
    });
    // activated fires only on a user choice, not on the setCurrentIndex made while building.
    connect(space, &QComboBox::activated, this, [&settings, &app](int index) {
        settings.setInteger(keys::kSelectedColorSpace, index);
        app.updateColorInfoAction();
    });
    connect(tray, &QCheckBox::toggled, this, [&settings, &app](bool on) {
        // Stored inverted, matching the read on the tray box: checked writes false.
        settings.setBool(keys::kShowStatusItem, !on);
        app.toggleStatusItem();
    });
    connect(floating, &QCheckBox::toggled, this, [&settings, &app](bool on) {
        settings.setBool(keys::kUseFloatingPanel, on);
        app.toggleFloatingPanel();
    });
    connect(dock, &QCheckBox::toggled, this, [&settings, &app, dock](bool on) {
        settings.setBool(keys::kHideDockIcon, on);
        app.toggleDockIcon();
        // A cancelled warning leaves the setting off: the box shows it.
        const QSignalBlocker quiet(dock);
        // The blocker stops setChecked from emitting toggled again, which would write the setting
        // and call toggleDockIcon a second time.
        dock->setChecked(settings.boolValue(keys::kHideDockIcon));
    });
    // The action itself switches the setting (after asking, when it enables the plug-in).
    connect(pickerEnabled, &QPushButton::clicked, this, [&settings, &app, pickerEnabled] {
        app.allowColorPickerAction();
        // The text is re-read because the action may have switched the stored label.
        pickerEnabled->setText(qs(settings.textValue(keys::kPickerEnabledString).value_or("")));
    });
}

} // namespace tw::qt
