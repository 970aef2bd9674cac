// The water rows of the processing-parameter view.
#include "gui/app/tests/qor_itm_test_support.h"

#include "business/processing/aiding_sensor_parameters.h"
#include "business/processing/vorna_processing_parameters.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/water_parameters.h"
#include "business/sensors/water_profile_definition.h"
#include "gui/app/view_processing/qor_itm_water.h"

namespace
{
using namespace Qor_Items_Test;
using namespace Application_CormalIns_View_Processing;
using TInput = CQorItmNumericValueEdit::TInput;
using Business_Processing_Ins::CWaterParameters;

// Adds access to the project's water and a water row to the shared fixture. F_showWater builds its
// row from what the project holds at that moment, so the tests set the method and the profiles
// first and show the row last.
class QorItmWaterTest : public QorItemsTest
{
  protected:
    CWaterParameters& F_water() { return m_project->F_getVornaParameters().F_getWater(); }
    // The water is checked only for a project with an enabled depth sensor.
    void P_addDepthSensor()
    {
        auto depth = std::make_unique<Business_Inertial::CDepthSensor>();
        depth->P_setLabel("depth");
        // The plain pointer is taken before the move below leaves depth null: the sensor
        // parameters must refer to the very sensor handed to the project.
        const auto* sensor = depth.get();
        m_project->P_addAidingSensor(std::move(depth));
        m_project->F_getVornaParameters().F_setAidingSensorParameters(
            std::make_unique<Business_Processing_Ins::CAidingSensorParameters>(sensor));
    }
    CQorItmWaterParameters* F_showWater()
    {
        return F_show(new CQorItmWaterParameters(&F_water(), m_view.get(), F_grid()));
    }
};

TEST_F(QorItmWaterTest, TheSettingRowsFollowTheMethod)
{
    // With one definition present, "Water profile" closes each of the label lists below, whatever
    // the method.
    F_water().F_addWaterProfileDefinition("/d/profiles.db");
    CQorItmWaterParameters* water = F_showWater();
    EXPECT_EQ(F_value(water), "Standard ocean");
    EXPECT_EQ(F_childLabels(water), std::vector<std::string>{"Water profile"});
    EXPECT_FALSE(water->F_getDefinitionItems()[0]->isExpanded());

    // The numbers are positions in the combo, 2 for the density profile and 1 for the average
    // density. The labels are read only after P_update has brought the child rows in line with the
    // method.
    P_choose(water, 2);
    EXPECT_EQ(F_water().F_getMethod(), CWaterParameters::s_methodDensityProfile);
    water->P_update();
    EXPECT_EQ(F_childLabels(water),
              (std::vector<std::string>{"Profile selection", "Interpolate profiles", "Water profile"}));

    // The first entry of this row means yes, so index 0 has to read back as true, and the method
    // must not change with it.
    P_choose(water->F_getInterpolateRow(), 0);
    EXPECT_TRUE(F_water().F_isInterpolateProfiles());
    EXPECT_EQ(F_water().F_getMethod(), CWaterParameters::s_methodDensityProfile);
    // Index 1 selects by location. The interpolation row then goes, and the last check shows that
    // this selection outlives the change to another method.
    P_choose(water->F_getSelectionRow(), 1);
    water->P_update();
    EXPECT_EQ(F_childLabels(water), (std::vector<std::string>{"Profile selection", "Water profile"}));

    P_choose(water, 1);
    water->P_update();
    EXPECT_EQ(F_childLabels(water), (std::vector<std::string>{"Average density", "Water profile"}));
    ASSERT_TRUE(F_edit(water->F_getDensityRow(), "1025"));
    EXPECT_DOUBLE_EQ(F_water().F_getDensity().F_getValue(), 1025.0);
    EXPECT_EQ(F_water().F_getProfileSelection(), CWaterParameters::s_selectionByLocation);
}

TEST_F(QorItmWaterTest, ADefinitionEditKeepsItsPathAndABadDateIsColoured)
{
    P_addDepthSensor();
    F_water().P_setMethod(CWaterParameters::s_methodDensityProfile);
    auto* definition = F_water().F_addWaterProfileDefinition("/d/profiles.db");
    definition->P_setLatitude(TInput(43.0));
    definition->P_setLongitude(TInput(5.0));
    CQorItmWaterParameters* water = F_showWater();
    CQorItmWaterProfileDefinition* item = water->F_getDefinitionItems().at(0);
    EXPECT_EQ(F_childLabels(item), (std::vector<std::string>{"Data file", "Label", "Validity date/time",
                                                             "Latitude", "Longitude"}));
    EXPECT_TRUE(item->F_getDataFileRow()->m_readOnly);
    // Only the longitude may change: 5.0 becomes 6.5 while the latitude stays 43.0 and the path is
    // untouched.
    ASSERT_TRUE(F_edit(item->F_getLongitudeRow(), "6.5"));
    EXPECT_DOUBLE_EQ(definition->F_getLongitude().F_getValue(), 6.5);
    EXPECT_DOUBLE_EQ(definition->F_getLatitude().F_getValue(), 43.0);
    EXPECT_EQ(definition->F_getPath(), "/d/profiles.db");

    // The row accepts the text, so F_edit returns true and the definition holds an invalid date.
    // The fault is shown only once the project check has run.
    ASSERT_TRUE(F_edit(item->F_getDateTimeRow(), "not a date"));
    EXPECT_FALSE(definition->F_getDateTime().F_isValid());
    P_showViolations({water});
    EXPECT_TRUE(F_isColoured(item->F_getDateTimeRow()));
    // The definition's own row is coloured with its date row; the latitude row, which has no
    // fault, stays plain.
    EXPECT_TRUE(F_isColoured(item));
    EXPECT_FALSE(F_isColoured(item->F_getLatitudeRow()));
}

TEST_F(QorItmWaterTest, RemovingTheLastProfileOfADensityProfileColoursTheWaterRow)
{
    P_addDepthSensor();
    F_water().P_setMethod(CWaterParameters::s_methodDensityProfile);
    auto* definition = F_water().F_addWaterProfileDefinition("/d/profiles.db");
    CQorItmWaterParameters* water = F_showWater();
    // With one profile the check leaves the row plain, so the colour at the end can only come from
    // the removal.
    P_showViolations({water});
    EXPECT_FALSE(F_isColoured(water));
    ASSERT_TRUE(F_water().F_removeWaterProfileDefinition(definition));
    ASSERT_TRUE(water->F_removeChildFor(CQorViewProcessing::E_hintWaterProfileRemoved, definition));
    EXPECT_TRUE(water->F_getDefinitionItems().empty());
    P_showViolations({water});
    EXPECT_TRUE(F_isColoured(water));
}
} // namespace
