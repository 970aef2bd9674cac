/*
 * Checks the chooser that turns a logo side and a connector side into one orientation index from 0
 * to 23. The static tables and the configuration by model are tested without a window; the rest
 * drives a real dialog through its buttons. A model and survey mode select a background, a first
 * picture number, a table and a set of names, and the index then picks both the table row and the
 * picture. The dialog has to be configured before its buttons, picture or index are read.
 */
#include "gui/app/view_processing/qor_rough_misalignment_chooser.h"

#include "gui/framework/gui_application.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <set>

namespace
{
using Application_CormalIns::CRoughMisalignmentChooser;
using S = CRoughMisalignmentChooser;

// Opposite sides have neighbouring codes, so halving a code gives its axis: 4 and 5 both give 2.
// Six sides with four connectors off the logo's axis make the 24 pairs, and the set would come out
// smaller if one were repeated.
TEST(QorRoughMisalignmentTables, EachPairOnDifferentAxesOnce)
{
    for (const bool tableA : {true, false})
    {
        std::set<std::pair<int, int>> pairs;
        for (const auto& [logo, connector] : S::F_getTable(tableA))
        {
            EXPECT_NE(logo / 2, connector / 2);
            pairs.insert({logo, connector});
        }
        EXPECT_EQ(pairs.size(), 24u);
        // Every pair finds its own index back.
        for (int index = 0; index < S::c_orientationCount; ++index)
        {
            const auto& [logo, connector] = S::F_getTable(tableA)[static_cast<std::size_t>(index)];
            EXPECT_EQ(S::F_findIndex(tableA, logo, connector), index);
        }
    }
    // Upward and downward lie on one axis, so no row holds the pair and the lookup answers -1.
    EXPECT_EQ(S::F_findIndex(true, S::E_upward, S::E_downward), -1);
}

// Each first picture starts a block of 24 numbers, one per orientation: 2000, 2024, 2048 and so
// on. Model 18 depends on the survey mode: mode 4 gives the same result as model 14, mode 3 the
// same as model 30. Model 99 gets the same values as model 18 in mode 2.
TEST(QorRoughMisalignmentTables, ConfigurationByModel)
{
    struct SCase
    {
        int32_t model;
        int32_t surveyMode;
        int background;
        int firstPicture;
        bool tableA;
        bool marineNames;
    } cases[] = {
        {1, 0, 661, 2024, true, true},   {27, 0, 661, 2072, true, true},  {31, 0, 669, 2096, true, true},
        {11, 0, 664, 2120, false, true}, {26, 0, 664, 2144, false, true}, {14, 0, 663, 2000, true, false},
        {30, 0, 662, 2048, true, false}, {18, 2, 661, 2096, true, true},  {18, 4, 663, 2000, true, false},
        {18, 3, 662, 2048, true, false}, {99, 0, 661, 2096, true, true},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.model);
        const S::SConfiguration configuration = S::F_getConfiguration(test.model, test.surveyMode);
        EXPECT_EQ(configuration.background, test.background);
        EXPECT_EQ(configuration.firstPicture, test.firstPicture);
        EXPECT_EQ(configuration.tableA, test.tableA);
        EXPECT_EQ(configuration.marineNames, test.marineNames);
    }
}

// Member order matters: the application refers to the argument members and the dialog needs the
// application, so they are built in this order and destroyed in reverse. GoogleTest makes a new
// fixture, and so a new application and dialog, for each test.
class QorRoughMisalignmentChooserTest : public ::testing::Test
{
  protected:
    int m_argc = 1;
    char m_name[16] = "gui_app_tests";
    char* m_argv[2] = {m_name, nullptr};
    Application::CGuiApplication m_application{m_argc, m_argv};
    CRoughMisalignmentChooser m_dialog;
};

TEST_F(QorRoughMisalignmentChooserTest, OpensOnTheIndexAndAnswersTheChoice)
{
    // The last row of the table, logo back and connector upward. Its picture is 2024 + 23 = 2047,
    // the last one before the block that starts at 2048.
    m_dialog.P_configure(1, 0, 23);
    EXPECT_TRUE(m_dialog.F_getLogoButton(S::E_back)->isChecked());
    EXPECT_TRUE(m_dialog.F_getConnectorButton(S::E_upward)->isChecked());
    EXPECT_EQ(m_dialog.F_getPictureId(), 2024 + 23);

    // Logo "Front" with the connector "Back": the connector moves to "Upward".
    m_dialog.F_getConnectorButton(S::E_back)->setChecked(true);
    m_dialog.F_getLogoButton(S::E_front)->click();
    EXPECT_TRUE(m_dialog.F_getConnectorButton(S::E_upward)->isChecked());
    EXPECT_FALSE(m_dialog.F_getConnectorButton(S::E_front)->isEnabled());
    EXPECT_FALSE(m_dialog.F_getConnectorButton(S::E_back)->isEnabled());
    EXPECT_TRUE(m_dialog.F_getConnectorButton(S::E_left)->isEnabled());
    m_dialog.accept();
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    // Row 17 pairs logo front with connector upward, so the answer reflects the connector the
    // dialog moved, not the one set before.
    EXPECT_EQ(m_dialog.F_getIndex(), 17);

    // An index outside the 24 opens as the first.
    m_dialog.P_configure(1, 0, 40);
    EXPECT_TRUE(m_dialog.F_getLogoButton(S::E_upward)->isChecked());
    EXPECT_TRUE(m_dialog.F_getConnectorButton(S::E_back)->isChecked());
}

TEST_F(QorRoughMisalignmentChooserTest, NamesAndVehicleFollowTheModel)
{
    m_dialog.P_configure(14, 0, 0);
    EXPECT_EQ(m_dialog.F_getLogoButton(S::E_right)->text(), "Right");
    EXPECT_EQ(m_dialog.F_getConnectorButton(S::E_back)->text(), "Back");
    // isHidden() rather than isVisible(): the dialog is never shown here, so isVisible() would be
    // false for every child, whether the dialog hid it or not.
    EXPECT_TRUE(m_dialog.F_getVehicleGroup()->isHidden());

    m_dialog.P_configure(8, 0, 0);
    EXPECT_EQ(m_dialog.F_getLogoButton(S::E_right)->text(), "Right (starboard)");
    EXPECT_FALSE(m_dialog.F_getVehicleGroup()->isHidden());
    EXPECT_EQ(m_dialog.F_getBackground(), S::c_backgroundVessel);
    // The vehicle click alone changes the background; no new P_configure() call is needed.
    m_dialog.F_getVehicleButton(S::E_auv)->click();
    EXPECT_EQ(m_dialog.F_getBackground(), S::c_backgroundAuv);
}

// Every model's set of pictures is compiled in: each orientation shows its own picture over the
// model's background, never the text in its place.
TEST_F(QorRoughMisalignmentChooserTest, EachOrientationOfEachModelShowsItsPicture)
{
    struct SCase
    {
        int32_t model;
        int32_t surveyMode;
    } cases[] = {{1, 0}, {6, 0}, {10, 0}, {11, 0}, {12, 0}, {14, 0}, {13, 0}, {18, 4}, {8, 0}};
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.model);
        // Starts null for each model, so the first picture differs from it trivially; after that
        // each picture is compared with the one just before it.
        QImage previous;
        for (int index = 0; index < S::c_orientationCount; ++index)
        {
            SCOPED_TRACE(index);
            m_dialog.P_configure(test.model, test.surveyMode, index);
            const QPixmap picture = m_dialog.F_getPicture()->pixmap();
            // A null pixmap ends the test, as the size and image checks that follow need a real
            // picture.
            ASSERT_FALSE(picture.isNull());
            EXPECT_TRUE(m_dialog.F_getPicture()->text().isEmpty());
            EXPECT_EQ(picture.size(), QSize(380, 330));
            const QImage image = picture.toImage();
            EXPECT_NE(image, previous);
            previous = image;
        }
    }
    // The AUV's background differs from the vessel's under the same orientation.
    m_dialog.P_configure(8, 0, 0);
    const QImage vessel = m_dialog.F_getPicture()->pixmap().toImage();
    m_dialog.F_getVehicleButton(S::E_auv)->click();
    EXPECT_NE(m_dialog.F_getPicture()->pixmap().toImage(), vessel);
}
} // namespace
