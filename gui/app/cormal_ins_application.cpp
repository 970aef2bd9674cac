/*
 * Ties the settings file, the recent-project list, the start-up sequence and the printer to the
 * application's lifetime. InitInstance loads the settings and the recent list, and P_startUp must
 * come after it, because P_openAtStartUp chooses what to open from both. InitInstance also decides
 * through m_saveSettings whether F_runSettings and ExitInstance may write the settings file. The
 * recent list goes through QSettings instead, so it is saved even when the settings file is not.
 */
#include "gui/app/cormal_ins_application.h"

#include "foundation/version_info.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/app/qor_settings_dlg.h"
#include "gui/app/splash_picture.h"
#include "gui/framework/settings_lists.h"
#include "platform/format_message.h"

#include <QPrinter>
#include <QSettings>

#include <algorithm>

#include <filesystem>
#include <system_error>

namespace Application_CormalIns
{
namespace
{
constexpr const char* c_settingsExtension = ".conf.xml";
constexpr std::size_t c_recentFileCount = 4;
// The user's settings (organisation "Morvane", application "CormalIns"): one key per entry, "File1"
// the newest.
constexpr const char* c_recentFilesGroup = "Recent File List";
constexpr const char* c_textSettingsKept = "The settings file %1 could not be read:\n\n%2\n\nIt was kept as "
                                           "%3 and the program starts with the default "
                                           "settings.";
constexpr const char* c_textSettingsNotKept = "The settings file %1 could not be read:\n\n%2\n\nThe program "
                                              "starts with the default settings and will not "
                                              "write over that file.";

constexpr const char* c_textDefaultsNotRead = "The default settings file %1 could not be read:\n\n%2\n\nThe "
                                              "program starts with its built-in settings.";
constexpr const char* c_programName = "CormalIns";
} // namespace

CCormalInsApplication::CCormalInsApplication(int& argc, char** argv) : CBaseApplication(argc, argv)
{
    m_settingsPath =
        (std::filesystem::path(F_getUserFolder()) / (std::string(c_programName) + c_settingsExtension))
            .string();
}

// Also moves the user folder to the file's parent: "/data/x/my.conf.xml" makes it "/data/x". Call
// it before InitInstance, which reads m_settingsPath once.
void CCormalInsApplication::P_setSettingsPath(const std::string& path)
{
    m_settingsPath = path;
    P_setUserFolder(std::filesystem::path(path).parent_path().string());
}

// Defaulted here rather than in the header, where QPrinter is only declared: deleting the
// unique_ptr's object needs the complete type.
CCormalInsApplication::~CCormalInsApplication() = default;

bool CCormalInsApplication::InitInstance()
{
    // On failure m_settingsFile stays null, which the other methods test before they use it.
    if (!CBaseApplication::InitInstance())
        return false;
    m_settingsFile = std::make_unique<Application_CormalIns_Configuration::CCormalInsConfigFile>();
    const Application_Base_Configuration::SSettingsLoad load =
        Application_Base_Configuration::F_loadSettingsFile(*m_settingsFile, m_settingsPath);
    using E_outcome = Application_Base_Configuration::SSettingsLoad::EOutcome;
    if (load.outcome == E_outcome::missing)
    {
        // The user's first start: the program's own copy, when it ships one, is read but never written.
        const std::string defaults = F_findDataFile(std::string(c_programName) + c_settingsExtension);
        // With an error code, exists answers false on a failed query instead of throwing.
        std::error_code code;
        std::string error;
        if (std::filesystem::exists(defaults, code) && !m_settingsFile->F_load(defaults, error))
        {
            // A fresh object drops whatever the failed read may already have filled in.
            m_settingsFile = std::make_unique<Application_CormalIns_Configuration::CCormalInsConfigFile>();
            P_showMessage(E_messageKind::E_warning,
                          Platform::F_formatMessage(c_textDefaultsNotRead, {defaults, error}));
        }
    }
    else if (load.outcome == E_outcome::damagedKept)
    {
        P_showMessage(
            E_messageKind::E_warning,
            Platform::F_formatMessage(c_textSettingsKept, {m_settingsPath, load.error, load.keptPath}));
    }
    else if (load.outcome == E_outcome::damagedNotKept)
    {
        // Stops both writers, the settings dialog and the exit, so changes accepted in the dialog
        // last only for this run.
        m_saveSettings = false;
        P_showMessage(E_messageKind::E_warning,
                      Platform::F_formatMessage(c_textSettingsNotKept, {m_settingsPath, load.error}));
    }
    // Reached after every load outcome, so the base settings come from whichever object
    // m_settingsFile holds by now.
    P_loadSettings(*m_settingsFile);
    P_loadRecentFiles();
    return true;
}

// Works from its parameters and the disk alone. The command line beats the start mode:
// {"CormalIns", "a.prj"} with no such file gives E_nothing even in wizard mode, though path is
// then already "a.prj". Callers should therefore use path only with E_open. A mode that is neither
// E_newEmpty nor E_openLast leads to the wizard.
CCormalInsApplication::E_startAction
CCormalInsApplication::F_getStartAction(const std::vector<std::string>& arguments, int startMode,
                                        const std::vector<std::string>& recentFiles, std::string& path)
{
    using E_mode = Application_CormalIns_Configuration::CXmlConfigValueStartMode::E_startMode;
    std::error_code code;
    // Element 0 is the program itself, so a file was named only from the second element on.
    if (arguments.size() > 1)
    {
        path = arguments[1];
        return std::filesystem::exists(path, code) ? E_startAction::E_open : E_startAction::E_nothing;
    }
    if (startMode == E_mode::E_newEmpty)
        return E_startAction::E_nothing;
    if (startMode == E_mode::E_openLast)
    {
        if (recentFiles.empty() || !std::filesystem::exists(recentFiles.front(), code))
            return E_startAction::E_nothing;
        path = recentFiles.front();
        return E_startAction::E_open;
    }
    return E_startAction::E_newWizard;
}

void CCormalInsApplication::P_openAtStartUp(CQorDocument& document)
{
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments())
        arguments.push_back(argument.toStdString());
    const int startMode = m_settingsFile
                              ? m_settingsFile->general->startMode->F_getValue()
                              : Application_CormalIns_Configuration::CXmlConfigValueStartMode::E_newWizard;
    std::string path;
    switch (F_getStartAction(arguments, startMode, m_recentFiles, path))
    {
    case E_startAction::E_open:
        // Only a project that really opened moves to the front of the recent list; a failed open
        // leaves the list as it was.
        if (document.F_openProject(path))
            P_addRecentFile(path);
        break;
    case E_startAction::E_newWizard:
        // An empty std::function throws when called, so without a runner the program starts with
        // no project.
        if (m_newProjectRunner)
            m_newProjectRunner(document);
        break;
    case E_startAction::E_nothing:
        break;
    }
}

void CCormalInsApplication::P_startSplash()
{
    Application::CVersionInfo version;
    version.P_load();
    P_startSplash(F_makeSplashPicture(), version.F_getFileVersion(), version.F_getLegalCopyright());
}

void CCormalInsApplication::P_startUp(CQorProjectMainFrame& frame, CQorDocument& document)
{
    frame.P_setDocument(&document);
    // Before the window shows, so that it comes at its size; its floating panes follow it.
    const bool placed = frame.P_restoreLayout();
    P_openAtStartUp(document);
    // The first start has no place kept: the window takes the whole screen.
    if (placed)
        frame.show();
    else
        frame.showMaximized();
    P_checkVersionAtStartUp();
    P_endSplash(&frame);
}

// Moves path to the front: A, B, C, D becomes C, A, B, D after adding C, and E, A, B, C after
// adding E. Paths are compared as text, so two spellings of one file are two entries. Pass a
// string that is not an element of m_recentFiles, since the erase shifts the elements before path
// is inserted.
void CCormalInsApplication::P_addRecentFile(const std::string& path)
{
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path), m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > c_recentFileCount)
        m_recentFiles.resize(c_recentFileCount);
    P_saveRecentFiles();
}

// Empty and repeated entries are skipped and the gaps close: File1 = A, File2 empty, File3 = A,
// File4 = B gives A, B.
void CCormalInsApplication::P_loadRecentFiles()
{
    // A default QSettings takes its place from the organisation and application names set on
    // QCoreApplication, so they must be set before this runs.
    QSettings settings;
    settings.beginGroup(QString::fromLatin1(c_recentFilesGroup));
    m_recentFiles.clear();
    for (std::size_t i = 1; i <= c_recentFileCount; ++i)
    {
        const std::string path = settings.value(QStringLiteral("File%1").arg(i)).toString().toStdString();
        if (!path.empty() &&
            std::find(m_recentFiles.begin(), m_recentFiles.end(), path) == m_recentFiles.end())
            m_recentFiles.push_back(path);
    }
}

void CCormalInsApplication::P_saveRecentFiles() const
{
    QSettings settings;
    // Clears the whole group first; otherwise a list that shrank from four entries to two would
    // leave the old File3 and File4 to be read back.
    settings.remove(QString::fromLatin1(c_recentFilesGroup));
    settings.beginGroup(QString::fromLatin1(c_recentFilesGroup));
    for (std::size_t i = 0; i < m_recentFiles.size(); ++i)
        settings.setValue(QStringLiteral("File%1").arg(i + 1), QString::fromStdString(m_recentFiles[i]));
    settings.endGroup();
    settings.sync();
}

// The application owns the printer, so the reference stays valid until the application object is
// destroyed.
QPrinter& CCormalInsApplication::F_getPrinter()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    return *m_printer;
}

int CCormalInsApplication::F_runSettings(QWidget* parent)
{
    // The base settings share the document of this application's file.
    Application_Base_Configuration::CBaseConfigFile* base = F_getSettings();
    if (!m_settingsFile || base == nullptr || F_getAdaptorLibrary() == nullptr)
        return QDialog::Rejected;
    // The dialog edits this copy of the preferences; leaving without OK returns before
    // P_writePreferences, and the copy is dropped.
    Application_Base_Settings::S_preferences preferences = Application_Base::F_readPreferences(*base);
    Application_Base::CSettingsHiddenMessageList hidden(*base->hiddenMessages);
    Application_CormalIns_Settings::CQorSettingsDlg dialog(preferences, *F_getAdaptorLibrary(), hidden,
                                                           *m_settingsFile, F_getProgramFolder(), parent);
    dialog.m_adaptorSettings = base->adaptors;
    const int result = dialog.DoModal();
    if (result != QDialog::Accepted)
        return result;
    // Writing to the base settings is enough for the save below, since both objects share one
    // document.
    Application_Base::P_writePreferences(preferences, *base);
    P_applyDrawingSettings();
    if (m_saveSettings)
    {
        std::error_code code;
        // The folder may not exist yet on a first start; one that is already there is no error.
        std::filesystem::create_directories(std::filesystem::path(m_settingsPath).parent_path(), code);
        m_settingsFile->F_save(m_settingsPath);
    }
    return result;
}

int CCormalInsApplication::ExitInstance()
{
    // Null when InitInstance failed early, and then there is nothing to write. The save comes
    // before the base class shuts down.
    if (m_settingsFile && m_saveSettings)
    {
        std::error_code code;
        std::filesystem::create_directories(std::filesystem::path(m_settingsPath).parent_path(), code);
        m_settingsFile->F_save(m_settingsPath);
    }
    const int code = CBaseApplication::ExitInstance();
    // Released only after the base exit, because the base settings share this object's document.
    m_settingsFile.reset();
    return code;
}
} // namespace Application_CormalIns
