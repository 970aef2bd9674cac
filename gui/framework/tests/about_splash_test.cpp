#include "gui/framework/about_box.h"
#include "gui/framework/splash_wnd.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
TEST(SupportRequest, AddressCarriesTheBuildDetailsEncoded)
{
    Application::CVersionInfo version;
    const Application::_S_versionBlock block = {"CormalIns", "1.2.3 beta", "1.2.3", "(c) Morvane",
                                                "",          "42",         nullptr};
    ASSERT_TRUE(version.F_loadFrom(&block, "/opt/CormalIns"));
    const std::string address =
        Application_Base::F_buildSupportRequestAddress("", version, "support@example.com");
    EXPECT_EQ(address.rfind("mailto:support@example.com?subject=CORMAL%20INS%20support%20request&body=", 0),
              0u);
    EXPECT_NE(address.find("Version:%201.2.3%20beta%0d%0a"), std::string::npos);
    EXPECT_NE(address.find("Build%20number:%2042%0d%0a"), std::string::npos);
    EXPECT_NE(address.find("Comments:%20%0d%0a"), std::string::npos);
    // A name with URL characters stays inside its field.
    const std::string odd = Application_Base::F_buildSupportRequestAddress("A&B?", version, "s@x");
    EXPECT_NE(odd.find("subject=A%26B%3F%20support"), std::string::npos);
}

TEST(SplashWnd, MagentaRunsLeaveTheWindow)
{
    int argc = 1;
    char name[] = "gui_framework_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QImage picture(20, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    EXPECT_EQ(Tools_Application::CSplashWnd::F_buildRegion(picture), QRegion(0, 0, 20, 4));
    for (int x = 15; x < 20; ++x)
        picture.setPixel(x, 1, qRgb(255, 0, 255));
    picture.setPixel(3, 2, qRgb(255, 0, 255));
    const QRegion region = Tools_Application::CSplashWnd::F_buildRegion(picture);
    EXPECT_FALSE(region.contains(QPoint(19, 1)));
    EXPECT_FALSE(region.contains(QPoint(15, 1)));
    EXPECT_TRUE(region.contains(QPoint(14, 1)));
    EXPECT_FALSE(region.contains(QPoint(3, 2)));
    EXPECT_TRUE(region.contains(QPoint(4, 2)));

    auto* splash = new Tools_Application::CSplashWnd(picture, "1.2.3", "(c) Morvane");
    EXPECT_TRUE(splash->F_isValid());
    splash->show();
    splash->P_closeSplash(0);
    QApplication::processEvents();

    Application_Base::CBaseAboutDlg about("CormalIns", "support@example.com");
    EXPECT_EQ(about.F_getText(0), "CormalIns");
}
} // namespace
