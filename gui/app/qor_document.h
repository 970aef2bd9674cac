#pragma once

#include "business/project/cormal_ins_project.h"
#include "business/time/processing_period.h"
#include "console/exit_codes.h"
#include "foundation/process_rizevarcessor.h"
#include "gui/app/imu_settings_detection.h"
#include "gui/framework/base_document.h"
#include "storage_xml/job/pelkor_ins_parameters_writer.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Business_Inertial
{
class CAidingSensor;
}

namespace Application_CormalIns
{
class CQorProjectMainFrame;

// The document of the processing project: it owns the project from its creation or opening to its
// closing, saves it, and runs the engine PelkorIns on it as a child over the line protocol.
class CQorDocument : public Application_Base::CBaseDocument
{
    Q_OBJECT

  public:
    // How the last run ended: the child's exit code and the signal that ended it (0 for none).
    struct SRunEnd
    {
        int exitCode = -1;
        int signal = 0;
        bool F_succeeded() const { return exitCode == Application::c_exitSuccess && signal == 0; }
        // The run went to its end but lost input data on the way, each loss warned: its results stand.
        bool F_incomplete() const { return exitCode == Application::c_exitIncomplete && signal == 0; }
    };

    CQorDocument();
    // Deletes the temporary parameters files; a running engine is left running (its pipes close).
    ~CQorDocument() override;

    Business_Project::CProject* F_getProject() const override { return m_project.get(); }
    Business_Project::CCormalInsProject* F_getCormalInsProject() const { return m_project.get(); }
    // A project made elsewhere (the wizard, a parameters file), not yet saved.
    void P_setProject(std::unique_ptr<Business_Project::CCormalInsProject> project);

    const std::string& F_getPathName() const { return m_pathName; }
    // The folder of the project's file; empty for a project never saved.
    std::string F_getProjectFolder() const
    {
        return m_pathName.empty() ? std::string() : std::filesystem::path(m_pathName).parent_path().string();
    }
    // The project file's name without its folder, or "Untitled".
    std::string F_getTitle() const;

    // New project: runs the wizard, then takes its project as F_adoptNewProject does.
    bool F_newProject();
    // The same without waiting: the wizard is shown and its project taken when it is accepted.
    void P_beginNewProject();
    // A new project from the wizard: its IMU settings detected (the project is refused when they
    // cannot be), its sheets set to the IMU data's period, then saved at the path.
    bool F_adoptNewProject(std::unique_ptr<Business_Project::CCormalInsProject> project,
                           const std::string& path);

    // A new project from an engine parameters file: read, completed by the user in its dialog,
    // saved under the dialog's path and opened.
    bool F_newFromParametersFile(const std::string& parametersPath);

    // Opening and saving. A failed open leaves the document empty; a failed save leaves the file on
    // disk and the result names as they were.
    bool F_openProject(const std::string& path);
    bool F_saveProject(const std::string& path);
    // Save at the project's path (Save As when it has none); Save As asks for a new path.
    bool F_save();
    bool F_saveAs();
    // Before a command lets the project go (new, open, exit, the last frame closing): a modified
    // project asks "Save changes to %1?". Save saves it (asking for a path when it has none), Discard
    // lets the edits go, Cancel keeps the project as it is. True when the command may go on.
    bool F_saveModified();
    enum class E_saveAnswer
    {
        save,
        discard,
        cancel
    };
    void DeleteContents() override;

    // The IMU rate, equipment type and generation from the project's main data file's IMU channel;
    // false, with the reason in the output pane when it was the rate, when they cannot be found.
    bool F_detectImuSettings(const Business_Project::CCormalInsProject& project, SImuSettings& settings);
    static bool F_isInsDataFileMissing(const Business_Project::CCormalInsProject& project);
    // The detected settings given to the open project (a firmware too old is said).
    void P_applyImuSettings(const SImuSettings& settings);
    // Each data file of the open project that is not where the project says, in the output pane.
    void P_reportMissingDataFiles();
    // The main data file that comes back after an opening without it has its settings read then.
    void P_onDataFileChanged(const std::string& path, int kind) override;
    // The period the main data file's IMU records cover.
    bool F_getMainDataFilePeriod(Business_Processing::CProcessingPeriod& period);
    // The period of the project's INS recording; false when it cannot be read.
    static bool F_getDataPeriod(const Business_Project::CCormalInsProject& project,
                                Business_Processing::CProcessingPeriod& period);
    // Every time and plan sheet (one made when there is none) set to that period.
    static void P_setSheetsToDataPeriod(Business_Project::CCormalInsProject& project);

    // A result file's time offset is the engine's, never the user's.
    bool F_isTimeOffsetChangeable(const Business_Processing::CQdfDataFile* dataFile,
                                  const std::string& channel) const override;
    // The analyser found the UTC time of a file's first timed record: the file's UTC origin, and the
    // project's time reference when it has none and the file is the INS data's.
    void P_onDataFileUtcTime(const std::string& path, const std::string& channel,
                             const Tools_DateTime::CDateTimeSpan& offset,
                             const Tools_DateTime::CDateTime& utcDateTime) override;
    // The analysis of a file ended: a file with timed data but no UTC origin is warned about, once.
    void P_onDataFileAnalysisEnded(const std::string& path) override;

    bool F_isProcessingChanged() const { return m_processingChanged; }
    void P_setProcessingChanged(bool changed) { m_processingChanged = changed; }

    // True while the engine runs. The first call after the engine ended closes the run: it reads
    // the exit status, reports it and keeps or restores the previous result files.
    bool F_isProcessing();
    void P_startProcessing();
    bool F_startEngine();
    void P_stopProcessing();
    // Writes the engine parameters file for a run outside the GUI, at a path the user chooses.
    void P_prepareBatchProcessing();
    // The project's check; violations go to the output pane, with a warning.
    bool F_checkProject();
    const SRunEnd& F_getLastRunEnd() const { return m_lastRunEnd; }
    // A message of the running engine, as the main frame shows it: the run's end tells what it
    // means for the project.
    void P_noteEngineMessage(int level, const std::string& text);
    // Waits until the running engine ended and its run is closed, at most the timeout; true when it
    // ended. For programs that wait for the end on purpose (tests, batch use).
    bool F_waitForEnd(std::chrono::milliseconds timeout);

    void P_setMainFrame(CQorProjectMainFrame* frame) { m_mainFrame = frame; }
    CQorProjectMainFrame* F_getMainFrame() const { return m_mainFrame; }
    // The temporary parameters files of the runs that have not ended yet (one at most, while a run
    // goes): each is removed when its run ends, whatever the outcome.
    const std::vector<std::string>& F_getTemporaryParameterFiles() const { return m_temporaryParameterFiles; }
    // The argument vector of a run: the engine in remote mode on the parameters file. No shell reads
    // it, so paths holding blanks or quotes need no quoting.
    static std::vector<std::string> F_makeEngineArguments(const std::string& program,
                                                          const std::string& parametersPath);
    // The project path without its extension, followed by the suffix and ".qdf".
    static std::string F_makeResultPath(const std::string& projectPath, const std::string& suffix);

    // The GNSS download tool, started on the project's folder (and rover file) as a plain child.
    // False, with the reason, when it could not be started.
    bool F_launchQkvTool();
    // The tools still watched; ended ones are forgotten. When one ended, the report it left in
    // the project's folder is loaded, but only when that tool wrote it (a report that is as it was
    // when the tool started is a stale one of an earlier download). True while a tool is watched.
    bool F_watchQkvTools();
    std::size_t F_getQkvToolCount() const { return m_qkvToolProcesses.size(); }
    // Forgets the tools without ending them (they keep running on their own).
    void P_forgetQkvTools() { m_qkvToolProcesses.clear(); }
    // Reads a report of the tool and hands it to the import; false with the reason when it does
    // not read.
    bool F_loadQkvReport(const std::string& path);
    static std::vector<std::string> F_makeQkvArguments(const std::string& tool,
                                                       const std::string& projectFolder,
                                                       const std::string& roverFile);

    // The additions of the "Processing parameters" commands; each first ends the pending in-place
    // edits. False for a command the document does not handle.
    enum E_processingCommand
    {
        E_commandAddAltitudeMode = 36000,
        E_commandAddZupt = 36001,
        E_commandAddBaseStation = 36002,
        E_commandAddOutputParameters = 36003,
        E_commandAddGps = 36006,
        E_commandAddDvl = 36007,
        E_commandAddDepthSensor = 36008,
        E_commandAddRangeMeter = 36009,
        E_commandAddUsbl = 36010,
        E_commandAddEmLog = 36011,
        E_commandAddDmi = 36012,
        E_commandLaunchQkv = 36019,
        E_commandLoadQkvReport = 36020,
        E_commandAddWaterProfileDefinition = 36021,
        E_commandAddCalibrationMode = 36022
    };
    bool F_onProcessingCommand(int command);
    // Every one is enabled but the water profile, which needs a depth sensor.
    bool F_isProcessingCommandEnabled(int command) const;

    // The factory of the project edits: builds the action on this document and runs it at once.
    // The executor's answer: whether the project changed.
    template <class TAction, class... TArguments> bool F_runUserAction(TArguments&&... arguments)
    {
        return F_doUserAction(std::make_unique<TAction>(this, std::forward<TArguments>(arguments)...));
    }
    // Removes the sensor (both tracks of a DVL) once the user confirmed; false on Cancel.
    bool F_removeAidingSensor(const Business_Inertial::CAidingSensor* sensor);
    // A file that is not a water-profile database is offered to the conversion first; the
    // database is then added as a water-profile definition.
    bool F_addWaterProfileDefinition(const std::string& path);
    // The project keeps its result files and the INS data: their removal is refused. Removing the
    // file of a data source asks first, since the source goes with it.
    bool F_removeDataFile(Business_Processing::CQdfDataFile* dataFile);
    // An SBF file the user adds is offered as the data file of a new GNSS base station; refused
    // while the GNSS processing is off and for a file a station uses already. The data-file
    // addition of the frame is to hand SBF files here.
    bool F_addSbfBaseStation(const std::string& path);
    // Reads the bound texts of every user period again: they depend on the time reference (a UTC
    // text needs its origin), so this follows an open and a new time reference.
    void P_refreshUserPeriods();

    // The user's answers; tests replace them.
    E_answer F_askYesNoCancel(const std::string& text) override;
    // The save-changes question, with Save, Discard and Cancel.
    virtual E_saveAnswer F_askSaveChanges(const std::string& text);
    // A Yes/No question the user may answer for good (its answer kept in the hidden messages); true
    // for Yes.
    virtual bool F_askYesNo(const std::string& text);
    // A file to open, empty when the user cancelled.
    virtual std::string F_chooseOpenPath(const std::string& title, const std::string& filter);
    // Converts a water-profile text file into a database (the import dialog, which the frame's side
    // of the program supplies); path becomes the database. Without it nothing is converted.
    virtual bool F_convertWaterProfile(std::string& /*path*/) { return false; }
    // A path to save to, empty when the user cancelled.
    virtual std::string F_chooseSavePath(const std::string& title, const std::string& proposal,
                                         const std::string& filter);
    virtual void P_appendOutput(const std::string& text);
    void P_clearOutput();
    // Shows the report's import dialog; true for OK.
    virtual bool F_runQkvReportDialog(class CQorQkvReportImportDlg& dialog);
    // Shows the parameters file's dialog; true for OK.
    virtual bool F_runParametersDialog(class CQorNewFromXmlParametersFileDlg& dialog);

  signals:
    // A report of the download tool was read (the import of its stations follows it).
    void qkvReportLoaded(const std::string& path);

    void processingStarted();
    // succeeded: the run's results stand (it went to its end, with or without losses of input).
    void processingEnded(bool succeeded);
    void titleChanged();
    // The project is about to go (new, open, close): what shows it must let go of it now.
    void contentsDeleting();

  protected:
    // The program's import dialogs convert an added data file (none in the program: refused).
    bool F_convertDataFile(int type, std::string& path) override;
    bool F_importGenericText(const std::string& definitionPath, std::string& path) override;
    virtual std::chrono::steady_clock::time_point F_now() const { return std::chrono::steady_clock::now(); }

  private:
    void P_prepareWizard(class CQorNewProjectWizard& wizard);
    struct SResultBackup
    {
        std::string path;
        std::string backup;
    };

    // Starts (or stops) the background analysis of every data file of the project.
    void P_watchDataFiles(bool watch);
    bool F_makeParametersPath(std::string& path);
    bool F_writeParameters(const std::string& path, Storage_Xml::E_parametersPaths paths);
    void P_removeTemporaryParameters();
    void P_renameResultFiles(const std::string& projectPath);
    bool F_setResultsAside();
    void P_restoreResults();
    void P_dropBackups();
    void P_closeRun();
    std::vector<const Business_Processing::CQdfDataFile*> F_getResultFiles() const;
    std::string F_getEnginePath() const;

    std::unique_ptr<Business_Project::CCormalInsProject> m_project;
    std::string m_pathName;
    Communication_Process::CProcessRizevarcessor m_engine;
    CQorProjectMainFrame* m_mainFrame = nullptr;
    bool m_processingChanged = false;
    bool m_runStarted = false;
    uint32_t m_stopPressCount = 0;
    std::chrono::steady_clock::time_point m_firstStopTime;
    // The temporary parameters files of the runs not closed yet; each goes when its run ends.
    std::vector<std::string> m_temporaryParameterFiles;
    std::map<std::string, bool> m_warnedUtcFiles;
    // The data files the opened project held: their missing UTC was asked about when they came in.
    std::set<std::string> m_filesAtOpening;
    std::vector<SResultBackup> m_resultBackups;
    SRunEnd m_lastRunEnd;
    // The run's engine found no initial position in the data.
    bool m_initialPositionNotFound = false;
    struct SQkvTool
    {
        std::unique_ptr<Communication_Process::CProcess> process;
        // The report's time when the tool started; none when there was no report.
        std::optional<std::filesystem::file_time_type> previousReport;
    };
    std::vector<SQkvTool> m_qkvToolProcesses;
};
} // namespace Application_CormalIns
