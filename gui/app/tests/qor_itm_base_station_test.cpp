// The GNSS base-station rows of the processing-parameter view.
#include "gui/app/tests/qor_itm_test_support.h"

#include "business/processing/dazov_processing_parameters.h"
#include "business/sensors/base_station.h"
#include "gui/app/view_processing/qor_itm_base_station.h"

namespace
{
using namespace Qor_Items_Test;
using namespace Application_CormalIns_View_Processing;
using Business_Gnss::CBaseStation;

// Takes its stations from the project's own GNSS parameters, so an edit made in a row can be read
// back from the station or the parameters it belongs to.
class QorItmBaseStationTest : public QorItemsTest
{
  protected:
    Business_Processing_Gnss::CDazovProcessingParameters& F_gnss()
    {
        return m_project->F_getGnssParameters();
    }
    CQorItmBaseStation* F_showStation(CBaseStation* station)
    {
        return F_show(new CQorItmBaseStation(station, m_view.get(), F_grid()));
    }
};

TEST_F(QorItmBaseStationTest, ANewStationAsksForItsSiteIdAndHasNoPositionRows)
{
    CQorItmBaseStation* item = F_showStation(F_gnss().F_addBaseStation());
    EXPECT_EQ(F_value(item), "enter site ID");
    // Grey sets the prompt apart from an ID that somebody entered.
    EXPECT_EQ(item->foreground(1).color(), QColor(Qt::gray));
    EXPECT_EQ(F_childLabels(item), (std::vector<std::string>{"Type", "Label", "Data file", "Position"}));
    EXPECT_EQ(F_value(item->F_getTypeRow()), "Custom");
    EXPECT_EQ(F_value(item->F_getPositionRow()), "Automatic");
    EXPECT_EQ(item->F_getPositionRow()->childCount(), 0);
}

TEST_F(QorItmBaseStationTest, AUserDefinedPositionShowsItsRowsAndEachValueReachesItsPlace)
{
    CBaseStation* station = F_gnss().F_addBaseStation();
    station->P_setId("ABCD");
    station->P_setLabel("quay");
    CQorItmBaseStation* item = F_showStation(station);
    // Entry 1 is the user-defined position and entry 0 is "Automatic". The choice must not cost
    // the station its ID or label, which is why both are read again afterwards.
    P_choose(item->F_getPositionRow(), 1);
    EXPECT_TRUE(station->F_isPositionGiven());
    EXPECT_EQ(station->F_getId(), "ABCD");
    EXPECT_EQ(station->F_getLabel(), "quay");
    // P_update brings the child rows in line with the station, so the position's rows are looked
    // at only after it, here and after the switch back to entry 0.
    item->P_update();
    EXPECT_EQ(F_childLabels(item->F_getPositionRow()),
              (std::vector<std::string>{"Latitude", "Longitude", "Altitude", "Coordinate reference frame"}));
    // Value rows count from 0, so row 1 is the longitude. The latitude is never edited and must
    // still be invalid below; a value that landed one row off would show there.
    ASSERT_TRUE(F_edit(item->F_getPositionValueRow(1), "5.5"));
    ASSERT_TRUE(F_edit(item->F_getFrameRow(), "ETRS89"));
    EXPECT_DOUBLE_EQ(station->F_getLongitude().F_getValue(), 5.5);
    EXPECT_FALSE(station->F_getLatitude().F_isValid());
    EXPECT_EQ(station->F_getReferenceFrame(), "ETRS89");

    // An edit of the station row itself sets the site ID and has to leave the reference frame
    // alone.
    ASSERT_TRUE(F_edit(item, "EFGH"));
    EXPECT_EQ(station->F_getId(), "EFGH");
    EXPECT_EQ(station->F_getReferenceFrame(), "ETRS89");

    P_choose(item->F_getPositionRow(), 0);
    item->P_update();
    EXPECT_EQ(item->F_getPositionRow()->childCount(), 0);
}

// The file dialog's choice changes the data file only.
TEST_F(QorItmBaseStationTest, TheDataFileButtonChangesTheDataFileAlone)
{
    CBaseStation* station = F_gnss().F_addBaseStation();
    station->P_setId("ABCD");
    CQorItmBaseStation* item = F_showStation(station);
    m_view->m_chosenFile = "/data/base.sbf";
    // F_browse replaces this text with the file chosen in the view, and F_edit then enters it as
    // if it had been typed.
    std::string text = F_value(item->F_getDataFileRow());
    ASSERT_TRUE(item->F_getDataFileRow()->F_browse(text));
    ASSERT_TRUE(F_edit(item->F_getDataFileRow(), text));
    EXPECT_EQ(F_gnss().F_getBaseStationDataFile(station), "/data/base.sbf");
    EXPECT_EQ(station->F_getId(), "ABCD");
    EXPECT_EQ(station->F_getKind(), CBaseStation::s_kindCustom);
}

TEST_F(QorItmBaseStationTest, ADuplicateSiteIdColoursTheStationRowNotItsChildren)
{
    F_gnss().P_setEnabled(true);
    CBaseStation* first = F_gnss().F_addBaseStation();
    CBaseStation* second = F_gnss().F_addBaseStation();
    first->P_setId("SAME");
    second->P_setId("SAME");
    F_gnss().P_setBaseStationDataFile(first, "/d/a.sbf");
    CQorItmBaseStation* item = F_showStation(first);
    // Both stations carry the ID "SAME", but only the first has a row here. The violation concerns
    // the station as a whole, so the type and data file rows keep their normal colour.
    P_showViolations({item});
    EXPECT_TRUE(F_isColoured(item));
    EXPECT_FALSE(F_isColoured(item->F_getTypeRow()));
    EXPECT_FALSE(F_isColoured(item->F_getDataFileRow()));
}
TEST_F(QorItmBaseStationTest, TheStationRowNamesItsSbfFileAndRemovesItsStation)
{
    CBaseStation* station = F_gnss().F_addBaseStation();
    F_gnss().P_setBaseStationDataFile(station, "/d/base.sbf");
    CQorItmBaseStation* item = F_showStation(station);
    std::string path;
    // Starts as true so that the false expected below proves the call wrote it.
    bool rover = true;
    ASSERT_TRUE(item->F_getSbfFile(path, rover));
    EXPECT_EQ(path, "/d/base.sbf");
    EXPECT_FALSE(rover);
    EXPECT_EQ(item->F_getPopup(), IQorItmCommandRow::E_popupDazovBaseStation);
    // The row only creates the action; the view carries it out. The project then holds no station,
    // so neither the station nor its row is used after this.
    ASSERT_TRUE(m_view->F_execute(item->F_createRemoveAction()));
    EXPECT_TRUE(F_gnss().F_getBaseStations().empty());
}
} // namespace
