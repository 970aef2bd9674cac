/*
 * Checks the support request's mail address and fallback text, the lookup of desktop handlers, the
 * splash window's shape and the about box's optional parts. Text and lookup tests work on plain
 * values and temporary files. Only the splash and about box test creates a QApplication, since it
 * builds widgets.
 */
#include "gui/framework/about_box.h"
#include "gui/framework/desktop_open.h"
#include "gui/framework/splash_wnd.h"
#include "gui/framework/tests/desktop_environment.h"
#include "platform/tests/support/temporary_folder.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
TEST(SupportRequest, AddressCarriesTheBuildDetailsEncoded)
{
    Application::CVersionInfo version;
    const Application::_S_versionBlock block = {"CormalIns", "1.2.3 beta", "1.2.3", "(c) Morvane",
                                                "",          "42",         nullptr};
    // The block must load even with an empty entry and a null last one.
    ASSERT_TRUE(version.F_loadFrom(&block, "/opt/CormalIns"));
    const std::string address =
        Application_Base::F_buildSupportRequestAddress("", version, "support@example.com");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(address.rfind("mailto:support@example.com?subject=CORMAL%20INS%20support%20request&body=", 0),
              0u);
    // In the encoded body %20 is a space and %0d%0a a line break, so this reads "Version: 1.2.3
    // beta" and ends its line.
    EXPECT_NE(address.find("Version:%201.2.3%20beta%0d%0a"), std::string::npos);
    EXPECT_NE(address.find("Build%20number:%2042%0d%0a"), std::string::npos);
    EXPECT_NE(address.find("Comments:%20%0d%0a"), std::string::npos);
    // A name with URL characters stays inside its field.
    const std::string odd = Application_Base::F_buildSupportRequestAddress("A&B?", version, "s@x");
    // The & turns into %26 and the ? into %3F; a bare & would end the subject and start another
    // field of the address.
    EXPECT_NE(odd.find("subject=A%26B%3F%20support"), std::string::npos);
}

// Without a mail program the user is told where to write, with the details the mail would carry.
TEST(SupportRequest, TheFallbackTextNamesTheAddressAndTheBuild)
{
    Application::CVersionInfo version;
    const Application::_S_versionBlock block = {"CormalIns", "1.0.0", "1.0.0",   "(c) Morvane",
                                                "CormalIns", "7",     "May 2026"};
    ASSERT_TRUE(version.F_loadFrom(&block, "/opt/CormalIns"));
    const std::string text = Application_Base::F_buildSupportRequestText("", version, "support@example.com");
    EXPECT_EQ(text.rfind("Failed to prepare the e-mail.", 0), 0u);
    // These parts are searched for with plain spaces and colons, as this text is read by the user
    // and not put in an address. A failure prints the missing part.
    for (const char* part :
         {"support@example.com", "Product name: CormalIns", "Version: 1.0.0", "Build number: 7"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

// The desktop is asked for a program before anything is started: none for the scheme or the file's
// type gives false, one named by the user's associations true, and a file that is not there false.
TEST(DesktopOpen, AHandlerIsLookedUpByTypeAndScheme)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "no xdg-mime";
    Test_Support::CTemporaryFolder temporary("desktop_open");
    const std::filesystem::path folder = temporary.F_folder();
    // Declared after the temporary folder, so it is destroyed before the folder is. The streams
    // below create no directories, so data/applications and config must exist once this is built.
    const Framework_Test::CDesktopEnvironment desktop(folder);
    const std::string text = (folder / "notes.txt").string();
    std::ofstream(text) << "notes\n";
    const QUrl mail(QStringLiteral("mailto:support@example.com"));
    const QUrl file = QUrl::fromLocalFile(QString::fromStdString(text));
    // Asked before any association is written, so a handler from the machine's own settings would
    // show up here as a failure.
    EXPECT_FALSE(Tools_Application::F_hasDesktopHandler(mail));
    EXPECT_FALSE(Tools_Application::F_hasDesktopHandler(file));
    // The entry's file name is what the associations below refer to, so the two must stay the
    // same. Each temporary stream closes at the end of its statement, which puts the text on disk
    // before the lookup.
    std::ofstream(folder / "data" / "applications" / "suite-test.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test\nExec=true %u\n";
    std::ofstream(folder / "config" / "mimeapps.list")
        << "[Default "
           "Applications]\nx-scheme-handler/mailto=suite-test.desktop\ntext/plain=suite-test.desktop\n";
    EXPECT_TRUE(Tools_Application::F_hasDesktopHandler(mail));
    EXPECT_TRUE(Tools_Application::F_hasDesktopHandler(file));
    // Text files have a handler by now, so the false answer comes from the file's absence and not
    // from its type.
    EXPECT_FALSE(Tools_Application::F_hasDesktopHandler(
        QUrl::fromLocalFile(QString::fromStdString((folder / "missing.txt").string()))));
}

TEST(SplashWnd, MagentaRunsLeaveTheWindow)
{
    // QApplication keeps a reference to argc and uses argv, so these are declared first to outlive
    // it.
    int argc = 1;
    char name[] = "gui_framework_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QImage picture(20, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    EXPECT_EQ(Tools_Application::CSplashWnd::F_buildRegion(picture), QRegion(0, 0, 20, 4));
    // This run reaches the last column, so the scan has to stop at the picture's width; the single
    // pixel at column 3 of row 2 covers a run of one with white on both sides.
    for (int x = 15; x < 20; ++x)
        picture.setPixel(x, 1, qRgb(255, 0, 255));
    picture.setPixel(3, 2, qRgb(255, 0, 255));
    const QRegion region = Tools_Application::CSplashWnd::F_buildRegion(picture);
    // Columns 15 and 19 are the run's two ends and 14 the last white pixel before it, which
    // catches a strip one pixel too long or too short.
    EXPECT_FALSE(region.contains(QPoint(19, 1)));
    EXPECT_FALSE(region.contains(QPoint(15, 1)));
    EXPECT_TRUE(region.contains(QPoint(14, 1)));
    EXPECT_FALSE(region.contains(QPoint(3, 2)));
    EXPECT_TRUE(region.contains(QPoint(4, 2)));

    // Created with new because the splash deletes itself on closing; the pointer is not used after
    // that.
    auto* splash = new Tools_Application::CSplashWnd(picture, "1.2.3", "(c) Morvane");
    EXPECT_TRUE(splash->F_isValid());
    splash->show();
    splash->P_closeSplash(0);
    QApplication::processEvents();

    // A region without a number is not shown; with none, the helpline row is not either.
    Application_Base::CBaseAboutDlg about(
        "CormalIns",
        {"support@example.com", {{"EMEA/LATAM", "+00 1"}, {"North America", ""}, {"Asia Pacific", "+00 2"}}},
        picture);
    EXPECT_EQ(about.F_getText(0), "CormalIns");
    EXPECT_EQ(about.F_getHelplineTexts(),
              (std::vector<std::string>{"EMEA/LATAM: +00 1", "Asia Pacific: +00 2"}));
    EXPECT_NE(about.findChild<QLabel*>(QStringLiteral("aboutPicture")), nullptr);
    // The only region has no number and no picture is passed, so neither the helpline label nor
    // the picture label may exist.
    Application_Base::CBaseAboutDlg bare("CormalIns", {"support@example.com", {{"EMEA/LATAM", ""}}});
    EXPECT_TRUE(bare.F_getHelplineTexts().empty());
    EXPECT_EQ(bare.findChild<QLabel*>(QStringLiteral("helplines")), nullptr);
    EXPECT_EQ(bare.findChild<QLabel*>(QStringLiteral("aboutPicture")), nullptr);
}
} // namespace
