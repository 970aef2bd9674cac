// The filter processing rows of the processing-parameter view.
#include "gui/app/tests/qor_itm_test_support.h"

#include "business/processing/aiding_sensor_parameters.h"
#include "business/processing/altitude_mode.h"
#include "business/processing/calibration_mode.h"
#include "business/processing/vorna_processing_parameters.h"
#include "business/sensors/current_modeling.h"
#include "business/sensors/depth_sensor.h"
#include "gui/app/view_processing/qor_itm_filter.h"
#include "gui/app/view_processing/qor_itm_water.h"

namespace
{
using namespace Qor_Items_Test;
using namespace Application_CormalIns_View_Processing;
using TInput = CQorItmNumericValueEdit::TInput;
using TTimeInput = CQorItmProcessingTimeEdit::TInput;

// Shows the filter rows on the project's own parameters, so tests can change the parameters behind
// the rows or read back what a row stored.
class QorItmFilterTest : public QorItemsTest
{
  protected:
    Business_Processing_Ins::CVornaProcessingParameters& F_vorna()
    {
        return m_project->F_getVornaParameters();
    }
    CQorItmVornaProcessingParameters* F_showFilter()
    {
        return F_show(new CQorItmVornaProcessingParameters(&F_vorna(), m_view.get(), F_grid()));
    }
};

TEST_F(QorItmFilterTest, OptionalSectionsFollowTheSensorsOfTheProject)
{
    CQorItmVornaProcessingParameters* filter = F_showFilter();
    EXPECT_EQ(F_childLabels(filter),
              (std::vector<std::string>{"Algorithm", "From", "To", "Survey mode", "Initial conditions"}));
    EXPECT_EQ(F_value(filter->F_getAlgorithmRow()), "Optimized");

    auto depth = std::make_unique<Business_Inertial::CDepthSensor>();
    // Taken before the move, which leaves depth empty. The pointer identifies the sensor for its
    // parameters and later for its removal.
    const auto* sensor = depth.get();
    m_project->P_addAidingSensor(std::move(depth));
    F_vorna().F_setAidingSensorParameters(
        std::make_unique<Business_Processing_Ins::CAidingSensorParameters>(sensor));
    // The sensor was added behind the rows' back. P_update compares them with the project again
    // and brings in the two sections, and after the removal below it takes them out, so their
    // getters return null.
    filter->P_update();
    EXPECT_EQ(F_childLabels(filter),
              (std::vector<std::string>{"Algorithm", "From", "To", "Survey mode", "Initial conditions",
                                        "Atmospheric pressure", "Water"}));
    EXPECT_TRUE(filter->F_getAtmosphericPressure()->isExpanded());
    EXPECT_EQ(F_value(filter->F_getAtmosphericPressure()->F_getDataFileRow()), "Null");

    m_project->F_removeAidingSensor(sensor);
    filter->P_update();
    EXPECT_EQ(filter->F_getWater(), nullptr);
    EXPECT_EQ(filter->F_getAtmosphericPressure(), nullptr);
}

// Live is stored as -1; the bounds of the period keep their places.
TEST_F(QorItmFilterTest, AnAltitudeModeShowsItsModeShiftedAndKeepsStartAndEnd)
{
    Business_Processing::CUserProcessingPeriod open;
    auto* mode = F_vorna().F_addAltitudeMode(open, Business_Processing_Ins::CAltitudeMode::s_modeNone);
    CQorItmVornaProcessingParameters* filter = F_showFilter();
    // The one altitude mode is the last child. Should another kind of row stand there, the cast
    // gives null and the assertion below stops the test.
    auto* item = dynamic_cast<CQorItmAltitudeMode*>(filter->child(filter->childCount() - 1));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(F_childLabels(item), (std::vector<std::string>{"Mode", "From", "To"}));
    EXPECT_EQ(F_value(item->F_getModeRow()), "None");
    // The list position is the stored mode plus one: position 0 stores -1, Live.
    P_choose(item->F_getModeRow(), 0);
    EXPECT_EQ(mode->F_getMode(), Business_Processing_Ins::CAltitudeMode::s_modeLive);

    // A number of seconds: the start takes it, the end stays open.
    ASSERT_TRUE(F_edit(item->F_getFromItem(), "10"));
    ASSERT_TRUE(mode->F_getFrom().F_isValid());
    // A tick is 100 nanoseconds, so 10 seconds are 10 x 10,000,000 = 100,000,000 ticks.
    EXPECT_EQ(mode->F_getFrom().F_getValue().F_getElapsedTime().F_getTicks(), 100000000);
    // An untouched end equals that of a default period, which is how an open end is recognised
    // here.
    EXPECT_TRUE(mode->F_getTo().F_getValue() == open.F_getTo().F_getValue());
    EXPECT_EQ(mode->F_getMode(), Business_Processing_Ins::CAltitudeMode::s_modeLive);
}

TEST_F(QorItmFilterTest, ACurrentModelEditChangesThatValueOnly)
{
    auto& modeling = F_vorna().F_getCurrentModeling();
    // Three different values, so that an edit reaching the wrong one, or a swap among them, shows
    // up below.
    modeling.P_setAmplitude(TInput(1.0));
    modeling.P_setTime(TInput(2.0));
    modeling.P_setDistance(TInput(3.0));
    auto* item = F_show(new CQorItmCurrentModeling(&modeling, m_view.get()));
    EXPECT_EQ(F_childLabels(item), (std::vector<std::string>{"Amplitude", "Time", "Distance"}));
    // Rows count from 0 in the order of the labels, so row 1 is the time.
    ASSERT_TRUE(F_edit(item->F_getRow(1), "60"));
    EXPECT_DOUBLE_EQ(modeling.F_getAmplitude().F_getValue(), 1.0);
    EXPECT_DOUBLE_EQ(modeling.F_getTime().F_getValue(), 60.0);
    EXPECT_DOUBLE_EQ(modeling.F_getDistance().F_getValue(), 3.0);
}

TEST_F(QorItmFilterTest, AFirstCalibrationModeGoesBeforeTheAltitudeModes)
{
    Business_Processing::CUserProcessingPeriod open;
    F_vorna().F_addAltitudeMode(open, 0);
    F_vorna().F_addAltitudeMode(open, 1);
    CQorItmVornaProcessingParameters* filter = F_showFilter();
    auto* calibration = F_vorna().F_addCalibrationMode(open, 1);
    // The calibration mode joined the parameters after the filter was shown, so the hint has to
    // bring in its row. It belongs at index 5, after the five fixed rows and ahead of both
    // altitude modes, not at the end.
    ASSERT_TRUE(filter->F_addChildFor(CQorViewProcessing::E_hintCalibrationModeAdded, calibration));
    EXPECT_EQ(F_childLabels(filter),
              (std::vector<std::string>{"Algorithm", "From", "To", "Survey mode", "Initial conditions",
                                        "Calibration mode", "Altitude mode", "Altitude mode"}));
    EXPECT_TRUE(filter->F_removeChildFor(CQorViewProcessing::E_hintCalibrationModeRemoved, calibration));
    // Eight rows less the calibration one. The call takes away the row alone; the mode itself is
    // still in the parameters.
    EXPECT_EQ(filter->childCount(), 7);
}

TEST_F(QorItmFilterTest, AdvancedParametersShowOnlyInExpertModeUnderTheirName)
{
    F_vorna().P_setAdvancedParameter("kalmanGain", "0.5");
    // The parameter exists already, but outside expert mode the section is not created and its
    // getter returns null.
    EXPECT_EQ(F_showFilter()->F_getAdvancedSection(), nullptr);

    // Set before the filter is shown anew, so the new rows are built in expert mode.
    P_setExpertMode(true);
    CQorItmVornaProcessingParameters* filter = F_showFilter();
    ASSERT_NE(filter->F_getAdvancedSection(), nullptr);
    CQorItmVornaAdvancedParameter* row = filter->F_findAdvancedParameter("kalmanGain");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0).toStdString(), "kalmanGain");
    EXPECT_EQ(F_value(row), "0.5");
    ASSERT_TRUE(F_edit(row, "0.75"));
    std::string value;
    // Read from the parameters and not from the row, which proves that the edit was stored and not
    // just displayed.
    ASSERT_TRUE(F_vorna().F_getAdvancedParameter("kalmanGain", value));
    EXPECT_EQ(value, "0.75");
}

TEST_F(QorItmFilterTest, TheDurationOfTheImuDataIsShownInDaysAndHours)
{
    // 3723 seconds are 3600 + 120 + 3, so 01:02:03, and the 0.0004 vanishes at three decimals. No
    // day count is shown for less than a day.
    EXPECT_EQ(Filter_Tables::F_durationText(3723.0004), "01:02:03.000");
    // 90000.5 seconds are one day of 86400, one hour of 3600 and half a second, hence the "1 " in
    // front.
    EXPECT_EQ(Filter_Tables::F_durationText(90000.5), "1 01:00:00.500");
}
} // namespace
