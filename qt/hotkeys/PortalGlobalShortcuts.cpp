// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortalGlobalShortcuts.h"

#include "KeyNames.h"
#include "qt/picking/PortalColorPick.h"
#include "qt/support/QtText.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTimer>
#include <algorithm>

namespace {

// One entry of BindShortcuts' a(sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap options;
};

// Writes one entry as the D-Bus structure (sa{sv}): the id, then its options map.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.options;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.options;
    argument.endStructure();
    return argument;
}

} // namespace

// Lets PortalShortcut sit in a QVariant, which shortcutList and qdbus_cast in handleBindResponse
// rely on.
Q_DECLARE_METATYPE(PortalShortcut)

namespace tw::qt {
namespace {

const QString kDesktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

QString PortalGlobalShortcuts::triggerText(platform::KeyCombo combo) {
    // A key with no known name gives no trigger text, and shortcutList then sends no
    // preferred_trigger for it.
    const QString key = keyNameForKeyCode(combo.keyCode);
    if (key.isEmpty()) {
        return {};
    }
    QStringList parts;
    if (combo.modifiers & platform::classic::command) {
        parts << QStringLiteral("CTRL");
    }
    if (combo.modifiers & platform::classic::option) {
        parts << QStringLiteral("ALT");
    }
    if (combo.modifiers & platform::classic::shift) {
        parts << QStringLiteral("SHIFT");
    }
    if (combo.modifiers & platform::classic::control) {
        parts << QStringLiteral("LOGO");
    }
    // Unlike comboText, the key keeps its keysym case: code 54 with command and shift gives
    // "CTRL+SHIFT+c".
    parts << key;
    return parts.join(QLatin1Char('+'));
}

PortalGlobalShortcuts::PortalGlobalShortcuts(QDBusConnection bus, QString service,
                                             QString applicationId)
    : bus_(std::move(bus)), service_(std::move(service)), applicationId_(std::move(applicationId)) {
    // Registered here, before any call marshals the shortcut list or unpacks the bind answer.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

PortalGlobalShortcuts::~PortalGlobalShortcuts() = default;

bool PortalGlobalShortcuts::isAvailable() {
    // available_ starts at -1 for "not asked"; after the first probe it holds 0 or 1 and is never
    // asked again, even after a failure.
    if (available_ < 0) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            service_, kDesktopPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << kInterface << QStringLiteral("version");
        // The probe reads the interface's version property with a blocking call of up to three
        // seconds; any non-error reply counts as available.
        available_ = bus_.isConnected() &&
                     bus_.call(get, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
    }
    return available_ == 1;
}

platform::GlobalHotKeys::Handle
PortalGlobalShortcuts::registerHotKey(std::string_view, std::string_view name,
                                      platform::KeyCombo combo, std::function<void()> action) {
    if (!isAvailable()) {
        // Without the portal the handle is 0 and nothing is stored or bound.
        return 0;
    }
    // Handles count up from 1 and are never reused.
    const Handle handle = next_++;
    shortcuts_[handle] = {qs(name), combo, std::move(action)};
    scheduleBind();
    return handle;
}

void PortalGlobalShortcuts::unregisterHotKey(Handle handle) {
    // Unknown handles change nothing and start no new binding.
    if (shortcuts_.erase(handle) != 0) {
        scheduleBind();
    }
}

void PortalGlobalShortcuts::scheduleBind() {
    // Cleared at once, so status labels stop trusting the previous answer while the new one is
    // pending.
    settled_ = false;
    // Changes that come together (the start-up's two hot keys) make one binding.
    if (!bindScheduled_) {
        bindScheduled_ = true;
        // The zero-delay single shot runs after the current event handling, so every change made
        // before then ends up in one bind().
        QTimer::singleShot(0, this, [this] {
            bindScheduled_ = false;
            bind();
        });
    }
}

QString PortalGlobalShortcuts::request(const QString& token, const char* slot) {
    // Only one request's Response is listened to; the previous subscription is dropped so a late
    // answer cannot reach the new slot.
    if (!pendingRequest_.isEmpty()) {
        bus_.disconnect(service_, pendingRequest_, kRequestInterface, QStringLiteral("Response"),
                        this, pendingSlot_);
    }
    // The request path is derived from our bus name and the token before the call, so the
    // subscription exists before the desktop can answer.
    pendingRequest_ = portalRequestPath(bus_.baseService(), token);
    pendingSlot_ = slot;
    bus_.connect(service_, pendingRequest_, kRequestInterface, QStringLiteral("Response"), this,
                 slot);
    return pendingRequest_;
}

QVariant PortalGlobalShortcuts::shortcutList() const {
    QList<PortalShortcut> list;
    for (const auto& [handle, shortcut] : shortcuts_) {
        // The description is chosen by id: "hotKeyFinder" gets the file-manager text, every other
        // id the show-or-hide text.
        QVariantMap options{
            {QStringLiteral("description"), shortcut.id == QLatin1String("hotKeyFinder")
                                                ? tr("Open the file manager")
                                                : tr("Show or hide Tintwell")}};
        const QString trigger = triggerText(shortcut.combo);
        if (!trigger.isEmpty()) {
            options[QStringLiteral("preferred_trigger")] = trigger;
        }
        list << PortalShortcut{shortcut.id, options};
    }
    return QVariant::fromValue(list);
}

void PortalGlobalShortcuts::bind() {
    if (busy_) {
        // A request is still out; the change is bound again once that answer arrives.
        dirty_ = true; // bound again once the desktop has answered
        return;
    }
    dirty_ = false;
    // Each binding begins by closing the old session, so every change yields a fresh session.
    closeSession();
    if (shortcuts_.empty()) {
        // With no hot keys left there is nothing to ask for; an empty set counts as fully bound
        // and settled.
        bound_ = true;
        settled_ = true;
        boundNames_.clear();
        Q_EMIT boundChanged();
        return;
    }
    createSession();
}

void PortalGlobalShortcuts::closeSession() {
    if (session_.isEmpty()) {
        return;
    }
    // The hot keys of the old session go with it.
    bus_.asyncCall(QDBusMessage::createMethodCall(service_, session_,
                                                  QStringLiteral("org.freedesktop.portal.Session"),
                                                  QStringLiteral("Close")));
    session_.clear();
}

void PortalGlobalShortcuts::createSession() {
    busy_ = true;
    // The registry call is made only before the first token, so at most once per object; its reply
    // is not awaited.
    if (tokens_ == 0) {
        // Where the desktop keeps a registry of host applications, say who we are first.
        QDBusMessage registration = QDBusMessage::createMethodCall(
            service_, kDesktopPath, QStringLiteral("org.freedesktop.host.portal.Registry"),
            QStringLiteral("Register"));
        registration << applicationId_ << QVariantMap();
        bus_.asyncCall(registration);
    }

    // Every request gets a new token number, so each request path differs from the ones before.
    const QString token = QStringLiteral("tintwell_session_%1").arg(++tokens_);
    request(token, SLOT(handleSessionResponse(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(service_, kDesktopPath, kInterface,
                                                       QStringLiteral("CreateSession"));
    // KDE Plasma 5.27 binds the hot keys given here, and only those; it names its registry's
    // entry after the session token, which therefore stays the same from session to session.
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), QStringLiteral("tintwell")},
                        {QStringLiteral("shortcuts"), shortcutList()}};
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        // A failed call is handled only if no Response has already settled it; code 2 then takes
        // the no-session path.
        if (watcher->isError() && busy_ && session_.isEmpty()) {
            handleSessionResponse(2, {});
        }
    });
}

void PortalGlobalShortcuts::handleSessionResponse(uint response, const QVariantMap& results) {
    // Response 0 means success; the session handle may arrive as a string or as an object path, so
    // both are tried.
    if (response == 0) {
        session_ = results.value(QStringLiteral("session_handle")).toString();
        if (session_.isEmpty()) {
            session_ =
                results.value(QStringLiteral("session_handle")).value<QDBusObjectPath>().path();
        }
    }
    // Also reached for any non-zero response or a reply without a handle.
    if (session_.isEmpty()) {
        // No session: nothing is bound.
        busy_ = false;
        bound_ = false;
        settled_ = true;
        boundNames_.clear();
        Q_EMIT boundChanged();
        if (dirty_) {
            // Changes made while this request was out are bound now.
            bind();
        }
        return;
    }
    // Activated is subscribed once for the object's lifetime; sessions made later reuse it.
    if (!listening_) {
        listening_ = true;
        bus_.connect(service_, kDesktopPath, kInterface, QStringLiteral("Activated"), this,
                     SLOT(handleActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    }
    bindInSession();
}

void PortalGlobalShortcuts::bindInSession() {
    const QString token = QStringLiteral("tintwell_bind_%1").arg(++tokens_);
    request(token, SLOT(handleBindResponse(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(service_, kDesktopPath, kInterface,
                                                       QStringLiteral("BindShortcuts"));
    // BindShortcuts takes the session path, the same shortcut list as CreateSession, an empty
    // parent window and the request token.
    call << QVariant::fromValue(QDBusObjectPath(session_)) << shortcutList() << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        // Once the Response has cleared busy_, a late error from the call is ignored.
        if (watcher->isError() && busy_) {
            handleBindResponse(2, {});
        }
    });
}

void PortalGlobalShortcuts::handleBindResponse(uint response, const QVariantMap& results) {
    busy_ = false;
    // Cleared first, so any failure leaves no hot key counted as bound.
    boundNames_.clear();
    if (response == 0) {
        // a(sa{sv}): what the desktop bound.
        const auto list =
            qdbus_cast<QList<PortalShortcut>>(results.value(QStringLiteral("shortcuts")));
        for (const PortalShortcut& shortcut : list) {
            boundNames_ << shortcut.id;
        }
    }
    // bound_ holds only if every requested id appears in the desktop's answer; extra ids in the
    // answer do not matter.
    bound_ = std::all_of(shortcuts_.begin(), shortcuts_.end(), [this](const auto& entry) {
        return boundNames_.contains(entry.second.id);
    });
    settled_ = true;
    Q_EMIT boundChanged();
    if (dirty_) {
        bind();
    }
}

void PortalGlobalShortcuts::handleActivated(const QDBusObjectPath& session,
                                            const QString& shortcutId, qulonglong,
                                            const QVariantMap&) {
    // Activations from any other session, including one already closed, are ignored.
    if (session.path() != session_) {
        return;
    }
    for (const auto& [handle, shortcut] : shortcuts_) {
        if (shortcut.id == shortcutId) {
            auto action = shortcut.action; // the action may replace the hot keys
            action();
            // Returns right away, since the action may have changed shortcuts_ and the loop must
            // not go on.
            return;
        }
    }
}

} // namespace tw::qt
