// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortalMock.h"
#include "qt/panel/ColorPanel.h"
#include "qt/picking/ScreenEyedropper.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tw::qt {
namespace {

// The color panel's eyedropper in a session without an X server: the portal is its way.
class PanelPick : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qunsetenv("DISPLAY");
        mock_ = std::make_unique<testing::PortalMock>();
    }
    static void TearDownTestSuite() { mock_.reset(); }
    static std::unique_ptr<testing::PortalMock> mock_;
};
std::unique_ptr<testing::PortalMock> PanelPick::mock_;

// Screen pixels are opaque: the pick does not keep the panel's earlier opacity.
TEST_F(PanelPick, APickedColorBecomesThePanelsColorOpaque) {
    ASSERT_TRUE(mock_->isRunning());
    mock_->configure(0, 0, 2, QStringLiteral("predicted"));
    ColorPanel panel;
    panel.setColor(ColorValue::colorWithCalibratedWhite(1, 0.5));
    QSignalSpy changes(&panel, &ColorPanel::colorChanged);
    panel.startEyedropper();
    ASSERT_TRUE(changes.wait(5000));
    EXPECT_EQ(qvariant_cast<ColorValue>(changes.last().at(0)),
              ColorValue::colorWithCalibratedRed(64 / 255.0, 128 / 255.0, 1.0, 1.0));
    EXPECT_TRUE(panel.pickingMessage()->isHidden());
}

TEST_F(PanelPick, ThePanelSaysWhenPickingIsNotAvailable) {
    ASSERT_TRUE(mock_->isRunning());
    mock_->configure(2, 0, 2, QStringLiteral("predicted"));
    ColorPanel panel;
    panel.show();
    QSignalSpy changes(&panel, &ColorPanel::colorChanged);
    panel.startEyedropper();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.pickingMessage()->isVisible(); }, 5000));
    EXPECT_TRUE(
        panel.pickingMessage()->text().startsWith(QStringLiteral("Picking is not available")));
    EXPECT_EQ(changes.count(), 0);
    // The next try starts clean; a cancel leaves no message.
    mock_->configure(1, 0, 2, QStringLiteral("predicted"));
    panel.startEyedropper();
    EXPECT_FALSE(panel.pickingMessage()->isVisible());
    QTest::qWait(200);
    EXPECT_FALSE(panel.pickingMessage()->isVisible());
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(PanelPick, WhileTheDesktopTakesItsTimeThePanelSaysSoAndEscapeEndsThePick) {
    ASSERT_TRUE(mock_->isRunning());
    mock_->configure(0, 1500, 2, QStringLiteral("predicted")); // a portal starting cold
    ColorPanel panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy changes(&panel, &ColorPanel::colorChanged);
    panel.startEyedropper();
    ASSERT_TRUE(panel.eyedropper()->isPicking());
    // The title says so; the content stays as it was (the pick may be over it).
    EXPECT_TRUE(panel.windowTitle().contains(QStringLiteral("Esc cancels")));
    EXPECT_FALSE(panel.pickingMessage()->isVisible());

    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_FALSE(panel.eyedropper()->isPicking());
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Colors"));
    EXPECT_TRUE(panel.isVisible()) << "Escape ended the pick, not the panel";
    QTest::qWait(1800); // the portal's late answer changes nothing
    EXPECT_EQ(changes.count(), 0);
}

} // namespace
} // namespace tw::qt
