/*
 * Checks the entry points through which the main program reaches the dialogs: listing a project's
 * data files for export, creating export and import dialogs, proposing a separation target and
 * taking its result into the project. A fixture writes a small QDF file with two channels, adds it
 * to a project with known time offsets and supplies the dialog environment. The tests then change
 * that project or its analysis state and ask the same entry points again, so many expectations
 * compare a before and an after. No packets are written, so all that is listed comes from file
 * headers and project state.
 */
#include "gui/dialogs/dialog_entry.h"
#include "gui/dialogs/export_dialogs.h"
#include "gui/dialogs/import_dialogs.h"
#include "gui/dialogs/kml_export_dlg.h"
#include "gui/dialogs/tests/dialog_test_support.h"
#include "gui/dialogs/water_profile_import_dlg.h"

#include "business/data_files/data_file_type.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "gui/framework/base_config_file.h"
#include "gui/framework/base_document.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_file_position.h"
#include "qdf/qdf_fixed_size_packet.h"
#include "qdf/qdf_layout_packet.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

using namespace Application_Base_Dialogs;
using Application_Base_Export::S_exportField;

namespace
{
// Channel "NAV": a date, a status word, then latitude, longitude and altitude; channel "DEPTH": a
// latitude and longitude followed by a field of another nature (no position triple).
void P_writeNavigation(const std::string& path)
{
    using Storage_Qdf::CQdfFieldDef;
    // The assertions below return from this function only, which is why it returns void; a calling
    // test goes on after a failure here.
    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 1));
    // The first argument is the number by which a channel names its packet layout: 7 is used by
    // NAV and 8 by DEPTH in the F_addChannel calls below.
    Storage_Qdf::CQdfPacketDef* nav = file.F_addPacketDef(7, 1);
    nav->F_addField("date", "Date", 1, CQdfFieldDef::typeDate, 0);
    nav->F_addField("status", "Status", 1, CQdfFieldDef::typeDword, 0);
    nav->F_addField("latitude", "Latitude", 1, CQdfFieldDef::typeDouble, Storage_Qdf::natureLatitude);
    nav->F_addField("longitude", "Longitude", 1, CQdfFieldDef::typeDouble, Storage_Qdf::natureLongitude);
    nav->F_addField("altitude", "Altitude", 1, CQdfFieldDef::typeFloat, Storage_Qdf::natureAltitude);
    Storage_Qdf::CQdfPacketDef* depth = file.F_addPacketDef(8, 1);
    depth->F_addField("date", "Date", 1, CQdfFieldDef::typeDate, 0);
    depth->F_addField("latitude", "Latitude", 1, CQdfFieldDef::typeDouble, Storage_Qdf::natureLatitude);
    depth->F_addField("longitude", "Longitude", 1, CQdfFieldDef::typeDouble, Storage_Qdf::natureLongitude);
    depth->F_addField("speed", "Speed", 1, CQdfFieldDef::typeFloat, Storage_Qdf::natureLinearSpeed);
    file.F_addChannel(1, "NAV", "navigation", 7);
    file.F_addChannel(2, "DEPTH", "depth", 8);
    Storage_Qdf::_S_qdfHeader header;
    header.P_setCreator("entry test", "1", "nav.qdf");
    ASSERT_TRUE(file.F_writeHeader(header));
    ASSERT_TRUE(file.F_close());
}

// Returns a pointer into the given file's channel list, valid only while that list lives and is
// unchanged; null when no channel has the name.
const Application_Base_Export::S_exportChannel*
F_channel(const Application_Base_Export::S_exportDataFile& file, const std::string& name)
{
    for (const auto& channel : file.channels)
        if (channel.name == name)
            return &channel;
    return nullptr;
}
} // namespace

class DialogEntryTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Qt needs the application object before any widget is made, so it is created ahead of
        // everything a test does with dialogs.
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        P_writeNavigation(m_path);
        m_file = m_project.F_addDataFile(m_path);
        ASSERT_NE(m_file, nullptr);
        // The file gets 2 seconds and its NAV channel half a second. The two differ so that a test
        // can tell them apart, and they are listed separately (2.0 and 0.5), not summed to 2.5.
        m_file->P_setTimeOffset(Tools_DateTime::CDateTimeSpan(2 * Tools_DateTime::c_ticksPerSecond));
        m_file->P_setChannelTimeOffset(Tools_DateTime::CDateTimeSpan(Tools_DateTime::c_ticksPerSecond / 2),
                                       "NAV");
        m_environment.settings = &m_settings;
        m_environment.programFolder = "/gui";
    }
    // The dialogs are local to the test bodies and therefore already destroyed here; widgets must
    // not outlive the application object.
    void TearDown() override { m_application.reset(); }

    // Declared before the path, whose initialiser calls it; members are initialised in the order
    // of their declaration.
    Dialogs_Test::CScratchFolder m_folder{"entry"};
    std::string m_path = m_folder.F_path("nav.qdf");
    Business_Project::CCormalInsProject m_project;
    Business_Processing::CQdfDataFile* m_file = nullptr;
    Application_Base_Configuration::CBaseConfigFile m_settings;
    S_dialogEnvironment m_environment;

  private:
    // QApplication keeps a reference to the count and uses the argument array for its whole life,
    // so these members are declared before it and outlive it. The name takes 17 characters and its
    // terminating zero, hence 18.
    int m_argc = 1;
    char m_name[18] = "gui_dialogs_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

TEST_F(DialogEntryTest, TheProjectsDataFilesAreListedWithTheirChannelsFieldsAndOffsets)
{
    const auto files = F_exportDataFiles(m_project);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path, m_path);
    EXPECT_EQ(files[0].source, m_file);
    EXPECT_DOUBLE_EQ(files[0].timeOffset, 2.0);
    EXPECT_EQ(files[0].utcOrigin, "");

    const auto* nav = F_channel(files[0], "NAV");
    ASSERT_NE(nav, nullptr);
    EXPECT_DOUBLE_EQ(nav->timeOffset, 0.5);
    // The triple sits at its packet field indexes, whatever the fields before it.
    const std::vector<std::size_t> candidates = Application_Base_Export::F_positionCandidates(nav->fields);
    // A candidate is the index of a triple's first field. In NAV the date is 0 and the status 1,
    // so the latitude is at 2, the longitude at 3 and the altitude at 2 + 2 = 4.
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(nav->fields[candidates[0]].name, "latitude");
    EXPECT_EQ(nav->fields[candidates[0] + 2].nature, S_exportField::E_nature::altitude);

    const auto* depth = F_channel(files[0], "DEPTH");
    ASSERT_NE(depth, nullptr);
    EXPECT_DOUBLE_EQ(depth->timeOffset, 0.0);
    // DEPTH has a latitude and a longitude too, but a speed follows them where the altitude would
    // have to be.
    EXPECT_TRUE(Application_Base_Export::F_positionCandidates(depth->fields).empty());

    Tools_DateTime::CDateTime origin;
    // 3723.25 seconds of the day are 3600 + 2 * 60 + 3.25, which is 01:02:03.250 in the text
    // expected below.
    origin.P_setDateAndSeconds(2019, 7, 4, 3723.25);
    m_file->P_setUtcOrigin(origin);
    // The origin's value and the mark that it was given are separate. With the value alone the
    // list shows an empty text; once the mark is set, the same value appears without being set
    // again.
    EXPECT_EQ(F_exportDataFiles(m_project)[0].utcOrigin, "") << "an origin that is not given is none";
    m_file->P_setUtcOriginGiven(true);
    EXPECT_EQ(F_exportDataFiles(m_project)[0].utcOrigin, "2019-07-04T01:02:03.250");
}

TEST_F(DialogEntryTest, AnExportDialogOpensOnTheProjectsDataFileWithTheChannelSelected)
{
    auto dialog =
        F_createExportDialog(m_environment, m_project, E_exportDialog::kml, m_path, "NAV", "", nullptr);
    ASSERT_NE(dialog, nullptr);
    auto* kml = dynamic_cast<Application_Base_Export::CExportKmlDlg*>(dialog.get());
    ASSERT_NE(kml, nullptr);
    EXPECT_EQ(kml->F_channelItem()->currentText(), "NAV");
    EXPECT_EQ(Dialogs_Test::F_shown(kml->F_sourceItem()), m_path);

    // A file the project does not hold, or no settings, opens nothing.
    EXPECT_EQ(F_createExportDialog(m_environment, m_project, E_exportDialog::gis,
                                   m_folder.F_path("other.qdf"), "NAV", "", nullptr),
              nullptr);
    S_dialogEnvironment bare;
    EXPECT_EQ(F_createExportDialog(bare, m_project, E_exportDialog::gis, m_path, "NAV", "", nullptr),
              nullptr);
}

TEST(DialogEntry, TheConvertibleFileTypesHaveTheirImportDialogs)
{
    // The empty optional stands for a type that has no import dialog, so a caller must test the
    // result before using it.
    const std::pair<int, std::optional<E_importDialog>> cases[] = {
        {Storage::E_gpsNmeaFile, E_importDialog::gpsNmea},
        {Storage::E_usblNmeaFile, E_importDialog::usblPtsag},
        {Storage::E_gnssProcessedFile, E_importDialog::grafnav},
        {Storage::E_rdiPd6File, E_importDialog::pd6Rdi},
        {Storage::E_qdfDataFile, std::nullopt},
        {Storage::E_insTelegramLogFile, std::nullopt},
    };
    for (const auto& [type, dialog] : cases)
        EXPECT_EQ(F_importDialogOfFileType(type), dialog) << type;
}

TEST_F(DialogEntryTest, TheSeparationTargetIsTheFirstFreeNumberBesideTheProjectFile)
{
    const std::string project = m_folder.F_path("dive.cormal");
    EXPECT_EQ(F_proposeSeparationTarget(m_project, project), m_folder.F_path("dive-diff-01.qdf"));
    // This file is never written to disk, yet the project accepts it. Its entry alone makes number
    // 01 taken, so the next proposal is 02.
    ASSERT_NE(m_project.F_addDataFile(m_folder.F_path("dive-diff-01.qdf")), nullptr);
    EXPECT_EQ(F_proposeSeparationTarget(m_project, project), m_folder.F_path("dive-diff-02.qdf"));
    // A file whose channels do not read is not offered to the dialogs.
    EXPECT_EQ(F_exportDataFiles(m_project).size(), 1u);
    // Without a project path there is no folder or base name to build on, and the proposal is
    // empty.
    EXPECT_EQ(F_proposeSeparationTarget(m_project, ""), "");
}

TEST_F(DialogEntryTest, EachImportKindOpensItsDialogOnTheInputs)
{
    using namespace Application_Base_Import;
    const std::vector<std::string> inputs{m_folder.F_path("a.txt"), m_folder.F_path("b.txt")};
    // Each kind is paired with a check of the concrete dialog class. The lambdas capture nothing
    // and so convert to plain function pointers; the cast gives null for a dialog of another
    // class.
    const std::pair<E_importDialog, bool (*)(const CImportDlg*)> cases[] = {
        {E_importDialog::rawLog,
         [](const CImportDlg* d) { return dynamic_cast<const CImportRizeVarcessingDlg*>(d) != nullptr; }},
        {E_importDialog::gpsNmea,
         [](const CImportDlg* d) { return dynamic_cast<const CImportGpsNmeaDlg*>(d) != nullptr; }},
        {E_importDialog::usblPtsag,
         [](const CImportDlg* d) { return dynamic_cast<const CImportUsblPtsagDlg*>(d) != nullptr; }},
        {E_importDialog::genericText,
         [](const CImportDlg* d) { return dynamic_cast<const CImportGenericTextDlg*>(d) != nullptr; }},
        {E_importDialog::pd6Rdi,
         [](const CImportDlg* d) { return dynamic_cast<const CImportPd6RdiDlg*>(d) != nullptr; }},
        {E_importDialog::grafnav,
         [](const CImportDlg* d) { return dynamic_cast<const CImportGrafnavDlg*>(d) != nullptr; }},
        {E_importDialog::insDecoded,
         [](const CImportDlg* d) { return dynamic_cast<const CImportInsDecodedDlg*>(d) != nullptr; }},
        {E_importDialog::waterProfile,
         [](const CImportDlg* d) { return dynamic_cast<const CImportWaterProfileDlg*>(d) != nullptr; }},
    };
    for (const auto& [kind, isItsKind] : cases)
    {
        // The two input files do not exist; a dialog is created from their paths alone.
        const auto dialog = F_createImportDialog(m_environment, kind, inputs, nullptr);
        ASSERT_NE(dialog, nullptr) << static_cast<int>(kind);
        EXPECT_TRUE(isItsKind(dialog.get())) << static_cast<int>(kind);
        // Only the raw-log decoding takes several inputs.
        EXPECT_EQ(dialog->F_inputs().size(), kind == E_importDialog::rawLog ? 2u : 1u)
            << static_cast<int>(kind);
    }
    // With no input at all, no dialog is created.
    EXPECT_EQ(F_createImportDialog(m_environment, E_importDialog::gpsNmea, {}, nullptr), nullptr);
}

namespace
{
// A document over a project it does not own, which records messages and view hints instead of
// showing them, so that a test can read them afterwards.
class CProjectDocument : public Application_Base::CBaseDocument
{
  public:
    explicit CProjectDocument(Business_Project::CProject& project) : m_project(project)
    {
        // The hint's data pointer is dropped and only its number is kept, in order of arrival.
        // Passing this object as context ends the connection when it is destroyed.
        connect(this, &CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void*) { hints.push_back(hint); });
    }
    Business_Project::CProject* F_getProject() const override { return &m_project; }
    void P_showMessage(const std::string& text) override { messages.push_back(text); }

    Business_Project::CProject& m_project;
    std::vector<int> hints;
    std::vector<std::string> messages;
};
} // namespace

TEST_F(DialogEntryTest, ASeparationResultJoinsTheProjectOrRefreshesTheFileItHoldsAlready)
{
    CProjectDocument document(m_project);
    const std::string result = m_folder.F_path("dive-diff-01.qdf");
    // The result must exist before it is taken, as it would after a finished separation run.
    P_writeNavigation(result);
    P_takeSeparationResult(document, result, "first run");
    Business_Processing::CQdfDataFile* file = m_project.F_findDataFile(result);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(m_project.F_getDataFileLabel(file), "first run");
    EXPECT_TRUE(document.messages.empty());

    // The next run rewrote it: no second entry, the old packet positions are forgotten, the views
    // reload it, and it takes the new label.
    Application::CQdfFileCache& cache = document.F_getQdfFileCache();
    // Plants a position for the file. Without it the later lookup would fail in any case and prove
    // nothing about the cache being cleared.
    cache.P_setFirstPacketPosition(result, "NAV", Storage_Qdf::CQdfFilePosition());
    // Drops the hints of the first run, so that a reload hint found below can only come from the
    // second.
    document.hints.clear();
    P_takeSeparationResult(document, result, "second run");
    // Two entries are the fixture's file and the result; a second entry for the result would make
    // three.
    EXPECT_EQ(m_project.F_getDataFiles().size(), 2u);
    // The data file object itself is kept, so pointers to it held elsewhere stay valid across a
    // rerun.
    EXPECT_EQ(m_project.F_findDataFile(result), file);
    EXPECT_EQ(m_project.F_getDataFileLabel(file), "second run");
    Storage_Qdf::CQdfFilePosition position;
    EXPECT_FALSE(cache.F_getFirstPacketPosition(result, "NAV", position));
    EXPECT_NE(
        std::find(document.hints.begin(), document.hints.end(), Application_Base::E_hintDataFileReloaded),
        document.hints.end());
}

// A decoded log declares every channel its INS can send; the analysis finds which hold data.
TEST_F(DialogEntryTest, ChannelsWithDataAreTheOnlyOnesOfferedOnceTheAnalysisFoundThem)
{
    // Lists the files anew on each call, so the same lambda shows the state before and after the
    // mark. Index 0 is the fixture's file, the only one in the project.
    const auto names = [this]
    {
        std::vector<std::string> listed;
        const auto files = F_exportDataFiles(m_project);
        for (const auto& channel : files.at(0).channels)
            listed.push_back(channel.name);
        return listed;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"NAV", "DEPTH"})) << "before the analysis, every channel";
    // One marked channel is enough to switch the list from every declared channel to the marked
    // ones: NAV disappears although nothing was recorded against it.
    m_project.F_getDataModel().P_markLayer(m_file, "DEPTH");
    EXPECT_EQ(names(), (std::vector<std::string>{"DEPTH"}));

    // The dialogs' channel choices list what the file holds.
    auto dialog =
        F_createExportDialog(m_environment, m_project, E_exportDialog::sbet, m_path, "", "", nullptr);
    ASSERT_NE(dialog, nullptr);
    auto* sbet = dynamic_cast<Application_Base_Export::CExportSbetDlg*>(dialog.get());
    ASSERT_NE(sbet, nullptr);
    ASSERT_EQ(sbet->F_channelItem()->count(), 1);
    EXPECT_EQ(sbet->F_channelItem()->itemText(0), "DEPTH");
}

// The template dialog's browser opens on the sample templates installed beside the program; the one
// chosen is read at once, and its data source takes the template's default channel.
TEST_F(DialogEntryTest, TheTemplateBrowserOpensOnTheProgramsSampleTemplates)
{
    const std::string samples = Application_Base_Export::F_sampleTemplateFolder(CORMAL_INS_FOLDER);
    ASSERT_EQ(samples, (std::filesystem::path(CORMAL_INS_FOLDER) / "templates").string());
    const std::string sample = samples + "/navigation-csv.tkpudt";
    ASSERT_TRUE(std::filesystem::is_regular_file(sample));
    // The sample's default channel, in a file of this project.
    const std::string path = m_folder.F_path("run.qdf");
    {
        // The writer lives in its own block, so it is closed and gone before the project opens the
        // same path.
        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(path, 1));
        Storage_Qdf::CQdfPacketDef* nav = file.F_addPacketDef(7, 1);
        nav->F_addField("date", "Date", 1, Storage_Qdf::CQdfFieldDef::typeDate, 0);
        // UTC is added first, so a data source that merely took the first channel would not end up
        // on the expected primary-nav.
        file.F_addChannel(1, "UTC", "time", 7);
        file.F_addChannel(2, "primary-nav", "navigation", 7);
        Storage_Qdf::_S_qdfHeader header;
        header.P_setCreator("entry test", "1", "run.qdf");
        ASSERT_TRUE(file.F_writeHeader(header));
        ASSERT_TRUE(file.F_close());
    }
    ASSERT_NE(m_project.F_addDataFile(path), nullptr);
    // Replaces the fixture's "/gui", under which there are no sample templates to open on.
    m_environment.programFolder = CORMAL_INS_FOLDER;
    auto dialog =
        F_createExportDialog(m_environment, m_project, E_exportDialog::userTemplate, path, "", "", nullptr);
    ASSERT_NE(dialog, nullptr);
    auto* udt = dynamic_cast<Application_Base_Export::CExportUdtDlg*>(dialog.get());
    ASSERT_NE(udt, nullptr);
    EXPECT_TRUE(udt->F_sourceItems().empty()) << "no template yet";

    QString openedOn;
    // The click below does not return until the browser is closed, so the steps that operate it
    // are queued beforehand and run from the browser's own event loop. The locals captured by
    // reference are still alive then.
    QTimer::singleShot(0,
                       [&]
                       {
                           auto* browser = udt->findChild<QFileDialog*>("templateFileDialog");
                           ASSERT_NE(browser, nullptr);
                           openedOn = browser->directory().absolutePath();
                           browser->selectFile(QString::fromStdString(sample));
                           // The accept function is protected in QFileDialog, so it is called by
                           // name through the meta-object; the direct connection runs it at once.
                           QMetaObject::invokeMethod(browser, "accept", Qt::DirectConnection);
                       });
    udt->F_browseItem()->click();
    EXPECT_EQ(openedOn.toStdString(), samples);
    EXPECT_EQ(udt->F_templateItem()->text().toStdString(), sample);
    ASSERT_EQ(udt->F_sourceItems().size(), 1u);
    EXPECT_EQ(Dialogs_Test::F_shown(udt->F_sourceItems()[0].second), "primary-nav");
    // The target is proposed beside the data file and under its name: run.qdf gives run.csv.
    EXPECT_EQ(udt->F_targetItem()->text().toStdString(), m_folder.F_path("run.csv"));
}
