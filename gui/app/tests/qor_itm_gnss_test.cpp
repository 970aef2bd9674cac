// The GNSS engine's commands editor and the file dialogs of the GNSS processing's files.
#include "gui/app/view_processing/qor_dazov_commands_editor_dlg.h"

#include "gui/app/view_processing/gnss_file_filters.h"

#include "gui/framework/cormal_ins_config_file.h"
#include "gui/framework/gui_application.h"
#include "platform/tests/support/temporary_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace
{
namespace fs = std::filesystem;
using Application_CormalIns::CDazovCommandsEditorDlg;

// Stands in for the real editor by overriding its two virtual hooks. Opening a document and
// showing a warning become entries in lists that a test reads afterwards, so neither needs a
// viewer or somebody to close a message.
class CRecordingEditor : public CDazovCommandsEditorDlg
{
  public:
    using CDazovCommandsEditorDlg::CDazovCommandsEditorDlg;
    // Answer given by F_openDocument. Set to false, it sends the editor down the path that ends in
    // P_showWarning.
    bool m_openResult = true;
    // Paths in the order of the calls. The path is recorded before the result is returned, so an
    // opening reported as failed is listed too.
    std::vector<std::string> m_opened;
    std::vector<std::string> m_warnings;

  protected:
    bool F_openDocument(const std::string& path) override
    {
        m_opened.push_back(path);
        return m_openResult;
    }
    void P_showWarning(const std::string& text) override { m_warnings.push_back(text); }
};

// GoogleTest builds a new fixture object for each test, so the settings object that holds the
// editor's size, font and help file name is not carried from one test to the next.
class DazovCommandsEditorTest : public ::testing::Test
{
  protected:
    // The Doc folder has to exist before a test writes the guide into it: std::ofstream creates
    // files but no directories, and a failed open throws nothing by default.
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        fs::create_directories(m_folder / "Doc");
    }
    // Returns the live section inside m_settings, not a copy. Editors built one after the other on
    // it share it, which is how a size stored by the first reaches the second.
    Application_CormalIns_Configuration::CCormalInsCnfDazovCommandsEditor& F_settings()
    {
        return *m_settings.dazovCommandsEditor;
    }

    // Declared before m_application because members are initialised in declaration order, and Qt
    // needs argc and argv to stay valid as long as the application object lives.
    int m_argc = 1;
    char m_name[16] = "gui_app_tests";
    // Has the form of main's argv: with m_argc at 1, m_argv[1] is the closing null pointer. The
    // name is a writable array because the elements are char*, not const char*.
    char* m_argv[2] = {m_name, nullptr};
    Application::CGuiApplication m_application{m_argc, m_argv};
    Application_CormalIns_Configuration::CCormalInsConfigFile m_settings;
    Test_Support::CTemporaryFolder m_temporary{"gui_app_commands"};
    fs::path m_folder;
};

TEST_F(DazovCommandsEditorTest, OkTakesTheEditedTextAndCancelKeepsTheOriginal)
{
    CRecordingEditor ok("setElevationMask, 10\n", nullptr, &F_settings(), m_folder.string());
    EXPECT_EQ(ok.windowTitle().toStdString(), "DAZOV Commands editor");
    EXPECT_EQ(ok.F_getEdit()->toPlainText().toStdString(), "setElevationMask, 10\n");
    ok.F_getEdit()->setPlainText(QStringLiteral("line one\nline two"));
    // click() runs the connected slots before it returns, so the dialog needs neither exec() nor
    // an event loop and its result can be read on the next line.
    ok.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    EXPECT_EQ(ok.result(), QDialog::Accepted);
    EXPECT_EQ(ok.F_getText(), "line one\nline two");

    CRecordingEditor cancel("kept", nullptr, &F_settings(), m_folder.string());
    // The typed text lives in the edit widget alone; after Cancel F_getText still gives the text
    // passed to the constructor.
    cancel.F_getEdit()->setPlainText(QStringLiteral("typed"));
    cancel.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    EXPECT_EQ(cancel.result(), QDialog::Rejected);
    EXPECT_EQ(cancel.F_getText(), "kept");
}

// Closing stores the size, either button; the next opening takes it.
TEST_F(DazovCommandsEditorTest, ReopensWithTheSizeItHadWhenLastClosed)
{
    {
        CRecordingEditor first("", nullptr, &F_settings(), m_folder.string());
        // The size that comes from untouched settings. It differs from 700 x 520 in both
        // directions, so the second editor can owe its size to nothing but the stored values.
        EXPECT_EQ(first.size(), QSize(602, 458));
        first.resize(700, 520);
        // Closes the way Cancel does: the size is stored even on the path that gives up the text.
        first.reject();
    }
    EXPECT_EQ(F_settings().width->F_getInt(), 700);
    EXPECT_EQ(F_settings().height->F_getInt(), 520);
    CRecordingEditor second("", nullptr, &F_settings(), m_folder.string());
    EXPECT_EQ(second.size(), QSize(700, 520));
    // The edit keeps the margins and the buttons sit in a row below it.
    const QRect edit = second.F_getEdit()->geometry();
    // geometry() is relative to the parent widget, so these comparisons with the dialog's own
    // width need the edit and the buttons to be its direct children.
    const QRect ok = second.findChild<QPushButton*>(QStringLiteral("okButton"))->geometry();
    const QRect cancel = second.findChild<QPushButton*>(QStringLiteral("cancelButton"))->geometry();
    // QRect::right() is left + width - 1, hence the extra 1. In a dialog 700 wide, an edit from 10
    // with width 680 has right() 689, and 700 - 1 - 689 gives the same margin of 10.
    EXPECT_EQ(edit.left(), second.width() - 1 - edit.right());
    EXPECT_LT(edit.bottom(), ok.top());
    // Together with the equal margins above, this puts the Cancel button's right edge exactly
    // under the edit's right edge.
    EXPECT_EQ(cancel.right(), second.width() - 1 - edit.left());
    EXPECT_LT(ok.right(), cancel.left());
}

// One editor is built before the guide is written and another after, so the test does not depend
// on an open editor noticing a new file.
TEST_F(DazovCommandsEditorTest, OnlineHelpIsEnabledOnlyWhenTheGuideExists)
{
    // A relative name: the editor joins it to the folder given to its constructor, as the expected
    // help path shows.
    F_settings().helpFileName->F_setString("Doc/guide.pdf");
    {
        CRecordingEditor missing("", nullptr, &F_settings(), m_folder.string());
        EXPECT_FALSE(missing.F_getHelpButton()->isEnabled());
        EXPECT_EQ(missing.F_getHelpPath(), (m_folder / "Doc" / "guide.pdf").string());
    }
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the next editor looks for it.
    std::ofstream(m_folder / "Doc" / "guide.pdf") << "%PDF";
    CRecordingEditor present("", nullptr, &F_settings(), m_folder.string());
    // Must stop the test on failure, since click() on a disabled button does nothing and the
    // checks below would then fail for a misleading reason.
    ASSERT_TRUE(present.F_getHelpButton()->isEnabled());
    present.F_getHelpButton()->click();
    EXPECT_EQ(present.m_opened, std::vector<std::string>{(m_folder / "Doc" / "guide.pdf").string()});
    EXPECT_TRUE(present.m_warnings.empty());

    // The warning list was empty until now, so the comparison below also proves that one failed
    // opening gives exactly one warning.
    present.m_openResult = false;
    present.F_getHelpButton()->click();
    EXPECT_EQ(present.m_warnings, std::vector<std::string>{CDazovCommandsEditorDlg::c_helpFailed});
}

TEST_F(DazovCommandsEditorTest, TheFontIsFixedPitchWithAFaceOfAtMost31Characters)
{
    // Nine characters over the limit: of the 40, the first 31 must be kept.
    const std::string face(40, 'F');
    F_settings().font->F_setString(face);
    CRecordingEditor editor("", nullptr, &F_settings(), m_folder.string());
    // QFont::family() returns the requested name, not the installed font matched to it, so a face
    // that exists nowhere can still be compared.
    EXPECT_EQ(editor.F_getEdit()->font().family().toStdString(), face.substr(0, 31));
    EXPECT_TRUE(editor.F_getEdit()->font().fixedPitch());
}
} // namespace

// The GNSS processing rows.
#include "business/processing/dazov_processing_parameters.h"
#include "gui/app/tests/qor_itm_test_support.h"
#include "gui/app/view_processing/qor_itm_base_station.h"
#include "gui/app/view_processing/qor_itm_gnss.h"

namespace
{
using namespace Qor_Items_Test;
using namespace Application_CormalIns_View_Processing;
using TInput = CQorItmNumericValueEdit::TInput;

class QorItmGnssTest : public QorItemsTest
{
  protected:
    Business_Processing_Gnss::CDazovProcessingParameters& F_gnss()
    {
        return m_project->F_getGnssParameters();
    }
    // The row works on the same object that F_gnss() returns. Values set before the call are what
    // it shows, and a committed edit can be read back there.
    CQorItmDazovProcessingParameters* F_showGnss()
    {
        return F_show(new CQorItmDazovProcessingParameters(&F_gnss(), m_view.get(), F_grid()));
    }
};

TEST_F(QorItmGnssTest, DisabledProcessingStillShowsItsRowsAndEnablingChangesOnlyTheFlag)
{
    F_gnss().P_setRoverDataFile("/d/rover.sbf");
    F_gnss().P_setElevationMask(TInput(10.0));
    F_gnss().P_setCommands("set, a");
    // No row shows this flag, so it would be the first value lost if enabling rebuilt the
    // parameters from what the rows display.
    F_gnss().P_setOutputGnssPvt(false);
    F_gnss().F_addBaseStation()->P_setId("ABCD");
    CQorItmDazovProcessingParameters* item = F_showGnss();
    EXPECT_EQ(F_value(item), "Disabled");
    EXPECT_EQ(F_childLabels(item),
              (std::vector<std::string>{"Rover", "Elevation mask", "Additional commands", "Base station"}));
    EXPECT_EQ(F_value(item->F_getRoverFileRow()), "/d/rover.sbf");

    // Entry 0 of the item's own list is the enabled state. The checks after it cover the values
    // set before the row was built.
    P_choose(item, 0);
    EXPECT_TRUE(F_gnss().F_isEnabled());
    EXPECT_EQ(F_gnss().F_getRoverDataFile(), "/d/rover.sbf");
    EXPECT_DOUBLE_EQ(F_gnss().F_getElevationMask().F_getValue(), 10.0);
    EXPECT_EQ(F_gnss().F_getCommands(), "set, a");
    EXPECT_FALSE(F_gnss().F_isOutputGnssPvt());
}

TEST_F(QorItmGnssTest, TheCommandsAndTheMaskReachTheirPlacesAndAMaskOutOfRangeIsRefused)
{
    CQorItmDazovProcessingParameters* item = F_showGnss();
    ASSERT_TRUE(F_edit(item->F_getCommandsRow(), "setSatelliteUsage, GPS"));
    EXPECT_EQ(F_gnss().F_getCommands(), "setSatelliteUsage, GPS");
    // Commits the mask after the commands, and the commands are read again below: the two share
    // one parameter object, and an edit of one must not write back an old value of the other.
    ASSERT_TRUE(F_edit(item->F_getElevationMaskRow(), "15"));
    EXPECT_DOUBLE_EQ(F_gnss().F_getElevationMask().F_getValue(), 15.0);
    EXPECT_EQ(F_gnss().F_getCommands(), "setSatelliteUsage, GPS");

    // A refused edit shows in three places: F_edit returns false, the view records one refusal,
    // and the project keeps the 15 stored before.
    EXPECT_FALSE(F_edit(item->F_getElevationMaskRow(), "95"));
    ASSERT_EQ(m_view->m_refusals.size(), 1U);
    EXPECT_DOUBLE_EQ(F_gnss().F_getElevationMask().F_getValue(), 15.0);
}

// The item is shown while the project has no base station, so its station rows can come from the
// hints alone, in the order the hints arrive.
TEST_F(QorItmGnssTest, BaseStationItemsComeAndGoWithTheirHints)
{
    CQorItmDazovProcessingParameters* item = F_showGnss();
    Business_Gnss::CBaseStation* first = F_gnss().F_addBaseStation();
    Business_Gnss::CBaseStation* second = F_gnss().F_addBaseStation();
    ASSERT_TRUE(item->F_addChildFor(CQorViewProcessing::E_hintBaseStationAdded, first));
    ASSERT_TRUE(item->F_addChildFor(CQorViewProcessing::E_hintBaseStationAdded, second));
    ASSERT_EQ(item->F_getBaseStationItems().size(), 2U);
    EXPECT_EQ(item->F_getBaseStationItems()[1]->F_getStation(), second);
    // The hint drops the row while the station itself stays in the project, so first is still a
    // valid pointer for the second removal. That one finds no row and returns false.
    EXPECT_TRUE(item->F_removeChildFor(CQorViewProcessing::E_hintBaseStationRemoved, first));
    ASSERT_EQ(item->F_getBaseStationItems().size(), 1U);
    EXPECT_EQ(item->F_getBaseStationItems()[0]->F_getStation(), second);
    EXPECT_FALSE(item->F_removeChildFor(CQorViewProcessing::E_hintBaseStationRemoved, first));
}
} // namespace

// The rover's and the base station's file dialogs list the folder's files of their kinds: SBF and
// RINEX observations, not the others (a filter the dialog cannot read listed only the chosen file).
TEST_F(DazovCommandsEditorTest, TheGnssFileDialogsListTheFilesOfTheirKinds)
{
    // Four names that must be listed and two that must not. nav.26n is the near miss: it differs
    // from an observation file's name in the last letter of the extension.
    for (const char* name : {"rover.sbf", "rover.26o", "base.26_", "rover.rnx", "notes.txt", "nav.26n"})
        std::ofstream(m_folder / name) << "x";
    for (const char* filter : {Application_CormalIns_View_Processing::c_roverFileFilter,
                               Application_CormalIns_View_Processing::c_baseStationFileFilter})
    {
        SCOPED_TRACE(filter);
        QFileDialog dialog(nullptr, QString(), QString::fromStdString(m_folder.string()),
                           QString::fromLatin1(filter));
        // The platform's native dialog has no QFileSystemModel child to inspect; Qt's own dialog
        // does.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // No filter is selected by the test, so the first entry is in force for the listing below,
        // and the closing "All files" entry must not be the one that applies.
        ASSERT_GE(dialog.nameFilters().size(), 3);
        EXPECT_TRUE(dialog.nameFilters().back().startsWith(QStringLiteral("All files")));
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex root = model->index(QString::fromStdString(m_folder.string()));
        QElapsedTimer clock;
        clock.start();
        // The model reads the folder in a background thread and reports rows through events, so
        // the count grows only while events are processed. The limit of 10 seconds turns a listing
        // that never arrives into a failed comparison instead of a hang.
        while (model->rowCount(root) < 5 && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // A set makes the comparison independent of the order in which the model sorts its rows.
        std::set<std::string> listed;
        for (int row = 0; row < model->rowCount(root); ++row)
        {
            const QModelIndex index = model->index(row, 0, root);
            // The model keeps filtered-out files as disabled rows.
            if (!model->isDir(index) && model->flags(index).testFlag(Qt::ItemIsEnabled))
                listed.insert(model->fileName(index).toStdString());
        }
        EXPECT_EQ(listed, (std::set<std::string>{"base.26_", "rover.26o", "rover.rnx", "rover.sbf"}));
    }
}
