// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/UpdateFeed.h"
#include "platform/UpdateCheck.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class QNetworkReply;
class QWidget;

namespace tw::qt {

// The software-update check: reads the update feed at the build's feed address in the
// background and, when it names a newer version, shows it with its notes and a download
// button. No address, no check. Only HTTPS is used (plain HTTP only to this machine).
class FeedUpdateCheck final : public QObject, public platform::UpdateCheck {
    Q_OBJECT

public:
    FeedUpdateCheck(QUrl feedAddress, QString runningVersion);

    void checkInBackground() override;

    // Where a newer version goes (the dialog by default; tests look).
    void setOfferHandler(std::function<void(const app::UpdateItem&)> handler) {
        offer_ = std::move(handler);
    }
    void setParentWindow(QWidget* window) { parent_ = window; }

    // Whether the address may be fetched.
    static bool isAllowedAddress(const QUrl& address);

Q_SIGNALS:
    // The check ended (with or without a newer version); error is empty when the feed was read.
    void finished(const QString& error);

private:
    void showOffer(const app::UpdateItem& item);

    QUrl address_;
    QString runningVersion_;
    QNetworkAccessManager network_;
    QPointer<QNetworkReply> reply_;
    QPointer<QWidget> parent_;
    std::function<void(const app::UpdateItem&)> offer_;
};

} // namespace tw::qt
