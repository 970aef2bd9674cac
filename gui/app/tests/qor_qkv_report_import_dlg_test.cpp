/*
 * Builds small reports of base stations and checks them on both sides of an import: the dialog
 * that compares a report with the processing parameters, and the user action that writes the
 * accepted stations into a project. The stations come from one helper, which also gives the report
 * a download status and data file for each. The dialog's answer is a list of pointers to the
 * report's own stations, the same kind of list the action takes together with the report. Each
 * test creates its application first, because Qt widgets need one alive for their whole life.
 */
#include "gui/app/qor_qkv_report_import_dlg.h"

#include "business/processing/dazov_processing_parameters.h"
#include "business/project/qkv_report.h"
#include "business/sensors/base_station.h"
#include "gui/app/load_qkv_report.h"
#include "gui/framework/gui_application.h"

#include <QComboBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{
using Business_Gnss::CBaseStation;

// Status and file path are stored in the report against the station pointer, not in the station,
// so the station has to be added to the report first. The caller gets a borrowed pointer to
// compare results with and does not delete it.
Business_Gnss::CBaseStation* F_addStation(Business_Processing_Gnss::CQkvReport& report, const std::string& id,
                                          int status, const std::string& path)
{
    CBaseStation* station = report.F_addBaseStation();
    station->P_setKind(CBaseStation::s_kindFromReport);
    station->P_setId(id);
    station->P_setLabel("station " + id);
    report.P_setStatus(station, status);
    report.P_setDataFile(station, path);
    return station;
}

// Looks a detail row up by the text of its first column. A missing row gives transparent, which
// equals neither of the dialog's two colours, so an expected difference colour fails when its row
// is absent.
QColor F_colourOf(const QTreeWidgetItem* top, const char* label)
{
    for (int i = 0; i < top->childCount(); ++i)
    {
        if (top->child(i)->text(0) == QString::fromLatin1(label))
            return top->child(i)->foreground(0).color();
    }
    return Qt::transparent;
}

// New stations in the add colour, known ones with their differences in the difference colour; a
// failed download starts rejected; OK lists the stations to import, which the action loads.
TEST(QorQkvReportImportDlg, MarksNewAndChangedStationsAndImportsTheAcceptedOnes)
{
    int argc = 1;
    char name[] = "gui_app_tests";
    char* argv[] = {name, nullptr};
    Application::CGuiApplication application(argc, argv);
    Business_Processing_Gnss::CQkvReport report;
    // Status 1 makes a station start on action 0 (import); status 0, used for the next one, makes
    // it start on action 1 (reject) with "Error" in its first detail row.
    const CBaseStation* fresh = F_addStation(report, "ABCD", 1, "/d/abcd.sbf");
    const CBaseStation* failed = F_addStation(report, "EFGH", 0, "/d/efgh-new.sbf");
    Business_Processing_Gnss::CDazovProcessingParameters parameters;
    // Same id and kind as the report's EFGH, but another label and file. Type and position are
    // left equal on both sides, so those rows must stay uncoloured below.
    CBaseStation* known = parameters.F_addBaseStation();
    known->P_setKind(CBaseStation::s_kindFromReport);
    known->P_setId("EFGH");
    known->P_setLabel("an older label");
    parameters.P_setBaseStationDataFile(known, "/d/efgh.sbf");
    // A custom station of the same id is not the report's station.
    CBaseStation* custom = parameters.F_addBaseStation();
    custom->P_setKind(CBaseStation::s_kindCustom);
    custom->P_setId("ABCD");

    Application_CormalIns::CQorQkvReportImportDlg dialog(report, parameters);
    const QColor add(0x00, 0x80, 0x00);
    const QColor diff(0x80, 0x00, 0x00);
    // Stops here on a wrong count, since topLevelItem() returns null out of range and the items
    // are dereferenced below.
    ASSERT_EQ(dialog.F_getReportGrid().topLevelItemCount(), 2);
    EXPECT_EQ(dialog.F_getProjectGrid().topLevelItemCount(), 2);
    const QTreeWidgetItem* first = dialog.F_getReportGrid().topLevelItem(0);
    const QTreeWidgetItem* second = dialog.F_getReportGrid().topLevelItem(1);
    EXPECT_EQ(first->text(0), "Base station 'ABCD'");
    // ABCD counts as new although the project has a custom station with that id: matching takes
    // the kind into account.
    EXPECT_EQ(first->foreground(0).color(), add);
    EXPECT_NE(second->foreground(0).color(), add);
    EXPECT_EQ(dialog.F_getActionChoice(fresh)->currentIndex(), 0);
    EXPECT_EQ(dialog.F_getActionChoice(failed)->currentIndex(), 1);
    EXPECT_EQ(second->child(0)->text(1), "Error");
    EXPECT_EQ(F_colourOf(second, "Label"), diff);
    EXPECT_EQ(F_colourOf(second, "Data file"), diff);
    EXPECT_NE(F_colourOf(second, "Type"), diff);
    EXPECT_NE(F_colourOf(second, "Position"), diff);

    dialog.F_getActionChoice(failed)->setCurrentIndex(0);
    // Called through QDialog, where accept() is public and virtual, so an override runs whatever
    // its access in the derived class.
    static_cast<QDialog&>(dialog).accept();
    EXPECT_EQ(dialog.F_getAcceptedStations(), (std::vector<const CBaseStation*>{fresh, failed}));

    // All rejected: nothing to import.
    Application_CormalIns::CQorQkvReportImportDlg rejected(report, parameters);
    // Only the good station needs switching: the failed one starts rejected again, as the choice
    // made in the first dialog does not carry over.
    rejected.F_getActionChoice(fresh)->setCurrentIndex(1);
    static_cast<QDialog&>(rejected).accept();
    EXPECT_TRUE(rejected.F_getAcceptedStations().empty());
}

TEST(LoadQkvReport, UpdatesKnownStationsAndAddsNewOnesWithTheirFiles)
{
    int argc = 1;
    char name[] = "gui_app_tests";
    char* argv[] = {name, nullptr};
    Application::CGuiApplication application(argc, argv);
    Business_Processing_Gnss::CQkvReport report;
    const CBaseStation* fresh = F_addStation(report, "ABCD", 1, "/d/abcd.sbf");
    const CBaseStation* changed = F_addStation(report, "EFGH", 1, "/d/efgh-new.sbf");
    Application_CormalIns::CQorDocument document;
    document.P_setProject(std::make_unique<Business_Project::CCormalInsProject>());
    auto& gnss = document.F_getCormalInsProject()->F_getGnssParameters();
    CBaseStation* known = gnss.F_addBaseStation();
    known->P_setKind(CBaseStation::s_kindFromReport);
    known->P_setId("EFGH");
    // Cleared after the setup, so that the flag checked at the end can only have been set by the
    // action.
    document.P_setProcessingChanged(false);
    ASSERT_TRUE(document.F_doUserAction(std::make_unique<Application_CormalIns_UserActions::CLoadQkvReport>(
        &document, report, std::vector{fresh, changed})));
    // Two, not three: EFGH is updated in place, which also keeps the pointer taken before the
    // action usable, and only ABCD is added.
    ASSERT_EQ(gnss.F_getBaseStations().size(), 2u);
    EXPECT_EQ(known->F_getLabel(), "station EFGH");
    EXPECT_EQ(gnss.F_getBaseStationDataFile(known), "/d/efgh-new.sbf");
    const CBaseStation* added = gnss.F_findBaseStation("ABCD");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(gnss.F_getBaseStationDataFile(added), "/d/abcd.sbf");
    EXPECT_TRUE(document.F_isProcessingChanged());
    EXPECT_TRUE(document.F_isModified());
}
} // namespace
