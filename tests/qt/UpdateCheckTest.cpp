// SPDX-License-Identifier: GPL-3.0-or-later
// The update check against a feed served on this machine.

#include "qt/update/FeedUpdateCheck.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace tw::qt {
namespace {

// Answers every request with the same body.
class FeedServer {
public:
    // Listens on the loopback address at a port the system picks. Each connection adds one to
    // requests. The reply goes out when the client's data arrives, not on connect, so the client
    // has already sent its request. The request is read and thrown away unparsed, and the same 200
    // reply with the body is written back.
    explicit FeedServer(QByteArray body) : body_(std::move(body)) {
        server_.listen(QHostAddress::LocalHost);
        // Using server_ as the context ends this connection when server_ is destroyed, so the
        // handler never runs on a destroyed FeedServer.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            ++requests;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: " +
                    QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
                // Pending written bytes are still sent before the socket closes; with "Connection:
                // close" the client then takes the end of the stream as the end of the reply.
                socket->disconnectFromHost();
            });
        });
    }
    QUrl address() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(server_.serverPort()));
    }
    // Counts connections, not requests read.
    int requests = 0;

private:
    QByteArray body_;
    QTcpServer server_;
};

// One item whose enclosure carries version 0.2.0; the tests expect its description as the notes
// and its enclosure url as the download address.
const QByteArray kFeed = R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
<item><title>Tintwell 0.2</title><description>Better picking.</description>
<enclosure url="https://example.org/tintwell-0.2.deb" sparkle:version="0.2.0"/></item>
</channel></rss>)";

// An empty error means the check finished without a problem; "no answer" means finished never
// came.
struct Outcome {
    QString error;
    std::vector<app::UpdateItem> offers;
};

Outcome check(const QUrl& address, const QString& running) {
    FeedUpdateCheck updates(address, running);
    Outcome outcome;
    // The handler captures outcome by reference, which holds because updates is destroyed before
    // check returns.
    updates.setOfferHandler([&](const app::UpdateItem& item) { outcome.offers.push_back(item); });
    QSignalSpy finished(&updates, &FeedUpdateCheck::finished);
    updates.checkInBackground();
    // The count test covers finished having been emitted already inside checkInBackground, since
    // wait() only returns on a new emission and would otherwise wait the full 10 seconds.
    EXPECT_TRUE(finished.count() == 1 || finished.wait(10000));
    outcome.error =
        finished.isEmpty() ? QStringLiteral("no answer") : finished.first().at(0).toString();
    return outcome;
}

TEST(UpdateCheck, ANewerVersionIsOfferedWithItsNotes) {
    FeedServer server(kFeed);
    const Outcome newer = check(server.address(), QStringLiteral("0.1.0"));
    EXPECT_TRUE(newer.error.isEmpty()) << newer.error.toStdString();
    ASSERT_EQ(newer.offers.size(), 1U);
    EXPECT_EQ(newer.offers[0].version, "0.2.0");
    EXPECT_EQ(newer.offers[0].notes, "Better picking.");
    EXPECT_EQ(newer.offers[0].downloadAddress, "https://example.org/tintwell-0.2.deb");

    const Outcome current = check(server.address(), QStringLiteral("0.2.0"));
    EXPECT_TRUE(current.error.isEmpty());
    EXPECT_TRUE(current.offers.empty()) << "nothing shown when up to date";
}

TEST(UpdateCheck, BadFeedsShowNothing) {
    FeedServer broken("<rss><channel><item>");
    const Outcome a = check(broken.address(), QStringLiteral("0.1.0"));
    EXPECT_FALSE(a.error.isEmpty());
    EXPECT_TRUE(a.offers.empty());

    // The body is 10 bytes over the size limit, so the check must fail on size alone, since the
    // content is only spaces.
    FeedServer huge(QByteArray(static_cast<int>(app::kMaximumFeedSize) + 10, ' '));
    const Outcome b = check(huge.address(), QStringLiteral("0.1.0"));
    EXPECT_FALSE(b.error.isEmpty());
    EXPECT_TRUE(b.offers.empty());
}

// With an empty address no check runs, so finished stays silent through the 100 ms wait.
TEST(UpdateCheck, NoAddressChecksNothing) {
    FeedUpdateCheck updates(QUrl(), QStringLiteral("0.1.0"));
    QSignalSpy finished(&updates, &FeedUpdateCheck::finished);
    updates.checkInBackground();
    QTest::qWait(100);
    EXPECT_EQ(finished.count(), 0);
}

// Plain http passes only for the loopback names; https passes for any host; other schemes fail.
TEST(UpdateCheck, OnlyHttpsOrThisMachine) {
    const std::pair<const char*, bool> cases[] = {
        {"https://tintwell.org/appcast.xml", true}, {"http://127.0.0.1:8080/a.xml", true},
        {"http://localhost/a.xml", true},           {"http://[::1]/a.xml", true},
        {"http://tintwell.org/appcast.xml", false}, {"file:///etc/passwd", false},
        {"ftp://tintwell.org/a.xml", false},
    };
    for (const auto& [address, allowed] : cases) {
        EXPECT_EQ(FeedUpdateCheck::isAllowedAddress(QUrl(QString::fromLatin1(address))), allowed)
            << address;
    }
}

} // namespace
} // namespace tw::qt
