// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopHotKeys.h"

#include "PortalGlobalShortcuts.h"
#include "ShortcutRecorder.h"
#include "X11HotKeys.h"
#include "qt/support/QtText.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tw::qt {
namespace {

// Registers nothing: a desktop with no way to take global hot keys.
class NoHotKeys final : public platform::GlobalHotKeys {
public:
    // Every call returns handle 0 and keeps no action, so nothing fires and unregisterHotKey has
    // nothing to drop.
    Handle registerHotKey(std::string_view, std::string_view, platform::KeyCombo,
                          std::function<void()>) override {
        return 0;
    }
    void unregisterHotKey(Handle) override {}
};

} // namespace

// findChildren searches the whole child tree, and the first action holding the keys among its
// shortcuts wins, whichever menu it sits in.
QString commandWithShortcut(const QWidget& window, const QKeySequence& keys) {
    for (const QAction* action : window.findChildren<QAction*>()) {
        if (action->shortcuts().contains(keys)) {
            QString name = action->text();
            // The text is cleaned for display: "&Save As..." becomes "Save As", without the
            // mnemonic marker or the trailing dots.
            name.remove(QLatin1Char('&'));
            if (name.endsWith(QStringLiteral("..."))) {
                name.chop(3);
            }
            return name;
        }
    }
    return {};
}

DesktopHotKeys::Backend DesktopHotKeys::sessionBackend() {
    // An xcb platform can still run under XWayland, so the X11 grab is tried only when no Wayland
    // display is set.
    const bool x11Session = QGuiApplication::platformName() == QLatin1String("xcb") &&
                            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (x11Session) {
        auto x11 = std::make_unique<X11HotKeys>();
        // Fallback order is X11 grab, then portal, then NoHotKeys; an X11 session whose grab is
        // unavailable still tries the portal.
        if (x11->isAvailable()) {
            return {Way::x11, std::move(x11)};
        }
    }
    // Under Wayland a key grab of XWayland only sees keys typed into X11 windows.
    auto portal = std::make_unique<PortalGlobalShortcuts>();
    if (portal->isAvailable()) {
        return {Way::portal, std::move(portal)};
    }
    return {Way::none, std::make_unique<NoHotKeys>()};
}

DesktopHotKeys::DesktopHotKeys(platform::SettingsStore& settings, platform::Scheduler& scheduler,
                               QWidget* mainWindow, Backend backend)
    : way_(backend.way), hotKeys_(std::move(backend.hotKeys)), window_(mainWindow),
      mainWindow_(mainWindow) {
    // Made in the body, after hotKeys_ and window_ exist, because the controller is handed
    // references to both.
    controller_ =
        std::make_unique<app::ShortcutActivateDemo>(settings, *hotKeys_, window_, scheduler);
}

DesktopHotKeys::~DesktopHotKeys() {
    // Destroys the controller first, while the hot keys and the window it refers to are still
    // alive.
    controller_.reset();
}

QString DesktopHotKeys::explanation() const {
    switch (way_) {
    // The X11 grab takes the keys as recorded, so there is nothing to explain and no note is
    // added.
    case Way::x11:
        return {};
    case Way::portal:
        return QObject::tr("The desktop may ask you to confirm these keys, and may let you choose "
                           "others in its own settings.");
    case Way::none:
        break;
    }
    return QObject::tr("This desktop does not let applications register global hot keys. Add "
                       "them in the desktop's own keyboard settings instead: the command "
                       "“tintwell” shows Tintwell, “tintwell --pick” picks a color from the "
                       "screen.");
}

QWidget* DesktopHotKeys::preferencesSection(QWidget* parent) {
    using Recorder = app::ShortcutActivateDemo::Recorder;
    auto* box = new QGroupBox(QObject::tr("Global hot keys"), parent);
    auto* layout = new QVBoxLayout(box);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const std::pair<Recorder, QString> rows[] = {
        {Recorder::showHide, QObject::tr("Show or hide Tintwell:")},
        {Recorder::finder, QObject::tr("Open the file manager:")},
    };
    // Non-null only with the portal backend; only then does each row get a status label for the
    // desktop's answer.
    auto* portal = dynamic_cast<PortalGlobalShortcuts*>(hotKeys_.get());
    for (const auto& [which, label] : rows) {
        auto* recorder = new ShortcutRecorder(box);
        // The object names tell the two recorders apart; each status label is named after its
        // recorder with "Status" appended.
        recorder->setObjectName(which == Recorder::showHide
                                    ? QStringLiteral("hotKeyRecorder")
                                    : QStringLiteral("hotKeyFinderRecorder"));
        const auto state = controller_->recorderState(which);
        recorder->setCombination(state.keyCode, state.flags);
        // With Way::none the recorders only show the stored combination and cannot change it.
        recorder->setEnabled(way_ != Way::none);
        recorder->setAccessibleName(label.chopped(1)); // without the colon
        // The lookup captures the QPointer, so once the main window is gone it answers an empty
        // name instead of reading a dead widget.
        recorder->setOwnShortcutLookup([window = mainWindow_](const QKeySequence& keys) -> QString {
            return window ? commandWithShortcut(*window, keys) : QString();
        });
        QObject::connect(recorder, &ShortcutRecorder::combinationChanged, box,
                         [this, which = which](std::uint64_t flags, std::int32_t keyCode) {
                             controller_->recorderDidChange(which, flags, keyCode);
                         });
        auto* field = new QVBoxLayout;
        field->setSpacing(2);
        field->addWidget(recorder);
        form->addRow(label, field);
        if (portal != nullptr) {
            // What the desktop answered for this hot key: one it left out is not registered.
            auto* status = new QLabel(box);
            status->setObjectName(recorder->objectName() + QStringLiteral("Status"));
            status->setWordWrap(true);
            const QString name =
                qs(which == Recorder::showHide ? app::ShortcutActivateDemo::kHotKey
                                               : app::ShortcutActivateDemo::kHotKeyFinder);
            const auto update = [this, portal, status, name, which = which] {
                // A negative key code means no combination is recorded, so a missing binding is
                // then not a refusal.
                const bool recorded = controller_->recorderState(which).keyCode >= 0;
                // No warning appears while the desktop has not answered; only a settled answer
                // that lacks the name counts as a refusal.
                const bool refused = recorded && portal->isSettled() && !portal->isBound(name);
                status->setText(refused ? QObject::tr("Not registered: the desktop did not take "
                                                      "this hot key.")
                                        : QString());
                status->setVisible(refused);
            };
            update();
            // Connected with the label as context, so the update stops with the label and reruns
            // on each new answer from the desktop.
            QObject::connect(portal, &PortalGlobalShortcuts::boundChanged, status, update);
            field->addWidget(status);
        }
    }
    const QString note = explanation();
    // The note goes below the form, and only for ways that need one; explanation() returns empty
    // for X11.
    if (!note.isEmpty()) {
        auto* text = new QLabel(note, box);
        text->setObjectName(QStringLiteral("hotKeysNote"));
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    return box;
}

} // namespace tw::qt
