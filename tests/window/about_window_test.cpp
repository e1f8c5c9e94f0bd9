// The About window: its keys, its links and its icon.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "about/fabout.h"
#include "about/link_label.h"
#include "kelvane_version.h"

namespace {

TEST(AboutWindow, EnterAndEscapeClose)
{
    // Each key gets a fresh window, so the second key is tried on an open dialog of its own.
    for (Qt::Key Key : {Qt::Key_Return, Qt::Key_Escape}) {
        Tfm_About About;
        About.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&About));
        QTest::keyClick(&About, Key);
        EXPECT_FALSE(About.isVisible()) << Key;
        // Escape is expected to accept the dialog as well, not to reject it.
        EXPECT_EQ(About.result(), QDialog::Accepted) << Key;
    }
}

TEST(AboutWindow, ShowsTheProjectVersionAsMajorAndMinor)
{
    Tfm_About About;
    auto* Label5 = About.findChild<QLabel*>("Label5");
    ASSERT_TRUE(Label5);
    EXPECT_EQ(Label5->text(), QString("Version ") + Kelvane::ShortVersion);
    // The full version must be the short one followed by a dot and more.
    EXPECT_TRUE(QString(Kelvane::Version).startsWith(QString(Kelvane::ShortVersion) + "."));
}

TEST(AboutWindow, IsCentredOnTheMainWindowEachTimeItIsShown)
{
    QWidget Main;
    Main.setGeometry(100, 100, 600, 400);
    Main.show();
    Tfm_About About(&Main);
    for (int Showing = 0; Showing < 2; ++Showing) {
        About.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&About));
        // Allows 2 pixels of difference between the two centres.
        EXPECT_LE((About.geometry().center() - Main.geometry().center()).manhattanLength(), 2);
        // Moving the window away before the next showing checks that each showing centres it again
        // instead of keeping its last place.
        About.move(0, 0);
        About.accept();
    }
}

TEST(AboutWindow, LinksOpenTheirAddressesAndKeepTheWindowOpen)
{
    Tfm_About About;
    QList<QUrl> Opened;
    // Replacing OpenAddress records the addresses instead of opening them.
    About.OpenAddress = [&](const QUrl& Address) { Opened << Address; };
    About.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&About));
    for (const char* Name : {"Label6", "Label2", "Label3"}) {
        auto* Link = About.findChild<TLinkLabel*>(Name);
        ASSERT_TRUE(Link) << Name;
        QTest::mouseClick(Link, Qt::LeftButton);
    }
    ASSERT_EQ(Opened.size(), 3);
    EXPECT_EQ(Opened[0], QUrl("mailto:kelvane@example.org"));
    // Label6 and Label2 give the same mail address.
    EXPECT_EQ(Opened[1], Opened[0]);
    EXPECT_EQ(Opened[2], QUrl(Tfm_About::WebOpened));
    EXPECT_TRUE(About.isVisible());
    // After the link clicks the OK button keeps the focus, so Enter still closes the window.
    EXPECT_TRUE(About.findChild<QPushButton*>("bn_OK")->hasFocus());
}

TEST(AboutWindow, ShowsTheApplicationsIconAndItsPictureTransparent)
{
    QPixmap Square(32, 32);
    Square.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(Square));
    Tfm_About About;
    QImage Icon = About.findChild<QLabel*>("Icon")->pixmap().toImage();
    EXPECT_EQ(Icon.size(), QSize(32, 32));
    EXPECT_EQ(Icon.pixelColor(16, 16), QColor(Qt::red));

    QPixmap Picture = TransparentAboutPicture();
    ASSERT_EQ(Picture.size(), QSize(173, 105));
    QImage Shown = Picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // The bottom-left pixel's colour is left out; the picture itself is not.
    EXPECT_EQ(qAlpha(Shown.pixel(0, 104)), 0);
    EXPECT_EQ(qAlpha(Shown.pixel(60, 50)), 255);
    // The application icon is reset, so later tests do not see the red square.
    QApplication::setWindowIcon(QIcon());
}

}  // namespace
