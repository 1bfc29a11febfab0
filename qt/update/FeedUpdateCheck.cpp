// SPDX-License-Identifier: GPL-3.0-or-later
#include "FeedUpdateCheck.h"

#include "qt/support/QtText.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHostAddress>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <cstdio>

namespace tw::qt {

FeedUpdateCheck::FeedUpdateCheck(QUrl feedAddress, QString runningVersion)
    : address_(std::move(feedAddress)), runningVersion_(std::move(runningVersion)) {
    // The dialog is the default receiver of a newer version; setOfferHandler replaces it.
    offer_ = [this](const app::UpdateItem& item) { showOffer(item); };
}

bool FeedUpdateCheck::isAllowedAddress(const QUrl& address) {
    // An address without a host, such as a file URL, is refused before its scheme is looked at.
    if (!address.isValid() || address.host().isEmpty()) {
        return false;
    }
    if (address.scheme() == QLatin1String("https")) {
        return true;
    }
    const QHostAddress host(address.host());
    return address.scheme() == QLatin1String("http") &&
           (host.isLoopback() || address.host() == QLatin1String("localhost"));
}

void FeedUpdateCheck::checkInBackground() {
    // An empty address means no check. A reply still under way makes the call do nothing, so
    // checks never overlap; reply_ is a QPointer and turns null once the last reply has been
    // deleted.
    if (address_.isEmpty() || reply_) {
        return;
    }
    if (!isAllowedAddress(address_)) {
        std::fprintf(stderr, "ERROR: update feed address not allowed: %s\n",
                     qPrintable(address_.toString()));
        // finished is emitted on refusal too, so a caller waiting for the check still learns that
        // it ended.
        Q_EMIT finished(QStringLiteral("address not allowed"));
        return;
    }
    QNetworkRequest request(address_);
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // The transfer is given up after 30000 ms without data, and the reply then ends with an error.
    request.setTransferTimeout(30000);
    reply_ = network_.get(request);
    // The feed is small: a larger answer is cut off and not read.
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // Either the bytes received so far or the announced total is enough to abort. The total is
        // -1 when unknown, so it never trips the limit. The property marks the abort as the size
        // limit's.
        if (reply_ && (received > static_cast<qint64>(app::kMaximumFeedSize) ||
                       total > static_cast<qint64>(app::kMaximumFeedSize))) {
            reply_->setProperty("tooLarge", true);
            reply_->abort();
        }
    });
    // The reply stays readable until control returns to the event loop; after deleteLater has run,
    // reply_ is null and a new check may start.
    connect(reply_, &QNetworkReply::finished, this, [this, reply = reply_] {
        reply->deleteLater();
        // Tested before error(), because an aborted reply also carries a cancel error and the size
        // message should be the one reported.
        if (reply->property("tooLarge").toBool()) {
            Q_EMIT finished(QStringLiteral("the update feed is too large"));
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            Q_EMIT finished(reply->errorString());
            return;
        }
        const QByteArray body = reply->readAll();
        const app::UpdateFeedResult feed = app::parseUpdateFeed(
            std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
        // A feed that does not parse ends the check with the parser's message, which is also
        // written to stderr.
        if (!feed.error.empty()) {
            std::fprintf(stderr, "XMLParser error: %s\n", feed.error.c_str());
            Q_EMIT finished(qs(feed.error));
            return;
        }
        // Without a newer item there is no offer, but the check still ends with an empty error.
        if (const auto newer = app::newerUpdate(feed.items, ss(runningVersion_))) {
            offer_(*newer);
        }
        Q_EMIT finished(QString());
    });
}

void FeedUpdateCheck::showOffer(const app::UpdateItem& item) {
    // parent_ becomes null if its window is gone, and the dialog is then top-level;
    // WA_DeleteOnClose frees it when closed.
    auto* dialog = new QDialog(parent_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Software Update"));
    // The short version is shown when the feed gives one, otherwise the full version.
    const QString shown = qs(item.shortVersion.empty() ? item.version : item.shortVersion);
    auto* layout = new QVBoxLayout(dialog);
    auto* heading = new QLabel(
        tr("<b>A new version of Tintwell is available!</b><br>Tintwell %1 is now available; you "
           "have %2.")
            .arg(shown.toHtmlEscaped(), runningVersion_.toHtmlEscaped()),
        dialog);
    layout->addWidget(heading);
    // The notes are shown as rich text; nothing in them is fetched or run.
    auto* notes = new QTextBrowser(dialog);
    // Clicking a link in the notes does nothing.
    notes->setOpenLinks(false);
    notes->setHtml(qs(item.notes));
    notes->setMinimumSize(420, 220);
    layout->addWidget(notes);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* download = buttons->addButton(tr("Download"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Later"), QDialogButtonBox::RejectRole);
    download->setDefault(true);
    const QUrl address(qs(item.downloadAddress));
    // Only http and https addresses enable the button, so openUrl never receives another scheme or
    // an empty address.
    download->setEnabled(address.scheme() == QLatin1String("https") ||
                         address.scheme() == QLatin1String("http"));
    connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, address] {
        QDesktopServices::openUrl(address);
        dialog->accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->show();
}

} // namespace tw::qt
