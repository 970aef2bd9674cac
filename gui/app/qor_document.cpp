/*
 * Keeps one open project and carries it from creation or opening, through editing and saving, to
 * runs of the processing engine. A project that is loaded, or comes from the wizard or a
 * parameters file, is built apart and replaces the open one only after its checks have passed. A
 * run checks the project, offers to save it, writes a parameters file, renames the previous
 * results and starts the engine as a separate process. Its end is noticed by F_isProcessing, which
 * calls P_closeRun to keep the new results or bring the previous ones back, so that method has to
 * be called while a run is going. The names of the result files derive from the project's path,
 * which ties saving and processing together.
 */
#include "gui/app/qor_document.h"

#include "business/sensors/dvl.h"
#include "business/sensors/gps.h"
#include "business/sensors/usbl.h"
#include "business/views/1d_graphic_sheet.h"
#include "business/views/plan_sheet.h"
#include "console/exit_codes.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/imu_settings_detection.h"
#include "gui/app/load_qkv_report.h"
#include "gui/app/new_project_completion.h"
#include "gui/app/qor_messages.h"
#include "gui/app/qor_new_from_xml_parameters_file_dlg.h"
#include "gui/app/qor_new_project_wizard.h"
#include "gui/app/qor_program_hooks.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/app/qor_qkv_report_import_dlg.h"
#include "gui/app/qor_user_actions.h"
#include "gui/app/water_profile_summary_query.h"
#include "gui/framework/dialogs/message_box_title.h"
#include "gui/framework/panel_output.h"
#include "gui/framework/settings_lists.h"
#include "gui/framework/tool_programs.h"
#include "platform/format_message.h"
#include "storage_xml/files/qkv_report_file.h"
#include "storage_xml/job/pelkor_ins_parameters_import.h"
#include "storage_xml/job/pelkor_ins_parameters_writer.h"
#include "storage_xml/project/project_storage.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace Application_CormalIns
{
namespace fs = std::filesystem;
using namespace Application_CormalIns_Text;
using Application_Base::CBaseApplication;

namespace
{
constexpr const char* c_projectFilter = "CORMAL INS Projects (*.tkprjx);;All files (*)";
constexpr const char* c_parametersFilter = "XML file (*.xml);;All files (*)";
constexpr const char* c_backupSuffix = ".previous";
// P_stopProcessing sleeps this long on the calling thread after asking the engine to stop, so a
// large value would hold up the user interface at every press.
constexpr auto c_stopGrace = std::chrono::milliseconds(200);
// Counted from the first press on stop, not from the latest one; killing the engine is not offered
// before it has passed.
constexpr auto c_frozenAfter = std::chrono::seconds(5);
// This and the next value are the kinds of change that P_onDataFileChanged receives. The document
// also passes them itself when a run moves result files away or puts files at their paths.
constexpr int c_dataFileMissing = 3;
constexpr int c_dataFileAppeared = 0;
// Looked up in the project's folder, the same folder that is given to the tool as its download
// folder.
constexpr const char* c_qkvReportName = "qkvReport.xml";
constexpr const char* c_reportFilter = "XML files (*.xml);;All files (*)";
constexpr const char* c_waterProfileFilter =
    "Water profile (*.db *.csv *.txt *.log);;Comma separated value file "
    "(*.csv);;Text file (*.txt);;Log file (*.log);;All files (*)";
constexpr const char* c_confirmSensorRemoval = "Do you really want to delete this aiding sensor?";
constexpr const char* c_fileIsProjectSource =
    "This file is in use as a data source at the project level, it cannot be removed.";
constexpr const char* c_fileIsDataSource =
    "This file is used as data source. This action will clear the data source.";
constexpr const char* c_gnssProcessingDisabled =
    "This operation can only be performed if the GNSS processing parameters are enabled.";
constexpr const char* c_fileOfABaseStation = "This file is already associated with a GNSS base station.";
constexpr const char* c_offerBaseStation =
    "Do you want to add a GNSS base station using this file as data file?";
constexpr const char* c_offerWaterProfileConversion =
    "This file is not a valid CORMAL INS water profile, do you want to start the conversion tool?";

// Null when there is no application object yet or when it is of another class, since dynamic_cast
// gives null in both cases. The callers test the result and go on with defaults.
CCormalInsApplication* F_getApplication()
{
    return dynamic_cast<CCormalInsApplication*>(CBaseApplication::F_getInstance());
}

// Reads as off while there is no application or its settings are not loaded, so the project check
// and the parameters writer can run without them.
bool F_getExpertMode()
{
    const CBaseApplication* application = CBaseApplication::F_getInstance();
    return application != nullptr && application->F_getSettings() != nullptr &&
           application->F_getSettings()->general->expertMode->F_getBool();
}

bool F_getOutOfStraightness()
{
    const CBaseApplication* application = CBaseApplication::F_getInstance();
    return application != nullptr && application->F_getSettings() != nullptr &&
           application->F_getSettings()->general->outOfStraightness->F_getBool();
}

// A null error means that the failed operation gave no reason: the fixed text is used then, and
// the formatted one with the reason otherwise.
std::string F_errorText(const std::unique_ptr<Storage_Xml::CStorageXmlException>& error, const char* withText,
                        const char* unknown)
{
    return error ? Platform::F_formatMessage(withText, {error->F_getMessage()}) : std::string(unknown);
}

// Copies through a name beside the target, so a failed copy never leaves a partial file at it.
bool F_copyFile(const std::string& from, const std::string& to, std::string& error)
{
    // The copy is written here first and takes its final name by a rename within the same folder,
    // which replaces the target in one step. A .part file left from an earlier copy is
    // overwritten.
    const std::string part = to + ".part";
    std::error_code code;
    fs::copy_file(from, part, fs::copy_options::overwrite_existing, code);
    if (!code)
        fs::rename(part, to, code);
    if (code)
    {
        fs::remove(part, code);
        error = code.message();
        if (error.empty())
            error = "copy failed";
        return false;
    }
    return true;
}

// Why a run that finds its initial position in the data has none to find it in: no GPS nor USBL of
// the project gives positions (and no GNSS processing computes them). It names what to add, where,
// and the channel of the project's data that holds positions; empty when the project has one.
std::string F_missingPositionSensorText(const Business_Project::CCormalInsProject& project)
{
    // The text is wanted only if the position is to be found automatically and GNSS processing is
    // off. Otherwise the position comes from elsewhere and the empty result means that nothing has
    // to be added.
    const auto& filter = project.F_getVornaParameters();
    if (filter.F_getInitialConditions().F_getPositionMode() !=
            Business_Processing_Ins::CInitialConditions::s_positionAutomatic ||
        project.F_getGnssParameters().F_isEnabled())
        return {};
    for (const auto& sensor : project.F_getAidingSensors())
    {
        // A sensor without parameters of its own counts as enabled; only parameters that say
        // disabled rule it out. One enabled GPS or USBL is enough to end the search with an empty
        // text.
        const auto* parameters = filter.F_getAidingSensorParameters(sensor.get());
        if ((dynamic_cast<const Business_Inertial::CGps*>(sensor.get()) != nullptr ||
             dynamic_cast<const Business_Inertial::CUsbl*>(sensor.get()) != nullptr) &&
            (parameters == nullptr || parameters->F_isEnabled()))
            return {};
    }
    std::string text = c_noPositionSensor;
    for (const auto& layer : project.F_getDataModel().F_getLayers())
    {
        // Comparing rfind(prefix, 0) with 0 tests for a prefix: "GPS_1" is accepted, "MAIN_GPS_1"
        // is not. Layers without a data file are passed over because the text has to name the file
        // as well.
        const std::string& name = layer->F_getName();
        if (layer->F_getDataFile() == nullptr || (name.rfind("GPS_", 0) != 0 && name.rfind("USBL_", 0) != 0))
            continue;
        text += " " + Platform::F_formatMessage(
                          c_positionChannelOffered,
                          {name, fs::path(layer->F_getDataFile()->F_getPath()).filename().string()});
        // One suggestion is enough, so the first matching layer in the model's order is the one
        // named.
        break;
    }
    return text;
}

// The program's message for an engine that did not start, followed by its path and the reason.
std::string F_cannotStartText(const std::string& program, int error)
{
    return std::string(c_cannotStartProcess) + "\n\n" +
           Application_Base::F_describeStartFailure(program, error);
}
} // namespace

CQorDocument::CQorDocument()
{
    // Every new document numbers its outputs from output-01 again.
    Application_CormalIns_UserActions::CAddOutputParameters::P_resetLabelCounter();
}

// The signal goes out first, while the project can still be read. The members are destroyed only
// after this body.
CQorDocument::~CQorDocument()
{
    // What shows the project lets go of it while the document is still whole.
    emit contentsDeleting();
    P_removeTemporaryParameters();
    // F_startEngine gave the engine a pointer to the main frame. It is withdrawn here because the
    // engine object lives on until the members are destroyed, after this body has ended.
    m_engine.P_setNotification(nullptr);
}

// Deletes the parameters files that F_makeParametersPath created under temporary names. A file
// with the configured fixed name is not in the list and stays on disk. Failures are ignored and
// the list is emptied anyway, so a file that cannot be deleted is not tried again. Calling it with
// an empty list does nothing.
void CQorDocument::P_removeTemporaryParameters()
{
    std::error_code code;
    for (const std::string& path : m_temporaryParameterFiles)
        fs::remove(path, code);
    m_temporaryParameterFiles.clear();
}

// Takes over a project that is not yet on disk. DeleteContents has to come first: it stops the
// watching of the former project's files and resets m_project, so a project assigned before it
// would be lost. With the path emptied, the next F_save asks for a name.
void CQorDocument::P_setProject(std::unique_ptr<Business_Project::CCormalInsProject> project)
{
    DeleteContents();
    m_project = std::move(project);
    m_pathName.clear();
    P_setModified(true);
    emit titleChanged();
}

// The file name with its extension, such as "run.tkprjx" for "/data/run.tkprjx".
// P_prepareBatchProcessing and F_saveAs build their proposals from it.
std::string CQorDocument::F_getTitle() const
{
    return m_pathName.empty() ? std::string("Untitled") : fs::path(m_pathName).filename().string();
}

// Switches the watching and the analysis of the project's data files on or off. A file is watched
// before its analysis starts, and the analysis is stopped before the watch ends. It works on the
// files of m_project, so it has to be called after a new project is assigned and before the old
// one is reset; without a project or an application it does nothing.
void CQorDocument::P_watchDataFiles(bool watch)
{
    CBaseApplication* application = CBaseApplication::F_getInstance();
    if (application == nullptr || !m_project)
        return;
    // Watched too, so that a file missing or replaced is read again as it comes.
    for (const auto& file : m_project->F_getDataFiles())
    {
        if (watch)
        {
            application->P_watchDataFile(file->F_getPath());
            application->P_startDataFileAnalysis(file->F_getPath());
        }
        else
        {
            application->P_stopDataFileAnalysis(file->F_getPath());
            application->P_unwatchDataFile(file->F_getPath());
        }
    }
}

// The order matters: listeners let go of the project while it still exists, then the watches are
// removed, which needs the list of files in m_project, and only then is the project destroyed. The
// base class clears its own part last.
void CQorDocument::DeleteContents()
{
    emit contentsDeleting();
    P_forgetQkvTools();
    P_watchDataFiles(false);
    m_project.reset();
    m_processingChanged = false;
    CBaseDocument::DeleteContents();
}

// Loads into a local project and returns false, with a message, if the file does not load or the
// IMU settings cannot be read from a main data file that is there. Up to that point m_project, the
// path and the Output pane are untouched, so a failed opening leaves the user where he was.
bool CQorDocument::F_openProject(const std::string& path)
{
    CBaseApplication* application = CBaseApplication::F_getInstance();
    Business_Project::CAdaptorLibrary fileLibrary;
    const std::string separator = application != nullptr && application->F_getAdaptorLibrary() != nullptr
                                      ? application->F_getAdaptorLibrary()->F_getDecimalSeparator()
                                      : std::string(".");
    // The project open so far stays whole until the new one is known to open.
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    std::unique_ptr<Business_Project::CCormalInsProject> project =
        Storage_Xml::F_loadProjectFile(error, fileLibrary, path, separator);
    if (!project)
    {
        P_showMessage(F_errorText(error, c_projectLoadFailed, c_projectLoadFailedUnknown));
        return false;
    }
    // A main data file that is not where the project says opens marked missing: its settings are
    // read once the user gives its new place or puts it back.
    SImuSettings imu;
    // Decides two later steps: the detection is skipped when the file is missing, and
    // P_applyImuSettings is then skipped too, since imu holds nothing read from data.
    // P_onDataFileChanged makes up for both when the file appears.
    const bool insMissing = F_isInsDataFileMissing(*project);
    if (!insMissing && !F_detectImuSettings(*project, imu))
    {
        P_showMessage(c_imuDetectionFailedOpen);
        return false;
    }
    // The Output pane tells of this project from here on, not of the one before.
    P_clearOutput();
    CBaseDocument::OnOpenDocument(path);
    m_project = std::move(project);
    m_pathName = path;
    P_setModified(false);
    // Both collections belong to the project just opened and have to be ready before
    // P_watchDataFiles starts the analyses. P_onDataFileAnalysisEnded uses m_filesAtOpening to
    // tell files that came with the project from files added later, and m_warnedUtcFiles to warn
    // about a path only once.
    m_warnedUtcFiles.clear();
    m_filesAtOpening.clear();
    for (const auto& file : m_project->F_getDataFiles())
        m_filesAtOpening.insert(file->F_getPath());
    // The user is asked only when the application has a library and the file brings units it
    // lacks; the conditions are tested in that order, so no question appears otherwise. Declining
    // leaves the application's library as it was, and the project stays open either way.
    if (Business_Project::CAdaptorLibrary* library =
            application != nullptr ? application->F_getAdaptorLibrary() : nullptr;
        library != nullptr && fileLibrary.F_hasNewUnits(*library) && F_askYesNo(c_mergeNewUnits))
        fileLibrary.P_mergeUnitsInto(*library);
    // The export dialog will propose the folder of the project just opened rather than the one
    // used before.
    if (application != nullptr && application->F_getSettings() != nullptr)
        application->F_getSettings()->exportDialog->targetFolder->F_setString(
            fs::path(path).parent_path().string());
    if (!insMissing)
        P_applyImuSettings(imu);
    // The bounds that the user typed are read against this project's own time reference, which is
    // available only now that m_project is set.
    P_refreshUserPeriods();
    P_watchDataFiles(true);
    P_reportMissingDataFiles();
    emit titleChanged();
    return true;
}

// Gives the wizard what it needs from the document and the application; both ways of showing it go
// through here. Without application settings only the data file import is set, and the wizard
// keeps its own completion values.
void CQorDocument::P_prepareWizard(CQorNewProjectWizard& wizard)
{
    // The additional data file goes through the same import as one added to an open project.
    wizard.P_setDataFileImport([this](std::string& path) { return F_importDataFile(path); });
    const CCormalInsApplication* application = F_getApplication();
    if (application == nullptr || application->F_getCormalInsSettings() == nullptr)
        return;
    const auto& settings = *application->F_getCormalInsSettings();
    SCompletionSettings completion;
    completion.defaultOutputRate = settings.general->defaultOutputRate->F_getDouble();
    completion.elevationMask = settings.gnssProcessing->elevationMask->F_getDouble();
    // The setting may hold a relative name, so it is resolved to an absolute path before the
    // wizard receives it.
    completion.commandsFile =
        application->F_getAbsolutePath(settings.gnssProcessing->commandsFileName->F_getString());
    wizard.P_setCompletionSettings(completion);
}

// Runs the wizard and returns when the new project is adopted and saved, or false when the user
// cancels, a run is going on or the adoption fails. F_isProcessing also closes a run that has just
// ended, so its results are settled before the project is replaced.
bool CQorDocument::F_newProject()
{
    if (F_isProcessing())
    {
        P_showMessage(c_stopProcessingFirst);
        return false;
    }
    CQorNewProjectWizard wizard(m_mainFrame != nullptr ? static_cast<QWidget*>(m_mainFrame)
                                                       : QApplication::activeWindow());
    P_prepareWizard(wizard);
    if (wizard.exec() != QDialog::Accepted)
        return false;
    return F_adoptNewProject(wizard.F_takeProject(), wizard.F_getProjectFilePath());
}

// Shows the same wizard as F_newProject but returns at once; the project is adopted later, in the
// handler of accepted. The dialog therefore lives on the heap and deletes itself on closing.
void CQorDocument::P_beginNewProject()
{
    auto* wizard = new CQorNewProjectWizard(m_mainFrame);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->setWindowModality(Qt::ApplicationModal);
    P_prepareWizard(*wizard);
    // The project and the path are taken while the wizard still exists. With the document as the
    // context object, Qt drops the connection if the document is destroyed first.
    connect(wizard, &QDialog::accepted, this,
            [this, wizard] { F_adoptNewProject(wizard->F_takeProject(), wizard->F_getProjectFilePath()); });
    wizard->show();
}

// Turns a parameters file into a project file and opens that file, so an imported project passes
// the same checks as one opened by hand. The steps are import, completion, dialog, save and
// F_openProject. Until the last one the open project stays in place, and a cancelled dialog writes
// no project file.
bool CQorDocument::F_newFromParametersFile(const std::string& parametersPath)
{
    if (F_isProcessing())
    {
        P_showMessage(c_stopProcessingFirst);
        return false;
    }
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    std::vector<std::string> notImported;
    std::unique_ptr<Business_Project::CCormalInsProject> project =
        Storage_Xml::F_importPelkorInsParameters(parametersPath, error, &notImported);
    if (!project)
    {
        P_showMessage(error ? Platform::F_formatMessage(c_parametersLoadFailed, {error->F_getMessage()})
                            : std::string(c_parametersLoadFailedUnknown));
        return false;
    }
    // The import result is given the default spatial reference here, before the dialog receives
    // the project.
    project->P_setSpatialReference(c_defaultSpatialReferenceName, c_proj4Syntax, c_defaultSpatialReference);
    // A file without GNSS processing leaves its mask empty: the settings' default, as in the wizard.
    if (const CCormalInsApplication* application = F_getApplication();
        application != nullptr && application->F_getCormalInsSettings() != nullptr)
        CNewProjectCompletion::P_fillElevationMask(
            *project, application->F_getCormalInsSettings()->gnssProcessing->elevationMask->F_getDouble());
    CQorNewFromXmlParametersFileDlg dialog(parametersPath, *project, m_mainFrame);
    if (!F_runParametersDialog(dialog))
        return false;
    // The time views show the recording's own period, as a project of the wizard's does.
    P_setSheetsToDataPeriod(*project);
    const std::string path = dialog.F_getProjectFilePath();
    CBaseApplication* application = CBaseApplication::F_getInstance();
    Business_Project::CAdaptorLibrary defaultLibrary;
    const Business_Project::CAdaptorLibrary& library =
        application != nullptr && application->F_getAdaptorLibrary() != nullptr
            ? *application->F_getAdaptorLibrary()
            : defaultLibrary;
    // The project has to be on disk first, because F_openProject reads it back from this path. If
    // the opening then fails, the file just written remains.
    if (!Storage_Xml::F_saveProjectFile(*project, path, library, error))
    {
        P_showMessage(F_errorText(error, c_projectSaveFailed, c_projectSaveFailedUnknown));
        return false;
    }
    if (!F_openProject(path))
        return false;
    // Written after F_openProject, which clears the Output pane: warnings added earlier would be
    // wiped before the user could read them.
    for (const std::string& note : notImported)
        P_appendOutput(CBaseApplication::F_formatOutputMessage(CBaseApplication::E_warning,
                                                               parametersPath + ": " + note));
    return true;
}

bool CQorDocument::F_runParametersDialog(CQorNewFromXmlParametersFileDlg& dialog)
{
    dialog.P_fillLists();
    return dialog.exec() == QDialog::Accepted;
}

// Makes a finished project the open one and saves it under the given path. Null, or IMU settings
// that cannot be read, returns false before anything of the open project is changed. When only the
// save at the end fails, the new project stays open without a path, so a later F_save asks for
// one.
bool CQorDocument::F_adoptNewProject(std::unique_ptr<Business_Project::CCormalInsProject> project,
                                     const std::string& path)
{
    if (!project)
        return false;
    SImuSettings imu;
    if (!F_detectImuSettings(*project, imu))
    {
        P_showMessage(c_imuDetectionFailedNew);
        return false;
    }
    P_clearOutput();
    CBaseDocument::OnNewDocument();
    m_project = std::move(project);
    // Left empty until F_saveProject succeeds, so a failed save does not leave the document with
    // the name of a file that was never written.
    m_pathName.clear();
    const bool durak = imu.equipmentType == 6 || imu.equipmentType == 20 || imu.equipmentType == 24;
    // The message comes only for these equipment codes and only when both the accelerometer and
    // the gyro are still 0; one of them set is enough to suppress it.
    if (durak && m_project->F_getIns().F_getAccelerometer() == 0 && m_project->F_getIns().F_getGyro() == 0)
        P_showMessage(c_durakTypesUndefined);
    P_applyImuSettings(imu);
    P_watchDataFiles(true);
    P_setSheetsToDataPeriod(*m_project);
    return F_saveProject(path);
}

// Sets the period of the main data file on the graphic sheets and the plan sheets, so the views
// open on the recorded data. A graphic sheet is created if the project has none, whereas plan
// sheets are only adjusted if they exist. If no period can be read, nothing changes and no sheet
// is added.
void CQorDocument::P_setSheetsToDataPeriod(Business_Project::CCormalInsProject& project)
{
    Business_Processing::CProcessingPeriod period;
    if (!F_getDataPeriod(project, period))
        return;
    if (project.F_getGraphicSheets().empty())
        project.F_addGraphicSheet();
    for (const auto& sheet : project.F_getGraphicSheets())
        sheet->P_setPeriod(period);
    for (const auto& sheet : project.F_getPlanSheets())
        sheet->P_setPeriod(period);
}

// Writes one warning per missing file to the Output pane instead of opening message boxes, so a
// project with several files gone still opens without interruption. A file whose existence cannot
// be determined counts as missing, since the exists call returns false on an error.
void CQorDocument::P_reportMissingDataFiles()
{
    // A result not written yet is not missing.
    const std::vector<const Business_Processing::CQdfDataFile*> results = F_getResultFiles();
    for (const auto& file : m_project->F_getDataFiles())
    {
        std::error_code code;
        if (std::find(results.begin(), results.end(), file.get()) == results.end() &&
            !fs::exists(file->F_getPath(), code))
            P_appendOutput(CBaseApplication::F_formatOutputMessage(
                CBaseApplication::E_warning,
                Platform::F_formatMessage(c_dataFileMissingAtOpening, {file->F_getPath()})));
    }
}

// Completes an opening that had to skip the detection of the IMU settings. It acts only if the
// file that appeared is the main data file and the IMU frequency is still 0, which is how the
// project shows that its settings were not read. Later appearances of the same file then leave the
// settings alone.
void CQorDocument::P_onDataFileChanged(const std::string& path, int kind)
{
    CBaseDocument::P_onDataFileChanged(path, kind);
    // The main data file back (or found at its new place) after the project opened without it.
    const Business_Processing::CQdfDataSource* source = m_project ? m_project->F_getInsDataSource() : nullptr;
    if (kind != c_dataFileAppeared || source == nullptr || source->F_getDataFile() == nullptr ||
        source->F_getDataFile()->F_getPath() != path || m_project->F_getImuFrequency() != 0 ||
        F_isInsDataFileMissing(*m_project))
        return;
    SImuSettings imu;
    // No message box here: a file that is still being copied into place may not be readable yet.
    // The frequency then stays 0, so the next change of the file leads to another attempt.
    if (!F_detectImuSettings(*m_project, imu))
        return;
    P_applyImuSettings(imu);
    // The grid shows the equipment's own rows and the data set's period now.
    P_refreshUserPeriods();
    P_updateAllViews(Application_Base::E_hintRebuildProcessing, nullptr);
}

// True only if the project names a main data file that is not on disk. A project without a data
// source or without a file in it gives false; F_detectImuSettings then refuses it, so
// F_openProject does not take it for a file that may come back.
bool CQorDocument::F_isInsDataFileMissing(const Business_Project::CCormalInsProject& project)
{
    const Business_Processing::CQdfDataSource* source = project.F_getInsDataSource();
    std::error_code code;
    return source != nullptr && source->F_getDataFile() != nullptr &&
           !fs::exists(source->F_getDataFile()->F_getPath(), code);
}

// Reads the IMU settings from the main data file's channel into the caller's structure and leaves
// the project alone, so callers can test a project before they adopt it. P_applyImuSettings does
// the writing.
bool CQorDocument::F_detectImuSettings(const Business_Project::CCormalInsProject& project,
                                       SImuSettings& settings)
{
    const Business_Processing::CQdfDataSource* source = project.F_getInsDataSource();
    if (source == nullptr || source->F_getDataFile() == nullptr)
        return false;
    // Used when the application's settings are not available; otherwise both limits come from the
    // detection settings.
    uint32_t minCount = 20;
    uint32_t maxCount = 1000;
    if (const CCormalInsApplication* application = F_getApplication();
        application != nullptr && application->F_getCormalInsSettings() != nullptr)
    {
        const auto& detection = *application->F_getCormalInsSettings()->general->imuFrequencyDetection;
        minCount = detection.minPacketCount->F_getUInt();
        maxCount = detection.maxPacketCount->F_getUInt();
    }
    std::string message;
    if (!CImuSettingsDetection::F_detect(source->F_getDataFile()->F_getPath(), source->F_getChannelLabel(),
                                         minCount, maxCount, settings, message))
    {
        // The reason goes to the Output pane, while the message box, if there is one, is left to
        // the caller. That lets P_onDataFileChanged try again without disturbing the user with a
        // dialog.
        if (!message.empty() && m_mainFrame != nullptr)
            m_mainFrame->P_appendOutputText(message + "\n");
        return false;
    }
    return true;
}

// Writes into m_project, so it has to follow the assignment of the project that the settings were
// read from.
void CQorDocument::P_applyImuSettings(const SImuSettings& settings)
{
    m_project->P_setImuFrequency(settings.rate);
    m_project->P_setInsEquipmentCode(settings.equipmentType);
    m_project->P_setImuReferenceFrame(settings.generation);
    // Generation 0 only brings up a message; the settings are stored all the same and the project
    // remains usable.
    if (settings.generation == 0)
        P_showMessage(c_firmwareTooOld);
}

bool CQorDocument::F_getMainDataFilePeriod(Business_Processing::CProcessingPeriod& period)
{
    return m_project != nullptr && F_getDataPeriod(*m_project, period);
}

// Reads the first and the last time of the INS channel and makes a processing period of them, both
// as spans of elapsed time. On false the caller's period is unchanged. It takes the project as an
// argument because F_newFromParametersFile needs the period of a project that is not yet the open
// one.
bool CQorDocument::F_getDataPeriod(const Business_Project::CCormalInsProject& project,
                                   Business_Processing::CProcessingPeriod& period)
{
    const Business_Processing::CQdfDataSource* source = project.F_getInsDataSource();
    if (source == nullptr || source->F_getDataFile() == nullptr)
        return false;
    int64_t first = 0;
    int64_t last = 0;
    if (!CImuSettingsDetection::F_getPeriod(source->F_getDataFile()->F_getPath(), source->F_getChannelLabel(),
                                            first, last))
        return false;
    period = Business_Processing::CProcessingPeriod(
        Business_Processing::CProcessingTime(Tools_DateTime::CDateTimeSpan(first)),
        Business_Processing::CProcessingTime(Tools_DateTime::CDateTimeSpan(last)));
    return true;
}

// The time offset can be changed for any file except the results of a run, which are compared by
// pointer with the project's up to three result files.
bool CQorDocument::F_isTimeOffsetChangeable(const Business_Processing::CQdfDataFile* dataFile,
                                            const std::string&) const
{
    const std::vector<const Business_Processing::CQdfDataFile*> results = F_getResultFiles();
    return std::find(results.begin(), results.end(), dataFile) == results.end();
}

// Receives a UTC time found in a data file with the elapsed time at which it stood, and derives
// the file's origin from them. An origin that is already given and valid is kept, so the first
// usable time decides. Invalid values, or a path the project does not know, are ignored.
void CQorDocument::P_onDataFileUtcTime(const std::string& path, const std::string&,
                                       const Tools_DateTime::CDateTimeSpan& offset,
                                       const Tools_DateTime::CDateTime& utcDateTime)
{
    if (!m_project || !offset.F_isValid() || !utcDateTime.F_isValid())
        return;
    Business_Processing::CQdfDataFile* file = m_project->F_findDataFile(path);
    if (file == nullptr || (file->F_isUtcOriginGiven() && file->F_getUtcOrigin().F_isValid()))
        return;
    // The origin is the UTC time at elapsed time zero: 10:00:30 read at an offset of 30 s gives
    // 10:00:00.
    file->P_setUtcOrigin(utcDateTime - offset);
    file->P_setUtcOriginGiven(true);
    Business_Processing::CProcessingTimeReference& reference = m_project->F_getTimeReference();
    const Business_Processing::CQdfDataSource* ins = m_project->F_getInsDataSource();
    // The project's own reference is filled only if it has no origin yet and only from the main
    // data file; another file gives an origin to itself alone.
    if (!reference.F_getOrigin().F_isValid() && ins != nullptr && ins->F_getDataFile() == file)
    {
        // The file's time offset is taken off as well: with a file origin of 10:00:00 and an
        // offset of 5 s, the reference origin becomes 09:59:55. Periods typed as dates may become
        // readable with it, which is why they are read again before the views are updated.
        reference.P_setOrigin(file->F_getUtcOrigin() - file->F_getTimeOffset());
        P_refreshUserPeriods();
        P_updateAllViews(Application_Base::E_hintTimeReference, nullptr);
    }
    P_updateAllViews(Application_Base::E_hintUtcOriginFound, file);
}

// Warns about a file that holds data but has no UTC origin once its analysis is complete. Nothing
// is said about files that are gone, that are no longer in the project or that have no usable
// period.
void CQorDocument::P_onDataFileAnalysisEnded(const std::string& path)
{
    CBaseDocument::P_onDataFileAnalysisEnded(path);
    if (!m_project)
        return;
    const Business_Processing::CQdfDataFile* file = m_project->F_findDataFile(path);
    std::error_code code;
    if (file == nullptr || !fs::exists(path, code))
        return;
    const Business_Processing::CProcessingPeriod period = file->F_getProcessingPeriod();
    const auto& start = period.F_getStart();
    const auto& end = period.F_getEnd();
    // A start equal to or later than the end means that there is no stretch of data to speak of,
    // so the missing UTC time is of no interest.
    if (!start.F_isUsable() || !end.F_isUsable() ||
        end.F_getElapsedTime().F_getTicks() <= start.F_getElapsedTime().F_getTicks())
        return;
    if (file->F_isUtcOriginGiven() || m_warnedUtcFiles.count(path) != 0)
        return;
    // Remembered by path, so a new analysis of the same file, for instance after it was replaced,
    // does not repeat the warning.
    m_warnedUtcFiles[path] = true;
    // Asked once, when the file came in; each later opening of the project only tells it.
    if (m_filesAtOpening.count(path) != 0)
        P_appendOutput(CBaseApplication::F_formatOutputMessage(
            CBaseApplication::E_warning, Platform::F_formatMessage(c_missingUtcNote, {path})));
    else
        P_showMessage(Platform::F_formatMessage(c_missingUtc, {path}));
}

// Replaces the last extension of the project's name: "/data/run.tkprjx" with "-replay" gives
// "/data/run-replay.qdf". Only the last one goes, so "run.1.tkprjx" gives "run.1-replay.qdf".
std::string CQorDocument::F_makeResultPath(const std::string& projectPath, const std::string& suffix)
{
    fs::path path(projectPath);
    path.replace_extension();
    return path.string() + suffix + ".qdf";
}

// The combined, forward and backward results, in that order, leaving out those the project does
// not have. The pointers belong to the project and hold only as long as it and those files do.
std::vector<const Business_Processing::CQdfDataFile*> CQorDocument::F_getResultFiles() const
{
    std::vector<const Business_Processing::CQdfDataFile*> files;
    if (!m_project)
        return files;
    for (const Business_Processing::CQdfDataFile* file :
         {m_project->F_getResultFile(), m_project->F_getForwardResultFile(),
          m_project->F_getBackwardResultFile()})
    {
        if (file != nullptr)
            files.push_back(file);
    }
    return files;
}

// The results follow the project's name. A result that exists under its former name is copied to
// the new one, so the project never names a result that is not there while the former project
// keeps its own; a result that cannot be copied keeps its former name.
void CQorDocument::P_renameResultFiles(const std::string& projectPath)
{
    // The suffixes keep the three results apart, since they share the project's base name and
    // folder.
    const struct
    {
        const Business_Processing::CQdfDataFile* file;
        const char* suffix;
    } results[] = {{m_project->F_getResultFile(), "-replay"},
                   {m_project->F_getForwardResultFile(), "-replay-fw"},
                   {m_project->F_getBackwardResultFile(), "-replay-bw"}};
    for (const auto& result : results)
    {
        if (result.file == nullptr)
            continue;
        // The project hands its results out as const, so the same file is looked up by path to get
        // an object whose path can be changed.
        Business_Processing::CQdfDataFile* file = m_project->F_findDataFile(result.file->F_getPath());
        if (file == nullptr)
            continue;
        const std::string former = file->F_getPath();
        const std::string renamed = F_makeResultPath(projectPath, result.suffix);
        // Saving under the same name comes through here too; nothing is copied then.
        if (former == renamed)
            continue;
        std::error_code code;
        std::string error;
        // A result that was never written has nothing to copy and simply takes the new name. Only
        // a failed copy of an existing file leads to the warning and leaves the former path in
        // place.
        if (fs::exists(former, code) && !F_copyFile(former, renamed, error))
        {
            P_appendOutput(CBaseApplication::F_formatOutputMessage(
                CBaseApplication::E_warning,
                Platform::F_formatMessage(c_resultCopyFailed, {former, renamed, error})));
            continue;
        }
        file->P_setPath(renamed);
        P_updateAllViews(Application_Base::E_hintDataFilePath, file);
    }
}

// Writes the project and makes the path the document's own. The path, the modified mark and
// m_processingChanged change only after the write has succeeded, so after a failure the document
// still counts as unsaved.
bool CQorDocument::F_saveProject(const std::string& path)
{
    if (!m_project)
        return false;
    CBaseApplication* application = CBaseApplication::F_getInstance();
    Business_Project::CAdaptorLibrary defaultLibrary;
    const Business_Project::CAdaptorLibrary& library =
        application != nullptr && application->F_getAdaptorLibrary() != nullptr
            ? *application->F_getAdaptorLibrary()
            : defaultLibrary;
    // The names are changed only once the file is written, so a failed save changes nothing.
    std::vector<std::pair<Business_Processing::CQdfDataFile*, std::string>> formerPaths;
    // Taken before the renaming, as pairs of file and path, so the former paths can be put back if
    // the write fails.
    for (const Business_Processing::CQdfDataFile* result : F_getResultFiles())
    {
        if (Business_Processing::CQdfDataFile* file = m_project->F_findDataFile(result->F_getPath()))
            formerPaths.emplace_back(file, file->F_getPath());
    }
    // The written file has to name the results under their new names, so the renaming comes before
    // the write.
    P_renameResultFiles(path);
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    if (!Storage_Xml::F_saveProjectFile(*m_project, path, library, error))
    {
        for (auto& [file, former] : formerPaths)
            file->P_setPath(former);
        P_showMessage(F_errorText(error, c_projectSaveFailed, c_projectSaveFailedUnknown));
        return false;
    }
    m_pathName = path;
    P_setModified(false);
    m_processingChanged = false;
    emit titleChanged();
    return true;
}

bool CQorDocument::F_save()
{
    if (m_pathName.empty())
        return F_saveAs();
    return F_saveProject(m_pathName);
}

bool CQorDocument::F_saveAs()
{
    // Asked before anything else because F_isProcessing also closes a run that has ended, which
    // settles the result files that the save may copy.
    const bool processing = F_isProcessing();
    // The tools keep running; their report would land in the former folder.
    P_forgetQkvTools();
    if (processing)
    {
        P_showMessage(c_stopProcessingFirst);
        return false;
    }
    std::string proposal = m_pathName.empty() ? F_getTitle() + ".tkprjx" : m_pathName;
    std::string path = F_chooseSavePath("Save As", proposal, c_projectFilter);
    if (path.empty())
        return false;
    // Only a name without any extension is completed: "run" becomes "run.tkprjx", while "run.v2"
    // is kept because ".v2" counts as its extension.
    if (fs::path(path).extension().empty())
        path += ".tkprjx";
    return F_saveProject(path);
}

// True means that the caller may go on and drop the project: there was nothing to save, the save
// succeeded or the user discarded the changes. A cancelled question and a failed save both give
// false, so the work is not lost.
bool CQorDocument::F_saveModified()
{
    if (!m_project || !F_isModified())
        return true;
    const std::string name = m_pathName.empty() ? F_getTitle() : m_pathName;
    switch (F_askSaveChanges(Platform::F_formatMessage(c_saveChanges, {name})))
    {
    case E_saveAnswer::save:
        return F_save();
    case E_saveAnswer::discard:
        return true;
    case E_saveAnswer::cancel:
        break;
    }
    return false;
}

// More than a query: the first call after the engine has ended closes the run through P_closeRun,
// with its messages, file changes and signal. m_runStarted ensures that this happens once per run.
// Callers should expect the result files and the Output pane to change during the call.
bool CQorDocument::F_isProcessing()
{
    if (m_engine.F_getProcessId() != 0 &&
        m_engine.F_getExitCode() == Communication_Process::CProcess::c_stillActive)
        return true;
    if (m_runStarted)
        P_closeRun();
    return false;
}

// Waits for the end of the run while handling Qt events, so the window stays alive and slots of
// this document may run during the wait. True if no run is left, false once the timeout has
// passed. A timeout of zero amounts to a single check.
bool CQorDocument::F_waitForEnd(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (F_isProcessing())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The run is over: its last lines are shown before its end, then the exit status decides whether
// the new results stand or the previous ones come back.
void CQorDocument::P_closeRun()
{
    // Cleared first, so a call of F_isProcessing made during the closing, for example from a slot
    // of processingEnded, does not close the run a second time.
    m_runStarted = false;
    // The process may have ended while its last output is still being received; this gives the
    // receivers up to a second to finish.
    m_engine.F_waitForReceivers(std::chrono::milliseconds(1000));
    // The engine has read its parameters and ended: the run's temporary file goes now.
    P_removeTemporaryParameters();
    // The exit code and the signal are copied before P_close gives up the process, because the
    // rest of the method and later readers of m_lastRunEnd rely on them.
    m_lastRunEnd.exitCode = m_engine.F_getExitCode();
    m_lastRunEnd.signal = m_engine.F_getTerminationSignal();
    m_engine.P_close();
    if (m_mainFrame != nullptr)
    {
        m_mainFrame->P_drainProgress();
        m_mainFrame->P_drainMessages();
        m_mainFrame->P_hideProgressBar();
    }
    // The order of the cases counts: success and an incomplete run are settled first, then a
    // signal, then the exit code of a stopped run, and whatever is left is reported as failed with
    // its code.
    const bool succeeded = m_lastRunEnd.F_succeeded();
    const bool incomplete = m_lastRunEnd.F_incomplete();
    std::string report;
    if (succeeded)
        report = c_runSucceeded;
    else if (incomplete)
        report = c_runIncomplete;
    else if (m_lastRunEnd.signal != 0)
        report = Platform::F_formatMessage(c_runCrashed, {std::to_string(m_lastRunEnd.signal)});
    else if (m_lastRunEnd.exitCode == Application::c_exitStopped)
        report = c_runStopped;
    else
        report = Platform::F_formatMessage(c_runFailed, {std::to_string(m_lastRunEnd.exitCode)});
    // P_noteEngineMessage sets this flag when the engine complains about the initial position. The
    // hint is added only if the project indeed lacks an enabled sensor that could give one.
    if (!succeeded && m_project && m_initialPositionNotFound)
    {
        const std::string missing = F_missingPositionSensorText(*m_project);
        if (!missing.empty())
            report += " " + missing;
    }
    // An incomplete run counts as having produced results, so the previous ones are deleted just
    // as after a success. In the other cases they return to their places, and the report says so
    // only if there were any.
    if (succeeded || incomplete)
    {
        P_dropBackups();
    }
    else if (!m_resultBackups.empty())
    {
        P_restoreResults();
        report += std::string(" ") + c_previousResultsKept;
    }
    P_appendOutput(CBaseApplication::F_formatOutputMessage(succeeded    ? CBaseApplication::E_info
                                                           : incomplete ? CBaseApplication::E_warning
                                                                        : CBaseApplication::E_error,
                                                           report));
    if (m_mainFrame != nullptr)
        m_mainFrame->P_showOutcome(report);
    // The files at the result paths are new (or the previous ones again): the views read them anew.
    for (const Business_Processing::CQdfDataFile* file : F_getResultFiles())
    {
        std::error_code code;
        const std::string path = file->F_getPath();
        P_onDataFileChanged(path, fs::exists(path, code) ? c_dataFileAppeared : c_dataFileMissing);
    }
    // Comes last, when the files are settled and the views have been told. The value is true for
    // an incomplete run as well.
    emit processingEnded(succeeded || incomplete);
}

// Checks the project against its rules and returns whether it may be processed. The violations go
// to the Output pane in reverse order of the list, followed by a single message box. Expert mode
// is passed on so that the check covers the advanced parameters as well.
bool CQorDocument::F_checkProject()
{
    if (!m_project)
        return false;
    Business::_S_checkOptions options;
    options.m_advancedParameters = F_getExpertMode();
    Business::TRuleViolationList violations;
    if (m_project->F_check(options, violations))
        return true;
    if (violations.empty())
        return false;
    std::reverse(violations.begin(), violations.end());
    if (m_mainFrame != nullptr)
        m_mainFrame->P_showOutputPane(false);
    for (const Business::CRuleViolation& violation : violations)
        P_appendOutput(violation.F_getDescription() + "\n");
    P_showMessage(c_parametersNotValid);
    return false;
}

// Leads from the user's command to the engine: check, save if needed, start. It returns without a
// word if a run is going on or there is no project, and any refusal or cancelled dialog on the way
// ends it before a file is moved.
void CQorDocument::P_startProcessing()
{
    if (F_isProcessing() || !m_project)
        return;
    if (m_mainFrame != nullptr)
        m_mainFrame->P_showOutputPane(true);
    if (!F_checkProject())
        return;
    // The saving also gives the results their names, so a project without a path cannot be
    // processed before it has one.
    if (m_processingChanged || m_pathName.empty())
    {
        const Business_Processing::CQdfDataFile* result = m_project->F_getResultFile();
        std::error_code code;
        // With a result named but not on disk, nothing can be overwritten and OK simply saves.
        // Otherwise the user chooses: Yes saves under the present name, so the run replaces those
        // results, No asks for another name, and Cancel gives up the run.
        if (result != nullptr && !fs::exists(result->F_getPath(), code))
        {
            if (!F_askOkCancel(c_saveBeforeProcessing) || !F_save())
                return;
        }
        else
        {
            const E_answer answer = F_askYesNoCancel(c_resultExistsSaveBeforeProcessing);
            if (answer == E_answer::E_cancel)
                return;
            if (!(answer == E_answer::E_yes ? F_save() : F_saveAs()))
                return;
        }
    }
    F_startEngine();
}

// Gives the path of the parameters file for a run: the configured name if the settings ask for
// one, otherwise a new file in the temporary folder. Only the second kind is recorded for
// deletion, so a file with the configured name can be looked at after the run.
bool CQorDocument::F_makeParametersPath(std::string& path)
{
    const CCormalInsApplication* application = F_getApplication();
    const auto* settings = application != nullptr ? application->F_getCormalInsSettings() : nullptr;
    if (settings != nullptr && settings->general->insprocess->useFixedName->F_getBool())
    {
        path = application->F_getAbsolutePath(
            settings->general->insprocess->fixedFileName->pelkorIns->F_getString());
        return true;
    }
    std::error_code code;
    fs::path folder = fs::temp_directory_path(code);
    if (code)
        folder = "/tmp";
    std::string pattern = (folder / "CRMXXXXXX.tmp").string();
    // The call below writes the chosen characters over the six X, so it needs a writable array
    // that ends with a zero character.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // The 4 is the length of ".tmp" and has to change with the pattern. The call creates the file,
    // which reserves the name until the parameters are written, and O_CLOEXEC keeps the descriptor
    // from being inherited by programs started meanwhile.
    const int fd = ::mkostemps(buffer.data(), 4, O_CLOEXEC);
    if (fd < 0)
    {
        P_showMessage(c_temporaryNameFailed);
        return false;
    }
    ::close(fd);
    path = buffer.data();
    m_temporaryParameterFiles.push_back(path);
    return true;
}

// Writes the engine's parameters for m_project, which must exist. A run asks for absolute paths,
// the batch file for relative ones.
bool CQorDocument::F_writeParameters(const std::string& path, Storage_Xml::E_parametersPaths paths)
{
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    if (Storage_Xml::F_savePelkorInsParameters(*m_project, path, F_getExpertMode(), F_getOutOfStraightness(),
                                               error, paths))
        return true;
    P_showMessage(F_errorText(error, c_parametersSaveFailed, c_parametersSaveFailedUnknown));
    return false;
}

std::string CQorDocument::F_getEnginePath() const
{
    const CBaseApplication* application = CBaseApplication::F_getInstance();
    if (application == nullptr || application->F_getSettings() == nullptr)
        return "PelkorIns";
    return application->F_findToolProgram(application->F_getSettings()->process->pelkorIns->F_getString());
}

// The first element is the program itself, as is usual for an argument list; the parameters file
// follows the option.
std::vector<std::string> CQorDocument::F_makeEngineArguments(const std::string& program,
                                                             const std::string& parametersPath)
{
    return {program, "/remote", parametersPath};
}

// The previous results are renamed, not deleted, until the run has shown what it made of them.
bool CQorDocument::F_setResultsAside()
{
    CBaseApplication* application = CBaseApplication::F_getInstance();
    for (const Business_Processing::CQdfDataFile* file : F_getResultFiles())
    {
        const std::string path = file->F_getPath();
        std::error_code code;
        if (!fs::exists(path, code))
            continue;
        // The analysis of the old file is stopped before the file changes its name.
        if (application != nullptr)
            application->P_stopDataFileAnalysis(path);
        // For example "run-replay.qdf" becomes "run-replay.qdf.previous" in the same folder, so
        // the rename moves no data.
        const std::string backup = path + c_backupSuffix;
        fs::rename(path, backup, code);
        if (code)
        {
            P_showMessage(Platform::F_formatMessage(c_resultSetAsideFailed, {path, code.message()}));
            // Results that were already renamed in this loop go back to their places, so a failure
            // halfway leaves the set as it was found and the run does not start.
            P_restoreResults();
            return false;
        }
        // Recorded only after the rename has succeeded, so P_restoreResults handles just the files
        // that were really moved.
        m_resultBackups.push_back({path, backup});
        P_onDataFileChanged(path, c_dataFileMissing);
    }
    return true;
}

// Undoes F_setResultsAside. On this platform the rename replaces whatever the run has left at the
// result path. A file that cannot be put back is reported and remains on disk under its
// ".previous" name, but it is no longer in the list.
void CQorDocument::P_restoreResults()
{
    for (const SResultBackup& backup : m_resultBackups)
    {
        std::error_code code;
        fs::rename(backup.backup, backup.path, code);
        if (code)
            P_appendOutput(CBaseApplication::F_formatOutputMessage(
                CBaseApplication::E_error,
                Platform::F_formatMessage(c_resultRestoreFailed, {backup.path, code.message()})));
    }
    m_resultBackups.clear();
}

// Makes the new results final by deleting the previous ones; failures to delete are ignored.
void CQorDocument::P_dropBackups()
{
    std::error_code code;
    for (const SResultBackup& backup : m_resultBackups)
        fs::remove(backup.backup, code);
    m_resultBackups.clear();
}

// Takes note of one engine message only: an error whose text begins with the known phrase.
// P_closeRun uses the flag to explain a failed run.
void CQorDocument::P_noteEngineMessage(int level, const std::string& text)
{
    if (level == CBaseApplication::E_error && text.rfind(c_engineInitialPositionNotFound, 0) == 0)
        m_initialPositionNotFound = true;
}

// Prepares and starts one run. The parameters are written first, then the program is checked, and
// only then are the previous results renamed, so the likely failures occur before any result is
// touched. Whatever fails later undoes the earlier steps: the results return and the temporary
// parameters file is deleted.
bool CQorDocument::F_startEngine()
{
    if (!m_project)
        return false;
    std::string parametersPath;
    // The engine reads the file where it lies, wherever its working folder is: the paths are absolute.
    if (!F_makeParametersPath(parametersPath) ||
        !F_writeParameters(parametersPath, Storage_Xml::E_parametersPaths::absolute))
    {
        P_removeTemporaryParameters();
        return false;
    }
    // The engine object is used again for each run, so what is left of the former process is
    // closed before a new one starts.
    if (m_engine.F_getProcessId() != 0)
    {
        m_engine.F_waitForReceivers(std::chrono::milliseconds(1000));
        m_engine.P_close();
    }
    const std::string program = F_getEnginePath();
    // A program that is not there fails before the previous results are touched.
    const bool runnable = Application_Base::F_getProgramProblem(program).empty();
    if (!runnable || !F_setResultsAside())
    {
        if (!runnable)
            P_showMessage(F_cannotStartText(program, 0));
        P_removeTemporaryParameters();
        return false;
    }
    m_engine.P_setNotification(m_mainFrame);
    // The count belongs to one run: without this, the first press in a new run could already lead
    // to the question about killing it.
    m_stopPressCount = 0;
    if (!m_engine.F_startRemote(F_makeEngineArguments(program, parametersPath), false))
    {
        P_restoreResults();
        P_showMessage(F_cannotStartText(program, m_engine.F_getStartError()));
        P_removeTemporaryParameters();
        return false;
    }
    m_engine.F_start();
    // From here on F_isProcessing is responsible for the end of the run. The flag is set only
    // after a successful start, so a failed one is never closed as a run.
    m_runStarted = true;
    m_initialPositionNotFound = false;
    // The end of the previous run no longer stands once this one runs.
    if (m_mainFrame != nullptr)
        m_mainFrame->P_showStatusText({});
    emit processingStarted();
    return true;
}

// Asks the engine to stop and, if it does not react, offers to kill it. The offer needs a second
// press and more than five seconds since the first: presses at 0 s and 3 s only repeat the
// request, a press at 6 s brings up the question.
void CQorDocument::P_stopProcessing()
{
    if (!F_isProcessing())
        return;
    if (m_stopPressCount == 0)
        m_firstStopTime = F_now();
    m_engine.F_stop();
    std::this_thread::sleep_for(c_stopGrace);
    ++m_stopPressCount;
    // F_isRunning is asked after the question because the engine may have ended while the question
    // was open.
    if (m_stopPressCount > 1 && F_now() - m_firstStopTime > c_frozenAfter && F_askOkCancel(c_processFrozen) &&
        m_engine.F_isRunning())
        m_engine.P_kill();
}

// Writes the parameters file without starting the engine. The project has to pass the same check
// as for a run.
void CQorDocument::P_prepareBatchProcessing()
{
    if (!F_checkProject())
        return;
    const std::string title = F_getTitle();
    // Cuts the title at its first dot: "survey.v2.tkprjx" gives "survey-parameters.xml". A title
    // without a dot is used whole, as with "Untitled".
    std::string proposal = title.substr(0, title.find('.')) + "-parameters.xml";
    // Beside the project, not in whatever folder a file dialog saw last.
    if (const std::string folder = F_getProjectFolder(); !folder.empty())
        proposal = (fs::path(folder) / proposal).string();
    const std::string path = F_chooseSavePath("Prepare batch processing", proposal, c_parametersFilter);
    if (!path.empty())
        F_writeParameters(path, Storage_Xml::E_parametersPaths::relative);
}

// The rover option and its file are added together or left out together, so the tool never sees
// the option without a value.
std::vector<std::string> CQorDocument::F_makeQkvArguments(const std::string& tool,
                                                          const std::string& projectFolder,
                                                          const std::string& roverFile)
{
    std::vector<std::string> arguments{tool, "/downloadFolder", projectFolder};
    if (!roverFile.empty())
    {
        arguments.emplace_back("/roverFile");
        arguments.push_back(roverFile);
    }
    return arguments;
}

bool CQorDocument::F_launchQkvTool()
{
    if (!m_project)
        return false;
    const CCormalInsApplication* application = F_getApplication();
    const std::string setting = application != nullptr && application->F_getCormalInsSettings() != nullptr
                                    ? application->F_getCormalInsSettings()->process->qkvMmi->F_getString()
                                    : std::string("Qkv/QKV_MMI");
    const std::string tool = application != nullptr ? application->F_findToolProgram(setting) : setting;
    std::error_code code;
    std::string folder = fs::path(m_pathName).parent_path().string();
    // The folder and the rover file are made canonical where possible; if that fails, the text is
    // passed as it stands.
    const fs::path canonical = fs::weakly_canonical(folder, code);
    if (!code)
        folder = canonical.string();
    std::string rover = m_project->F_getGnssParameters().F_getRoverDataFile();
    if (!rover.empty())
    {
        const fs::path roverPath = fs::weakly_canonical(rover, code);
        if (!code)
            rover = roverPath.string();
    }
    const std::vector<std::string> arguments = F_makeQkvArguments(tool, folder, rover);
    SQkvTool started{std::make_unique<Communication_Process::CProcess>(), std::nullopt};
    // The time of an existing report is taken before the tool starts. F_watchQkvTools compares it
    // later, so an old report in the folder is not mistaken for the tool's own. Without a report
    // the value stays empty, and any report found later counts as new.
    const fs::file_time_type previous = fs::last_write_time(fs::path(folder) / c_qkvReportName, code);
    if (!code)
        started.previousReport = previous;
    if (!started.process->F_start(arguments, true))
    {
        std::string shown;
        for (const std::string& argument : arguments)
            shown += (shown.empty() ? "" : " ") + argument;
        P_showMessage(Platform::F_formatMessage(c_qkvLaunchFailed, {shown}) + "\n\n" +
                      Application_Base::F_describeStartFailure(tool, started.process->F_getStartError()));
        return false;
    }
    // Kept even though the tool runs on its own, because F_watchQkvTools has to see it end.
    // Several tools can be in the list at once.
    m_qkvToolProcesses.push_back(std::move(started));
    return true;
}

// Meant to be called repeatedly: it drops the tools that have ended and returns whether some are
// still running. When an ended tool has left a report that is new or has another time than before
// its start, the report is loaded.
bool CQorDocument::F_watchQkvTools()
{
    const fs::path report = fs::path(m_pathName).parent_path() / c_qkvReportName;
    std::error_code code;
    const fs::file_time_type written = fs::last_write_time(report, code);
    bool fresh = false;
    for (auto tool = m_qkvToolProcesses.begin(); tool != m_qkvToolProcesses.end();)
    {
        if (tool->process->F_isRunning())
        {
            ++tool;
            continue;
        }
        // One load covers several tools that ended since the last call, because they share the
        // same report path.
        fresh = fresh || (!code && (!tool->previousReport || *tool->previousReport != written));
        tool = m_qkvToolProcesses.erase(tool);
    }
    if (fresh && !m_pathName.empty())
        F_loadQkvReport(report.string());
    return !m_qkvToolProcesses.empty();
}

// True means that the report was read, even if the user then cancels the dialog or accepts no
// station. The project changes only through the user action, which receives the accepted stations.
bool CQorDocument::F_loadQkvReport(const std::string& path)
{
    if (!m_project)
        return false;
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    std::unique_ptr<Business_Processing_Gnss::CQkvReport> report = Storage_Xml::F_loadQkvReport(path, error);
    if (!report)
    {
        P_showMessage(F_errorText(error, c_qkvReportLoadFailed, c_qkvReportLoadFailedUnknown));
        return false;
    }
    emit qkvReportLoaded(path);
    CQorQkvReportImportDlg dialog(*report, m_project->F_getGnssParameters(), m_mainFrame);
    if (F_runQkvReportDialog(dialog) && !dialog.F_getAcceptedStations().empty())
        F_doUserAction(std::make_unique<Application_CormalIns_UserActions::CLoadQkvReport>(
            this, *report, dialog.F_getAcceptedStations()));
    return true;
}

bool CQorDocument::F_runQkvReportDialog(CQorQkvReportImportDlg& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

// The conversion itself is a hook set by the program. Without a hook, or when it returns an empty
// path, the result is false and the caller's path is unchanged; on success the path is replaced by
// that of the produced file. F_importGenericText follows the same rule.
bool CQorDocument::F_convertDataFile(int type, std::string& path)
{
    const auto& convert = F_getProgramHooks().convertDataFile;
    const std::string produced = convert ? convert(type, path, m_mainFrame) : std::string();
    if (produced.empty())
        return false;
    path = produced;
    return true;
}

bool CQorDocument::F_importGenericText(const std::string& definitionPath, std::string& path)
{
    const auto& import = F_getProgramHooks().importGenericText;
    const std::string produced = import ? import(definitionPath, path, m_mainFrame) : std::string();
    if (produced.empty())
        return false;
    path = produced;
    return true;
}

bool CQorDocument::F_askYesNo(const std::string& text)
{
    // The user may answer the question for good ("Don't ask this question again.").
    using Application_Base::CMessageBoxDialog;
    return Application_Base::F_messageBox(QApplication::activeWindow(), text,
                                          CMessageBoxDialog::MB_YESNO | CMessageBoxDialog::MB_ICONQUESTION |
                                              CMessageBoxDialog::MB_DONT_ASK_AGAIN) ==
           CMessageBoxDialog::IDYES;
}

// Returns whether the command belongs to this document, not whether it changed something: a
// cancelled file dialog or a refused action still gives true.
bool CQorDocument::F_onProcessingCommand(int command)
{
    namespace UA = Application_CormalIns_UserActions;
    // Relies on the identifiers lying between these two in the enumeration; a command added
    // outside this range would not reach the switch.
    if (command < E_commandAddAltitudeMode || command > E_commandAddCalibrationMode)
        return false;
    // Values still being edited are committed before the action runs, so that it works on what the
    // user sees.
    emit pendingEditsCommitRequested();
    switch (command)
    {
    case E_commandAddAltitudeMode:
        F_runUserAction<UA::CAddAltitudeMode>();
        return true;
    case E_commandAddZupt:
        F_runUserAction<UA::CAddZupt>();
        return true;
    case E_commandAddBaseStation:
        F_runUserAction<UA::CAddBaseStation>(std::string());
        return true;
    case E_commandAddOutputParameters:
        F_runUserAction<UA::CAddOutputParameters>();
        return true;
    case E_commandAddGps:
        F_runUserAction<UA::CAddGps>();
        return true;
    case E_commandAddDvl:
        F_runUserAction<UA::CAddDvl>();
        return true;
    case E_commandAddDepthSensor:
        F_runUserAction<UA::CAddDepthSensor>();
        return true;
    case E_commandAddRangeMeter:
        F_runUserAction<UA::CAddRangeMeter>();
        return true;
    case E_commandAddUsbl:
        F_runUserAction<UA::CAddUsbl>();
        return true;
    case E_commandAddEmLog:
        F_runUserAction<UA::CAddEmLog>();
        return true;
    case E_commandAddDmi:
        F_runUserAction<UA::CAddDmi>();
        return true;
    case E_commandLaunchQkv:
        F_launchQkvTool();
        return true;
    case E_commandLoadQkvReport:
        if (const std::string path = F_chooseOpenPath("Load a QKV report", c_reportFilter); !path.empty())
            F_loadQkvReport(path);
        return true;
    case E_commandAddWaterProfileDefinition:
        // Tested here as well, because a command can arrive without passing through a disabled
        // menu entry.
        if (!F_isProcessingCommandEnabled(command))
            return true;
        if (const std::string path = F_chooseOpenPath("Add water profile", c_waterProfileFilter);
            !path.empty())
            F_addWaterProfileDefinition(path);
        return true;
    case E_commandAddCalibrationMode:
        F_runUserAction<UA::CAddCalibrationMode>();
        return true;
    default:
        return false;
    }
}

// Only the water profile depends on the project: it needs a depth sensor. The other commands are
// reported as enabled even without a project.
bool CQorDocument::F_isProcessingCommandEnabled(int command) const
{
    if (command == E_commandAddWaterProfileDefinition)
        return m_project && m_project->F_hasDepthSensor();
    return true;
}

bool CQorDocument::F_removeAidingSensor(const Business_Inertial::CAidingSensor* sensor)
{
    namespace UA = Application_CormalIns_UserActions;
    if (!m_project || sensor == nullptr || !F_askOkCancel(c_confirmSensorRemoval))
        return false;
    // A DVL has a removal action of its own, so it has to be recognised before the general case.
    if (const auto* dvl = dynamic_cast<const Business_Inertial::CDvl*>(sensor))
        return F_runUserAction<UA::CRemoveDvl>(dvl);
    return F_runUserAction<UA::CRemoveAidingSensor>(sensor);
}

// Adds a profile database and offers a conversion first if the file does not read as one.
// Declining the offer or a failed conversion returns false with the project unchanged.
bool CQorDocument::F_addWaterProfileDefinition(const std::string& path)
{
    if (!m_project)
        return false;
    std::string database = path;
    // A file that reads as a profile database, even one the action then refuses, is not converted.
    _S_waterProfileSummary summary;
    if (!F_readWaterProfileSummary(database, summary))
    {
        if (!F_askOkCancel(c_offerWaterProfileConversion) || !F_convertWaterProfile(database))
            return false;
    }
    return F_runUserAction<Application_CormalIns_UserActions::CAddWaterProfileDefinition>(database);
}

// Offers to use a data file as a GNSS base station. GNSS processing has to be enabled and the file
// must not belong to a base station already; the question comes only after both tests, so the user
// is not asked about something that would be refused.
bool CQorDocument::F_addSbfBaseStation(const std::string& path)
{
    if (!m_project)
        return false;
    const Business_Processing_Gnss::CDazovProcessingParameters& gnss = m_project->F_getGnssParameters();
    if (!gnss.F_isEnabled())
    {
        P_showMessage(c_gnssProcessingDisabled);
        return false;
    }
    if (gnss.F_isBaseStationDataFile(path))
    {
        P_showMessage(c_fileOfABaseStation);
        return false;
    }
    return F_askOkCancel(c_offerBaseStation) &&
           F_runUserAction<Application_CormalIns_UserActions::CAddBaseStation>(path);
}

// There are two degrees of use: a file that the project says cannot be removed is refused
// outright, while one that feeds the INS, the stabilized mount or an aiding sensor is removed
// after a confirmation. The base class does the removal.
bool CQorDocument::F_removeDataFile(Business_Processing::CQdfDataFile* dataFile)
{
    if (!m_project || dataFile == nullptr)
        return false;
    if (!m_project->F_canRemoveDataFile(dataFile))
    {
        P_showMessage(c_fileIsProjectSource);
        return false;
    }
    const auto reads = [dataFile](const Business_Processing::CQdfDataSource* source)
    { return source != nullptr && source->F_getDataFile() == dataFile; };
    bool feedsSource =
        reads(m_project->F_getInsDataSource()) || reads(m_project->F_getGyroStabilizedMountDataSource());
    for (const auto& sensor : m_project->F_getAidingSensors())
        feedsSource = feedsSource || reads(m_project->F_getAidingSensorDataSource(sensor.get()));
    if (feedsSource && !F_askOkCancel(c_fileIsDataSource))
        return false;
    return CBaseDocument::F_removeDataFile(dataFile);
}

namespace
{
// The text of a bound read again; an input without a text (given by program) stays as it is.
void P_reparse(const Business_Project::CProcessingTimeAdaptor& adaptor,
               Business_Processing::CUserProcessingPeriod::TTimeInput& input)
{
    using TTimeInput = Business_Processing::CUserProcessingPeriod::TTimeInput;
    const std::string& text = input.F_getText();
    if (text.empty())
        return;
    // Text made only of blanks means that the bound is undefined, which is a valid entry and not a
    // parsing failure.
    if (text.find_first_not_of(" \t") == std::string::npos)
    {
        input = TTimeInput(
            text, Business_Processing::CProcessingTime(Business_Processing::CProcessingTime::E_undefined));
        return;
    }
    Business_Processing::CProcessingTime time;
    // Text that cannot be read is kept without a time. A later pass can then succeed with the same
    // text, for example once the time reference has received its origin.
    input = adaptor.F_parse(text, time) ? TTimeInput(text, time) : TTimeInput(text);
}

void P_reparse(const Business_Project::CProcessingTimeAdaptor& adaptor,
               Business_Processing::CUserProcessingPeriod& period)
{
    // The bounds are worked on as copies and set back, which also covers those that did not
    // change.
    Business_Processing::CUserProcessingPeriod::TTimeInput from = period.F_getFrom();
    Business_Processing::CUserProcessingPeriod::TTimeInput to = period.F_getTo();
    P_reparse(adaptor, from);
    P_reparse(adaptor, to);
    period.P_setFrom(from);
    period.P_setTo(to);
}
} // namespace

// Reads the typed bounds of the project's periods again. It has to be called whenever the meaning
// of those texts may change, as after an opening, the detection of the IMU settings or a new
// origin of the time reference. A new kind of user period in the project needs its own loop here,
// or its bounds keep their old times.
void CQorDocument::P_refreshUserPeriods()
{
    if (!m_project)
        return;
    CBaseApplication* application = CBaseApplication::F_getInstance();
    Business_Project::CProcessingTimeAdaptor adaptor =
        application != nullptr && application->F_getAdaptorLibrary() != nullptr
            ? application->F_getAdaptorLibrary()->F_getProcessingTimeAdaptor()
            : Business_Project::CProcessingTimeAdaptor();
    // The adaptor is a copy of the library's, so pointing it at this project's time reference does
    // not affect other users of the library. The reference has to be set before the first text is
    // read.
    adaptor.P_setTimeReference(&m_project->F_getTimeReference());
    Business_Processing_Ins::CVornaProcessingParameters& parameters = m_project->F_getVornaParameters();
    // The main period is copied, read again and set back, while the periods in the lists below are
    // changed in place.
    Business_Processing::CUserProcessingPeriod processingPeriod = parameters.F_getProcessingPeriod();
    P_reparse(adaptor, processingPeriod);
    parameters.P_setProcessingPeriod(processingPeriod);
    for (const auto& period : parameters.F_getAltitudeModes())
        P_reparse(adaptor, *period);
    for (const auto& period : parameters.F_getCalibrationModes())
        P_reparse(adaptor, *period);
    for (const auto& period : parameters.F_getNavigationModePeriods())
        P_reparse(adaptor, *period);
    for (const auto& period : parameters.F_getZupts())
        P_reparse(adaptor, *period);
    for (const auto& [sensor, sensorParameters] : parameters.F_getAllAidingSensorParameters())
    {
        for (const auto& period : sensorParameters->F_getOperatingModes())
            P_reparse(adaptor, *period);
        for (const auto& period : sensorParameters->F_getUserSds())
            P_reparse(adaptor, *period);
        for (const auto& period : sensorParameters->F_getMinimumSds())
            P_reparse(adaptor, *period);
    }
    for (const auto& output : m_project->F_getOutputs())
    {
        for (const auto& period : output->F_getOutputRates())
            P_reparse(adaptor, *period);
        for (const auto& period : output->F_getSynchronizedOutputs())
            P_reparse(adaptor, *period);
    }
}

// An empty string means that the user cancelled; F_chooseSavePath follows the same convention.
std::string CQorDocument::F_chooseOpenPath(const std::string& title, const std::string& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString::fromStdString(title),
                                        QString(), QString::fromStdString(filter))
        .toStdString();
}

// Anything other than Yes or No counts as Cancel, so closing the box never starts a save.
CQorDocument::E_answer CQorDocument::F_askYesNoCancel(const std::string& text)
{
    const auto button = QMessageBox::question(
        QApplication::activeWindow(), QString::fromLatin1(Application_Base::c_messageBoxTitle),
        QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return button == QMessageBox::Yes  ? E_answer::E_yes
           : button == QMessageBox::No ? E_answer::E_no
                                       : E_answer::E_cancel;
}

CQorDocument::E_saveAnswer CQorDocument::F_askSaveChanges(const std::string& text)
{
    QWidget* parent =
        m_mainFrame != nullptr ? static_cast<QWidget*>(m_mainFrame) : QApplication::activeWindow();
    QMessageBox box(QMessageBox::Question, QStringLiteral("CORMAL INS"), QString::fromStdString(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("saveChangesQuestion"));
    // Enter saves and Escape cancels, so neither key discards the changes.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    const int button = box.exec();
    return button == QMessageBox::Save      ? E_saveAnswer::save
           : button == QMessageBox::Discard ? E_saveAnswer::discard
                                            : E_saveAnswer::cancel;
}

std::string CQorDocument::F_chooseSavePath(const std::string& title, const std::string& proposal,
                                           const std::string& filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString::fromStdString(title),
                                        QString::fromStdString(proposal), QString::fromStdString(filter))
        .toStdString();
}

// Does nothing without a main frame. It is called only when a new project has been accepted, so
// the messages of a failed attempt stay readable.
void CQorDocument::P_clearOutput()
{
    if (m_mainFrame != nullptr)
        m_mainFrame->F_getOutputPane().P_clear();
}

// Without a main frame the text goes to the application's own output, so messages are still
// delivered when the document runs without a window.
void CQorDocument::P_appendOutput(const std::string& text)
{
    if (m_mainFrame != nullptr)
        m_mainFrame->P_appendOutputText(text);
    else if (CBaseApplication* application = CBaseApplication::F_getInstance())
        application->P_outputText(text);
}
} // namespace Application_CormalIns
