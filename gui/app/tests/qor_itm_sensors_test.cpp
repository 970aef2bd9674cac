// The aiding-sensor rows of the processing-parameter view.
#include "gui/app/tests/qor_itm_test_support.h"

#include "business/processing/aiding_sensor_parameters.h"
#include "business/processing/operating_mode.h"
#include "business/processing/user_sd.h"
#include "business/processing/vorna_processing_parameters.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/gyro_stabilized_mount.h"
#include "gui/app/view_processing/qor_itm_sensors.h"

namespace
{
using namespace Qor_Items_Test;
using namespace Application_CormalIns_View_Processing;
using TInput = CQorItmNumericValueEdit::TInput;
namespace Inertial = Business_Inertial;

class QorItmSensorsTest : public QorItemsTest
{
  protected:
    // A sensor of the project with enabled processing parameters.
    template <class T> T* F_addSensor(const std::string& label)
    {
        // The raw pointer is taken before the move. Moving a unique_ptr hands over ownership and
        // leaves the object where it is, so the pointer stays valid while the project owns the
        // sensor.
        auto sensor = std::make_unique<T>();
        sensor->P_setLabel(label);
        T* added = sensor.get();
        m_project->P_addAidingSensor(std::move(sensor));
        m_project->F_getVornaParameters().F_setAidingSensorParameters(
            std::make_unique<Business_Processing_Ins::CAidingSensorParameters>(added));
        return added;
    }
    // One DVL is two sensor objects under one label, each with its own parameters. The water track
    // is marked as such before the two are linked, and bottom keeps the track a new object has.
    std::pair<Inertial::CDvl*, Inertial::CDvl*> F_addDvl(const std::string& label)
    {
        Inertial::CDvl* bottom = F_addSensor<Inertial::CDvl>(label);
        Inertial::CDvl* water = F_addSensor<Inertial::CDvl>(label);
        water->P_setTrack(Inertial::CDvl::s_trackWater);
        bottom->P_linkWith(water);
        return {bottom, water};
    }
    // The factory picks the row class from the sensor's type and hands back the common base, so
    // the tests cast to the class they expect and get null if another was made.
    CHGItem* F_showSensor(const Inertial::CAidingSensor* sensor)
    {
        return F_show(F_newAidingSensorItem(*m_view, *sensor));
    }
    Business_Processing_Ins::CAidingSensorParameters* F_parameters(const Inertial::CAidingSensor* sensor)
    {
        return m_project->F_getVornaParameters().F_getAidingSensorParameters(sensor);
    }
};

// The label rule leaves a sensor's own, unchanged label alone: only the location changes.
TEST_F(QorItmSensorsTest, AGpsShowsAutomaticSourcesAndItsMountingLocationFollowsTheMount)
{
    Inertial::CGps* gps = F_addSensor<Inertial::CGps>("gps1");
    auto* item = dynamic_cast<CQorItmGps*>(F_showSensor(gps));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0).toStdString(), "GPS");
    EXPECT_EQ(F_value(item), "Enabled");
    EXPECT_EQ(F_childLabels(item), (std::vector<std::string>{"Label", "Data file", "Channel", "Lever arm"}));
    EXPECT_EQ(F_value(item->F_getDataFileRow()), "Automatic");
    EXPECT_EQ(F_value(item->F_getChannelRow()), "Automatic");

    // Adding the mount changes the project but not the row; the mounting location appears with the
    // next P_update, before the lever arm.
    m_project->P_setGyroStabilizedMount(std::make_unique<Inertial::CGyroStabilizedMount>());
    item->P_update();
    EXPECT_EQ(F_childLabels(item),
              (std::vector<std::string>{"Label", "Data file", "Channel", "Mounting location", "Lever arm"}));
    P_choose(item->F_getMountingLocationRow(), 1);
    EXPECT_EQ(gps->F_getMountingLocation(), 1);
    EXPECT_EQ(gps->F_getLabel(), "gps1");

    m_project->P_setGyroStabilizedMount(nullptr);
    item->P_update();
    // Rows can disappear in an update, so they are fetched from the item again each time and no
    // pointer is kept across it.
    EXPECT_EQ(item->F_getMountingLocationRow(), nullptr);
    EXPECT_EQ(F_childLabels(item), (std::vector<std::string>{"Label", "Data file", "Channel", "Lever arm"}));
}

TEST_F(QorItmSensorsTest, ChoosingDisabledClearsTheEnabledFlagOfTheParameters)
{
    Inertial::CGps* gps = F_addSensor<Inertial::CGps>("gps1");
    auto* item = dynamic_cast<CQorItmAidingSensor*>(F_showSensor(gps));
    // Entry 1 of the item's own list is the disabled state. It is stored in the processing
    // parameters of the sensor, and the sensor stays in the project.
    P_choose(item, 1);
    EXPECT_FALSE(F_parameters(gps)->F_isEnabled());
    EXPECT_TRUE(m_document->F_isModified());
    item->P_update();
    EXPECT_EQ(F_value(item), "Disabled");
}

// Both tracks of one DVL carry one label: a rename must not give the second track "abc-2".
TEST_F(QorItmSensorsTest, RenamingADvlGivesBothTracksTheSameLabelAndScaleFactor)
{
    auto [bottom, water] = F_addDvl("dvl");
    // Showing the bottom track is enough to get both parts, because the section follows the link
    // to the water track.
    auto* section = dynamic_cast<CQorItmDvl*>(F_showSensor(bottom));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(F_childLabels(section),
              (std::vector<std::string>{"Label", "Lever arm", "Misalignment", "Scale factor", "Bottom track",
                                        "Water track"}));
    EXPECT_EQ(F_childLabels(section->F_getWaterPart()), (std::vector<std::string>{"Data file", "Channel"}));
    ASSERT_TRUE(F_edit(section->F_getLabelRow(), "abc"));
    EXPECT_EQ(bottom->F_getLabel(), "abc");
    EXPECT_EQ(water->F_getLabel(), "abc");

    // Each track takes the value the row read (in the adaptor's unit).
    ASSERT_TRUE(F_edit(section->F_getScaleFactorRow(), "1.02"));
    // The stored number is in the adaptor's unit and need not be 1.02, so the tracks are compared
    // with what the row itself read. The check against 0 below keeps two unset values from passing
    // as equal.
    const TInput typed = section->F_getScaleFactorRow()->F_getInput();
    ASSERT_TRUE(typed.F_isValid());
    EXPECT_DOUBLE_EQ(bottom->F_getScaleFactor().F_getValue(), typed.F_getValue());
    EXPECT_DOUBLE_EQ(water->F_getScaleFactor().F_getValue(), typed.F_getValue());
    EXPECT_NE(typed.F_getValue(), 0.0);

    // A track removed: its part goes, the row stays while the other track does.
    EXPECT_TRUE(section->F_removeChildFor(CQorViewProcessing::E_hintAidingSensorRemoved, water));
    // The part's pointer is cleared together with its row, so nothing can reach the removed part
    // through the getter.
    EXPECT_EQ(section->F_getWaterPart(), nullptr);
    // Bottom is the last track left. False means that the section does not handle this removal by
    // dropping a part.
    EXPECT_FALSE(section->F_removeChildFor(CQorViewProcessing::E_hintAidingSensorRemoved, bottom));
}

TEST_F(QorItmSensorsTest, AWaterTrackAloneShowsOnePart)
{
    // A track without a partner: nothing is linked, so the section must do without a bottom part
    // instead of expecting both.
    Inertial::CDvl* water = F_addSensor<Inertial::CDvl>("dvl");
    water->P_setTrack(Inertial::CDvl::s_trackWater);
    auto* section = dynamic_cast<CQorItmDvl*>(F_showSensor(water));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->F_getBottomPart(), nullptr);
    ASSERT_NE(section->F_getWaterPart(), nullptr);
    EXPECT_EQ(F_childLabels(section).back(), "Water track");
}

TEST_F(QorItmSensorsTest, AMissingLabelOfADvlColoursThePartRowsNotTheLabel)
{
    // The empty label is shared by both tracks, and each track is a sensor of its own with its own
    // violation. That is why both parts are coloured, and the section above them with them.
    auto [bottom, water] = F_addDvl("");
    auto* section = dynamic_cast<CQorItmDvl*>(F_showSensor(bottom));
    P_showViolations({section});
    EXPECT_TRUE(F_isColoured(section->F_getBottomPart()));
    EXPECT_TRUE(F_isColoured(section->F_getWaterPart()));
    EXPECT_FALSE(F_isColoured(section->F_getLabelRow()));
    EXPECT_TRUE(F_isColoured(section));
}

// The offset and the source travel together in one action, each in its place.
TEST_F(QorItmSensorsTest, ADepthSensorsPeriodsGoAfterItsSourceRow)
{
    Inertial::CDepthSensor* depth = F_addSensor<Inertial::CDepthSensor>("depth");
    auto* item = dynamic_cast<CQorItmDepthSensor*>(F_showSensor(depth));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(F_childLabels(item),
              (std::vector<std::string>{"Label", "Data file", "Channel", "Lever arm", "Offset", "Source"}));
    ASSERT_TRUE(F_edit(item->F_getOffsetRow(), "0.75"));
    P_choose(item->F_getSourceRow(), 1);
    // Read after the source was chosen as well, so a source commit that carried an old offset
    // would show here.
    EXPECT_DOUBLE_EQ(depth->F_getDepthOffset().F_getValue(), 0.75);
    EXPECT_EQ(depth->F_getDepthSource(), Inertial::CDepthSensor::s_sourcePressure);

    Business_Processing::CUserProcessingPeriod open;
    auto* mode = F_parameters(depth)->F_addOperatingMode(0, open);
    ASSERT_NE(mode, nullptr);
    ASSERT_TRUE(item->F_addChildFor(CQorViewProcessing::E_hintOperatingModeAdded, mode));
    // The new row has to come directly after Source and be the last one. With six rows Source is
    // at 5; the operating mode makes seven, and 5 + 1 equals 7 - 1.
    EXPECT_EQ(item->indexOfChild(item->F_getSourceRow()) + 1, item->childCount() - 1);
    // A user sd with operating modes but none of its own goes right after the last operating mode.
    auto* sd = F_parameters(depth)->F_addUserSd(0, open);
    ASSERT_NE(sd, nullptr);
    ASSERT_TRUE(item->F_addChildFor(CQorViewProcessing::E_hintUserSdAdded, sd));
    // Six fixed rows, one operating mode and one user sd. Removing the mode below must leave the
    // other seven, the user sd among them.
    EXPECT_EQ(item->childCount(), 8);
    ASSERT_TRUE(item->F_removeChildFor(CQorViewProcessing::E_hintOperatingModeRemoved, mode));
    EXPECT_EQ(item->childCount(), 7);
}

TEST_F(QorItmSensorsTest, AnEmLogShowsItsBiasInExpertModeOnlyAndKeepsEachValueInPlace)
{
    Inertial::CEmLog* log = F_addSensor<Inertial::CEmLog>("log");
    // A known value next to the bias, so that the bias edit further down can be shown to leave the
    // scale factor alone.
    log->P_setScaleFactor(TInput(1.0));
    auto* plain = dynamic_cast<CQorItmEmLog*>(F_showSensor(log));
    EXPECT_EQ(plain->F_getBiasRow(), nullptr);
    // Where processing periods are attached depends on the rows present: without a bias row the
    // anchor is the scale factor row.
    EXPECT_EQ(plain->F_getPeriodAnchor(), plain->F_getScaleFactorRow());
    delete plain;

    // Switched before the second row is built, since the bias row is looked for in a new item and
    // not in one made earlier.
    P_setExpertMode(true);
    auto* expert = dynamic_cast<CQorItmEmLog*>(F_showSensor(log));
    ASSERT_NE(expert->F_getBiasRow(), nullptr);
    EXPECT_EQ(F_childLabels(expert).back(), "Bias");
    ASSERT_TRUE(F_edit(expert->F_getBiasRow(), "0.1"));
    EXPECT_DOUBLE_EQ(log->F_getBias().F_getValue(), 0.1);
    EXPECT_DOUBLE_EQ(log->F_getScaleFactor().F_getValue(), 1.0);
}
// A channel dropped on a sensor becomes its source; "Clear data source" and "&Remove" act on it.
TEST_F(QorItmSensorsTest, DropClearAndRemoveActOnTheSensorOfTheRow)
{
    Inertial::CGps* gps = F_addSensor<Inertial::CGps>("gps1");
    // The file is registered in the project first, because the drop below refers to one of the
    // project's data files. The test itself writes nothing at that path.
    const Business_Processing::CQdfDataFile* file =
        m_project->F_addDataFile((m_folder / "main.qdf").string());
    ASSERT_NE(file, nullptr);
    auto* item = dynamic_cast<CQorItmAidingSensor*>(F_showSensor(gps));
    EXPECT_EQ(item->F_getPopup(), IQorItmCommandRow::E_popupGps);
    // With no source set there is nothing to clear, so the command is offered only after the drop.
    EXPECT_FALSE(item->F_canClearSource());
    item->P_dropChannel(file, "GPS.1");
    const Business_Processing::CQdfDataSource* source = m_project->F_getAidingSensorDataSource(gps);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(item->F_canClearSource());
    item->P_clearSource();
    // Null is the state without a chosen source, the same one the sensor had before the drop.
    EXPECT_EQ(m_project->F_getAidingSensorDataSource(gps), nullptr);

    // Read-only turns away drops and is reported for the sensor too. It is lifted again before the
    // removal is tried.
    item->P_setReadOnly(true);
    EXPECT_FALSE(item->F_acceptsDrop());
    EXPECT_TRUE(item->F_isSensorReadOnly());
    item->P_setReadOnly(false);
    // The item only creates the action; the change happens when the view executes it. The project
    // has then given up the sensor, so neither gps nor item is used afterwards.
    ASSERT_TRUE(m_view->F_execute(item->F_createRemoveAction()));
    EXPECT_TRUE(m_project->F_getAidingSensors().empty());
}
} // namespace
