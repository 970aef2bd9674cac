/*
 * Runs the GUI application object that links worker threads, documents and settings. A worker
 * pushes a record onto the queue of its kind and posts an event; event() then drains that queue on
 * the GUI thread and passes each record to the registered documents or shows it in a message box.
 * A version check has no queue, as its result travels inside the event. InitInstance loads the
 * adaptor library, which ExitInstance saves after the threads have stopped. Several paths start
 * from the program's folder, which is found once in the constructor and is empty if that failed.
 */
#include "gui/framework/base_application.h"

#include "business/data_model/adaptor_library.h"
#include "gui/framework/base_cnf_adaptors.h"
#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/dialogs/message_box_title.h"
#include "gui/framework/settings_lists.h"
#include "gui/framework/splash_wnd.h"
#include "gui/framework/threads/data_file_monitor_thread.h"
#include "gui/framework/threads/version_checker_thread.h"
#include "gui/framework/tool_programs.h"
#include "platform/format_message.h"
#include "storage_xml/files/adaptor_library_file.h"

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Application_Base
{
namespace
{
namespace fs = std::filesystem;

// Set by the constructor and cleared by the destructor, so F_getInstance returns null outside the
// object's lifetime.
CBaseApplication* g_instance = nullptr;

constexpr const char* c_adaptorLibraryFileName = "adaptorLibrary.xml";
// The install tree's folder of the program's data files, from its program folder.
constexpr const char* c_installDataFolder = "../share/cormalins";
// The one command number that F_onCommand and F_isCommandEnabled answer to.
constexpr int c_commandDownloadSite = 35086;
constexpr int c_splashDelayMilliseconds = 2000;

// The program's texts.
constexpr const char* c_textInfo = "INFO:    %1\r\n";
constexpr const char* c_textWarning = "WARNING: %1\r\n";
constexpr const char* c_textError = "ERROR:   %1\r\n";
constexpr const char* c_textUnknown = "UNKNOWN: %1\r\n";
// %1 is the channel and %2 the file: event() passes its arguments in that order.
constexpr const char* c_textAntiChronological = "Anti chronological data detected in the channel %1 of the "
                                                "file %2.\n\nThe display and the processing of this "
                                                "dataset could fail.";
constexpr const char* c_textNewVersion =
    "A new version of the software is available. Please contact Morvane support team to get a copy.";
constexpr const char* c_textDownloadFailed = "Error while attempting to open the download site.\n\nPlease "
                                             "check that a web browser is installed on your workstation.";
constexpr const char* c_textLatestVersion = "You are using the latest version of this software.";
constexpr const char* c_textVersionCheckFailed = "Failed to search for new release availability. Please "
                                                 "check your internet connection.\r\n\r\nYou can also "
                                                 "contact Morvane support team to get this information.";

// An event of the hand-over with its one parameter (the version-check result) and, for a failed
// version check, what failed.
class CHandOverEvent : public QEvent
{
  public:
    CHandOverEvent(CBaseApplication::E_event type, int parameter, std::string text = {})
        : QEvent(static_cast<QEvent::Type>(type)), m_parameter(parameter), m_text(std::move(text))
    {
    }
    int F_getParameter() const { return m_parameter; }
    const std::string& F_getText() const { return m_text; }

  private:
    int m_parameter;
    std::string m_text;
};

// Follows the link to the running executable, so the result does not depend on the working
// directory. An empty result means the link could not be read; the path functions below then leave
// relative paths as they are.
std::string F_findProgramFolder()
{
    std::error_code code;
    const fs::path program = fs::read_symlink("/proc/self/exe", code);
    if (code)
        return {};
    return program.parent_path().string();
}
} // namespace

// The user folder is worked out here once, so an application name set later does not move it. The
// monitor's callback only posts an event, so it may be called from the monitor's own thread.
CBaseApplication::CBaseApplication(int& argc, char** argv)
    : CGuiApplication(argc, argv), m_programFolder(F_findProgramFolder()),
      m_userFolder(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString()),
      m_monitor(std::make_unique<CDataFileMonitorThread>([this] { P_postMonitorEvent(); }))
{
    g_instance = this;
}

CBaseApplication::~CBaseApplication()
{
    // No thread may outlive the object its findings are posted to.
    for (auto& [path, thread] : m_analysisThreads)
        P_stopThread(*thread);
    m_analysisThreads.clear();
    if (m_versionChecker)
        P_stopThread(*m_versionChecker);
    m_versionChecker.reset();
    P_stopThread(*m_monitor);
    // The splash window deletes itself when it closes, so the pointer is often null by now, and
    // deleting null does nothing.
    delete m_splash.data();
    // Only the object that is still registered clears the pointer; one created later keeps its own
    // registration.
    if (g_instance == this)
        g_instance = nullptr;
}

CBaseApplication* CBaseApplication::F_getInstance()
{
    return g_instance;
}

// Leaves m_adaptorLibrary set in every case: a library that cannot be loaded is replaced by a
// default-constructed one, and start-up goes on.
bool CBaseApplication::InitInstance()
{
    // The GIS library finds its own data where Debian installs it; a folder shipped beside the
    // program takes precedence only when it is there.
    std::error_code code;
    const fs::path gisData = fs::path(m_programFolder) / "GDAL data";
    // The final 1 overwrites a GDAL_DATA already set in the environment. With the error code
    // argument, a missing folder gives false instead of an exception.
    if (!m_programFolder.empty() && fs::is_directory(gisData, code))
        ::setenv("GDAL_DATA", gisData.c_str(), 1);

    std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
    const fs::path userLibrary = fs::path(m_userFolder) / c_adaptorLibraryFileName;
    // The copy in the user folder, written by ExitInstance, wins over the installed one. On a
    // first run there is no such copy, and F_findDataFile supplies the path.
    m_adaptorLibrary = Storage_Xml::F_loadAdaptorLibrary(
        fs::exists(userLibrary, code) ? userLibrary.string() : F_findDataFile(c_adaptorLibraryFileName),
        exception);
    if (!m_adaptorLibrary)
        m_adaptorLibrary = std::make_unique<Business_Project::CAdaptorLibrary>();
    // Works only if P_loadSettings ran before; if it runs later, it applies the adaptor settings
    // to the library itself.
    if (m_settings)
        Application_Base_Configuration::P_applyAdaptorSettings(*m_settings->adaptors, *m_adaptorLibrary);
    return true;
}

// Stops the threads before the library is saved and the settings are released, so that no worker
// runs while these go away.
int CBaseApplication::ExitInstance()
{
    // Every thread is asked first, so that they wind down together.
    for (auto& [path, thread] : m_analysisThreads)
        thread->F_stop();
    for (auto& [path, thread] : m_analysisThreads)
        P_stopThread(*thread);
    m_analysisThreads.clear();
    if (m_versionChecker)
        P_stopThread(*m_versionChecker);
    P_stopThread(*m_monitor);

    // Writes the file that InitInstance prefers at the next start. Nothing is written when there
    // is no library or the user folder is unknown.
    if (m_adaptorLibrary && !m_userFolder.empty())
    {
        std::error_code code;
        fs::create_directories(m_userFolder, code);
        std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
        Storage_Xml::F_saveAdaptorLibrary(
            *m_adaptorLibrary, (fs::path(m_userFolder) / c_adaptorLibraryFileName).string(), exception);
    }
    // From here on, code that tests m_settings takes its path without settings;
    // P_startDataFileAnalysis, for example, would use its interval of 1000.
    m_settings.reset();
    return 0;
}

// Callers destroy the thread object right after this call, so the thread must have ended on
// return. It first gets c_stopWaitMilliseconds to end by itself; the calling thread is blocked
// meanwhile.
void CBaseApplication::P_stopThread(Tools::CThread& thread)
{
    if (thread.F_stopAndWait(std::chrono::milliseconds(c_stopWaitMilliseconds)))
        return;
    // Never killed: the thread could hold a queue's lock. This waits until its loop sees the request.
    thread.P_terminate();
}

// A sink, when set, takes the text alone and no window gets it. Otherwise the first project main
// frame among the top-level windows gets it, and with no such frame the text is dropped.
void CBaseApplication::P_outputText(const std::string& text)
{
    if (m_outputSink)
    {
        m_outputSink(text);
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets())
    {
        if (auto* frame = qobject_cast<CBaseProjectMainFrame*>(window))
        {
            frame->P_appendOutputText(text);
            return;
        }
    }
}

// The prefixes are padded to nine characters so that the texts line up: E_error with "no data"
// gives "ERROR:   no data" and a line end. A level that is none of the three still comes out,
// marked UNKNOWN.
std::string CBaseApplication::F_formatOutputMessage(int level, const std::string& text)
{
    const char* pattern = c_textUnknown;
    switch (level)
    {
    case E_info:
        pattern = c_textInfo;
        break;
    case E_warning:
        pattern = c_textWarning;
        break;
    case E_error:
        pattern = c_textError;
        break;
    default:
        break;
    }
    return Platform::F_formatMessage(pattern, {text});
}

// The engine, importer and exporter variants below take the same path: the prefix for the level,
// then P_outputText.
void CBaseApplication::P_outputToolMessage(int level, const std::string& text)
{
    P_outputText(F_formatOutputMessage(level, text));
}

void CBaseApplication::P_outputEngineMessage(int level, const std::string& text)
{
    P_outputText(F_formatOutputMessage(level, text));
}

void CBaseApplication::P_outputImporterMessage(int level, const std::string& text)
{
    P_outputText(F_formatOutputMessage(level, text));
}

void CBaseApplication::P_outputExporterMessage(int level, const std::string& text)
{
    P_outputText(F_formatOutputMessage(level, text));
}

// Goes to the first project main frame only and ignores the output sink; without a frame the text
// is dropped.
void CBaseApplication::P_showStatusText(const std::string& text)
{
    for (QWidget* window : QApplication::topLevelWidgets())
    {
        if (auto* frame = qobject_cast<CBaseProjectMainFrame*>(window))
        {
            frame->P_showOutcome(text);
            return;
        }
    }
}

// With chronogramOnly the cursor and echo values in m_drawing stay as they were.
// P_applyDrawingSettings passes true, so those values are read again only when settings are
// loaded. Without settings, nothing changes.
void CBaseApplication::P_readDrawingSettings(bool chronogramOnly)
{
    if (!m_settings)
        return;
    const auto& view = *m_settings->view1D;
    if (!chronogramOnly)
    {
        m_drawing.cursorColor = view.cursor->color->F_getColor();
        m_drawing.cursorWidth = view.cursor->width->F_getFloat();
        m_drawing.echoColor = view.echo->color->F_getColor();
        m_drawing.echoWidth = view.echo->width->F_getFloat();
        m_drawing.echoSize = view.echo->size->F_getFloat();
    }
    m_drawing.chronogramWidth = view.chronogram->width->F_getDouble();
    m_drawing.chronogramColor = view.chronogram->color->F_getColor();
    m_drawing.chronogramUndefinedDataColor = view.chronogram->undefinedDataColor->F_getColor();
}

// The values are read before the documents are told, so a document that redraws in its handler
// finds the new ones in m_drawing.
void CBaseApplication::P_applyDrawingSettings()
{
    P_readDrawingSettings(true);
    for (IDataFileEventTarget* document : F_getDocuments())
        document->P_onDrawingSettingsChanged();
}

// Replaces the settings object, so pointers into the former one are invalid afterwards. The values
// copied out of it (auto refresh, drawing, monitor period) are renewed here too, or they would
// still show the former settings.
void CBaseApplication::P_loadSettings(Application::CXmlConfigFile& file)
{
    auto settings = std::make_unique<Application_Base_Configuration::CBaseConfigFile>();
    // Done on the new object before it is swapped in, so m_settings never points to one that has
    // not been joined to the file's document.
    file.F_shareDocument(*settings);
    m_settings = std::move(settings);
    m_autoRefresh = m_settings->view1D->autoRefresh->F_getBool();
    P_readDrawingSettings(false);
    if (m_adaptorLibrary)
        Application_Base_Configuration::P_applyAdaptorSettings(*m_settings->adaptors, *m_adaptorLibrary);
    m_monitorPeriod = m_settings->dataFileMonitoring->period->F_getUInt();
    P_onMonitorPeriodChanged(m_monitorPeriod);
}

// Relative paths count from the program's folder, not the working directory. With the program in
// /opt/app/bin, "..\data\a.xml" becomes "../data/a.xml" and then "/opt/app/data/a.xml". An
// absolute path, or any path when the program folder is unknown, comes back exactly as given.
std::string CBaseApplication::F_getAbsolutePath(const std::string& path) const
{
    // Paths written on Windows keep their backslashes; they separate folders here too.
    std::string portable = path;
    std::replace(portable.begin(), portable.end(), '\\', '/');
    const fs::path file(portable);
    if (file.is_absolute() || m_programFolder.empty())
        return path;
    std::error_code code;
    const fs::path joined = fs::path(m_programFolder) / file;
    // Resolves links in the part of the path that exists and accepts a missing rest, so the file
    // need not exist yet. On an error the path is only tidied as text.
    const fs::path canonical = fs::weakly_canonical(joined, code);
    return code ? joined.lexically_normal().string() : canonical.string();
}

std::string CBaseApplication::F_findToolProgram(const std::string& setting) const
{
    // The qualifier is needed: the bare name would find this one-argument member and hide the free
    // function.
    return Application_Base::F_findToolProgram(setting, m_programFolder);
}

// Looks beside the program first, then in the install tree: for a program in /usr/bin, that is a
// folder under /usr/share. If the file is in neither place, the path beside the program is
// returned, so a caller may get the path of a file that does not exist.
std::string CBaseApplication::F_findDataFile(const std::string& name) const
{
    const fs::path beside = fs::path(m_programFolder) / name;
    std::error_code code;
    if (m_programFolder.empty() || fs::exists(beside, code))
        return beside.string();
    const fs::path installed = (fs::path(m_programFolder) / c_installDataFolder / name).lexically_normal();
    return fs::exists(installed, code) ? installed.string() : beside.string();
}

// The counterpart of F_getAbsolutePath: with the program in /opt/app/bin, "/opt/app/data/a.xml"
// becomes "../data/a.xml". A path that is already relative is returned unchanged.
std::string CBaseApplication::F_getRelativePath(const std::string& path) const
{
    const fs::path file(path);
    if (!file.is_absolute() || m_programFolder.empty())
        return path;
    std::error_code code;
    fs::path folder = fs::weakly_canonical(m_programFolder, code);
    if (code)
        folder = fs::path(m_programFolder).lexically_normal();
    const fs::path relative = file.lexically_normal().lexically_relative(folder);
    // An empty result means no relative form could be made; the absolute path is kept then.
    return relative.empty() ? path : relative.string();
}

// The event must come from new, because Qt takes ownership of it and deletes it after delivery.
void CBaseApplication::P_post(E_event type, int parameter)
{
    // Thread-safe: the event is delivered on the GUI thread.
    QCoreApplication::postEvent(this, new CHandOverEvent(type, parameter));
}

// The record is pushed before the event is posted, so that the handler finds it. Events and
// records need not pair up: after three quick pushes the first event may handle all three records,
// and the other two events then find the queue empty.
void CBaseApplication::P_postChannelWithData(const std::string& path, const std::string& channel)
{
    m_channelsWithData.P_push({path, channel});
    P_post(E_channelWithData);
}

void CBaseApplication::P_postAntiChronologicalData(const std::string& path, const std::string& channel)
{
    m_antiChronological.P_push({path, channel});
    P_post(E_antiChronologicalData);
}

void CBaseApplication::P_postChannelTimeRange(const std::string& path, const std::string& channel,
                                              const Tools_DateTime::CDateTimeSpan& first,
                                              const Tools_DateTime::CDateTimeSpan& last)
{
    m_timeRanges.P_push({path, channel, first, last});
    P_post(E_channelTimeRange);
}

void CBaseApplication::P_postUtcSynchronisation(const std::string& path, const std::string& channel,
                                                const Tools_DateTime::CDateTimeSpan& timeTag,
                                                const Tools_DateTime::CDateTime& date)
{
    m_utcSynchronisations.P_push({path, channel, timeTag, date});
    P_post(E_utcSynchronisation);
}

// The kinds have separate queues, but Qt delivers posted events of equal priority in order.
// Records that a thread posted before this one are therefore handled first, unless a handler runs
// an event loop of its own in between.
void CBaseApplication::P_postAnalysisEnded(const std::string& path)
{
    m_analysesEnded.P_push(path);
    P_post(E_analysisEnded);
}

void CBaseApplication::P_postMonitorEvent()
{
    P_post(E_monitorEvent);
}

// Does not use P_post, because the failure text has to travel with the result.
void CBaseApplication::P_postVersionCheckResult(int result, const std::string& failure)
{
    QCoreApplication::postEvent(this, new CHandOverEvent(E_versionCheckResult, result, failure));
}

// A plain QEvent is enough here, as event() reads nothing but its type.
void CBaseApplication::P_postVersionCheckAnswered()
{
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(E_versionCheckAnswered)));
}

// Null and repeated pointers are ignored, so a document gets each notification once. The list does
// not own its documents: each must be taken out with P_removeDocument before it is destroyed.
void CBaseApplication::P_addDocument(IDataFileEventTarget* document)
{
    if (document != nullptr &&
        std::find(m_documents.begin(), m_documents.end(), document) == m_documents.end())
        m_documents.push_back(document);
}

void CBaseApplication::P_removeDocument(IDataFileEventTarget* document)
{
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), document), m_documents.end());
}

// Switches on the number because these event types are the application's own, not named values of
// QEvent::Type. Other events go to the base class, which must still see them.
bool CBaseApplication::event(QEvent* event)
{
    // Each record is handled with no lock held, and on a copy of the document list: a document may
    // close while a message box runs.
    switch (static_cast<int>(event->type()))
    {
    case E_monitorEvent:
    {
        std::string path;
        int kind = 0;
        // A source set in m_monitorEventSource replaces the monitor's own queue entirely. Either
        // way, false means that no change is left.
        const auto pop = [this](std::string& eventPath, int& eventKind)
        {
            return m_monitorEventSource ? m_monitorEventSource(eventPath, eventKind)
                                        : m_monitor->F_popEvent(eventPath, eventKind);
        };
        while (pop(path, kind))
        {
            // The list is fetched again for each record, so a document that closed during one
            // record is not called for the next.
            for (IDataFileEventTarget* document : F_getDocuments())
                document->P_onDataFileChanged(path, kind);
        }
        return true;
    }
    case E_channelWithData:
    {
        SChannelRecord record;
        while (m_channelsWithData.F_pop(record))
        {
            for (IDataFileEventTarget* document : F_getDocuments())
                document->P_onChannelWithData(record.path, record.channel);
        }
        return true;
    }
    case E_antiChronologicalData:
    {
        // The message box runs its own event loop, in which a later event can pop the next record
        // and open a second box. Each record is still shown once, since popping removes it.
        SChannelRecord record;
        while (m_antiChronological.F_pop(record))
            P_showMessage(E_messageKind::E_information,
                          Platform::F_formatMessage(c_textAntiChronological, {record.channel, record.path}));
        return true;
    }
    case E_channelTimeRange:
    {
        STimeRangeRecord record;
        while (m_timeRanges.F_pop(record))
        {
            for (IDataFileEventTarget* document : F_getDocuments())
                document->P_setChannelTimeRange(record.path, record.channel, record.first, record.last);
        }
        return true;
    }
    case E_utcSynchronisation:
    {
        SUtcRecord record;
        while (m_utcSynchronisations.F_pop(record))
        {
            for (IDataFileEventTarget* document : F_getDocuments())
                document->P_onDataFileUtcTime(record.path, record.channel, record.timeTag, record.date);
        }
        return true;
    }
    case E_analysisEnded:
    {
        std::string path;
        while (m_analysesEnded.F_pop(path))
        {
            for (IDataFileEventTarget* document : F_getDocuments())
                document->P_onDataFileAnalysisEnded(path);
        }
        return true;
    }
    case E_versionCheckAnswered:
        // An automatic check counts once its address answered: one that could not reach it is
        // tried again at the next start.
        if (m_versionCheckAutomatic && m_settings)
            Application_Base_Configuration::P_recordAutomaticVersionCheck(
                *m_settings->general->newVersionChecking, F_getCurrentTime());
        // Cleared so that one automatic check is recorded at most once. A manual check leaves the
        // flag false and so does not move the date of the next automatic one.
        m_versionCheckAutomatic = false;
        return true;
    case E_versionCheckResult:
    {
        // The cast holds because both P_post and P_postVersionCheckResult create a CHandOverEvent.
        const auto* handOver = static_cast<CHandOverEvent*>(event);
        // Emitted before the message box opens, so listeners learn the result without waiting for
        // the user to close it.
        emit versionCheckEnded(handOver->F_getParameter());
        // 0 is a new release, 1 the latest version in use and 2 a failed check. Another value
        // shows no message, though the signal has already reported it.
        switch (handOver->F_getParameter())
        {
        case 0:
            // Told at every start until the user takes the release or hides it.
            P_showMessage(E_messageKind::E_hideableInformation, c_textNewVersion);
            break;
        case 1:
            P_showMessage(E_messageKind::E_information, c_textLatestVersion);
            break;
        case 2:
            P_showMessage(E_messageKind::E_warning,
                          handOver->F_getText().empty()
                              ? std::string(c_textVersionCheckFailed)
                              : std::string(c_textVersionCheckFailed) + "\r\n\r\n" + handOver->F_getText());
            break;
        default:
            break;
        }
        return true;
    }
    default:
        return CGuiApplication::event(event);
    }
}

// Only the hideable kind goes through F_messageBox, which takes the flag for not showing a message
// again; the others use Qt's standard boxes. These carry the product name, or c_messageBoxTitle
// when it is empty.
void CBaseApplication::P_showMessage(E_messageKind kind, const std::string& text)
{
    if (kind == E_messageKind::E_hideableInformation)
    {
        F_messageBox(QApplication::activeWindow(), text,
                     CMessageBoxDialog::MB_ICONINFORMATION | CMessageBoxDialog::MB_DONT_DISPLAY_AGAIN);
        return;
    }
    const std::string product = F_getProductName();
    const QString title = QString::fromStdString(product.empty() ? c_messageBoxTitle : product);
    if (kind == E_messageKind::E_warning)
        QMessageBox::warning(QApplication::activeWindow(), title, QString::fromStdString(text));
    else
        QMessageBox::information(QApplication::activeWindow(), title, QString::fromStdString(text));
}

std::unique_ptr<Tools::CThread> CBaseApplication::F_createAnalyzerThread(const std::string& path,
                                                                         uint32_t reportInterval)
{
    return std::make_unique<CDataFileAnalyzerThread>(*this, path, reportInterval);
}

// Everything is set before P_checkVersion starts the thread. Both callbacks hold this object, so
// the checker must be stopped before it is destroyed; they only post events and can therefore be
// called from the checker's thread.
std::unique_ptr<Tools::CThread> CBaseApplication::F_createVersionCheckerThread(const std::string& address,
                                                                               bool silent)
{
    auto checker = std::make_unique<CVersionCheckerThread>();
    checker->P_setAddress(address);
    checker->P_setSilent(silent);
    checker->P_setOwner([this](int result, const std::string& failure)
                        { P_postVersionCheckResult(result, failure); });
    checker->P_setAnswered([this] { P_postVersionCheckAnswered(); });
    return checker;
}

void CBaseApplication::P_onMonitorPeriodChanged(uint32_t milliseconds)
{
    m_monitor->P_setPeriod(std::chrono::milliseconds(milliseconds));
}

// False means that the command is not handled here and the caller may offer it elsewhere.
bool CBaseApplication::F_onCommand(int command)
{
    if (command != c_commandDownloadSite)
        return false;
    P_onDownloadSite();
    return true;
}

// Uses the same address test as P_onDownloadSite, so the command is not offered when pressing it
// would do nothing.
bool CBaseApplication::F_isCommandEnabled(int command) const
{
    if (command != c_commandDownloadSite)
        return false;
    const std::optional<std::string> address = F_getDownloadSiteAddress();
    return address && !address->empty();
}

void CBaseApplication::P_onDownloadSite()
{
    const std::optional<std::string> address = F_getDownloadSiteAddress();
    if (!address || address->empty())
        return;
    if (!F_openUrl(*address))
        P_showMessage(E_messageKind::E_warning, c_textDownloadFailed);
}

bool CBaseApplication::F_openUrl(const std::string& address)
{
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

// Shows at most one splash: a call while one exists does nothing, and a splash that reports itself
// invalid is dropped without an error.
void CBaseApplication::P_startSplash(const QImage& picture, const std::string& version,
                                     const std::string& copyright)
{
    if (m_splash)
        return;
    auto* splash = new Tools_Application::CSplashWnd(picture, version, copyright);
    if (!splash->F_isValid())
    {
        delete splash;
        return;
    }
    splash->setAttribute(Qt::WA_DeleteOnClose);
    m_splash = splash;
    splash->show();
    // Painted now: the GUI thread is busy building the main window until the event loop starts.
    splash->repaint();
    // Lets the window system's events through so that the splash appears. User input stays queued
    // for the main event loop, but events posted by threads are delivered here, so event() can run
    // before the main window exists.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Call it with null when start-up ended without a main window: the splash then gets a delay of 0
// instead of 2000 milliseconds and is not raised.
void CBaseApplication::P_endSplash(QWidget* mainWindow)
{
    if (!m_splash)
        return;
    m_splash->P_setMainWindow(mainWindow);
    // In front of the main window just shown and of a dialog the start-up opened, for its time.
    if (mainWindow != nullptr)
        m_splash->raise();
    m_splash->P_closeSplash(mainWindow != nullptr ? c_splashDelayMilliseconds : 0);
}

Tools_Application::CSplashWnd* CBaseApplication::F_getSplash() const
{
    return m_splash.data();
}

// A change comes back through P_postMonitorEvent and goes to every registered document, so each
// has to compare the path with its own files.
void CBaseApplication::P_watchDataFile(const std::string& path)
{
    m_monitor->P_addFile(path);
}

void CBaseApplication::P_unwatchDataFile(const std::string& path)
{
    m_monitor->P_removeFile(path);
}

// Keeps one thread per path, compared as text. A running analysis is left alone, while one that
// has ended stays in the map and is started again here.
void CBaseApplication::P_startDataFileAnalysis(const std::string& path)
{
    auto found = m_analysisThreads.find(path);
    if (found == m_analysisThreads.end())
    {
        // Read only when the thread is created, so a changed interval does not reach a path that
        // already has one.
        const uint32_t interval =
            m_settings ? m_settings->dataFileAnalysis->coverageSignalInterval->F_getUInt() : 1000;
        std::unique_ptr<Tools::CThread> thread = F_createAnalyzerThread(path, interval);
        if (!thread)
            return;
        found = m_analysisThreads.emplace(path, std::move(thread)).first;
    }
    if (!found->second->F_isRunning())
        found->second->F_start();
}

// Waits for the thread to end before erasing it. Records it had already posted stay in their
// queues and are still delivered, so documents can hear of this path after the call.
void CBaseApplication::P_stopDataFileAnalysis(const std::string& path)
{
    const auto found = m_analysisThreads.find(path);
    if (found == m_analysisThreads.end())
        return;
    P_stopThread(*found->second);
    m_analysisThreads.erase(found);
}

std::string CBaseApplication::F_getVersionInformationAddress() const
{
    return m_settings ? m_settings->general->newVersionChecking->address->F_getString() : std::string();
}

// A checker that has ended stays in m_versionChecker until the next check, so the pointer alone
// does not tell whether a check runs.
bool CBaseApplication::F_isCheckingVersion() const
{
    return m_versionChecker && m_versionChecker->F_isRunning();
}

// True means that a check was started, or that a running silent one will now tell its outcome.
// False covers an automatic check that is not due or has no settings, a check already running, and
// a thread that could not be created or started. A manual check skips the test for being due.
bool CBaseApplication::P_checkVersion(const std::string& address, bool manual, bool silent)
{
    if (!manual && (!m_settings || !Application_Base_Configuration::F_isAutomaticVersionCheckDue(
                                       *m_settings->general->newVersionChecking, F_getCurrentTime())))
    {
        return false;
    }
    if (F_isCheckingVersion())
    {
        // The user asks while the start-up's silent check runs: that one tells its outcome.
        auto* running = dynamic_cast<CVersionCheckerThread*>(m_versionChecker.get());
        // Only the first manual, non-silent request can take over a running check. Once
        // m_versionCheckManual is set, a further request is refused.
        if (!manual || silent || running == nullptr || m_versionCheckManual)
            return false;
        // The running check keeps the address it was started with; the one passed to this call is
        // not used. m_versionCheckAutomatic also stays as it is, so an answer still counts as the
        // automatic check.
        running->P_setSilent(false);
        m_versionCheckManual = true;
        emit versionCheckStarted(true);
        return true;
    }
    std::unique_ptr<Tools::CThread> checker = F_createVersionCheckerThread(address, silent);
    if (!checker)
        return false;
    // The former checker has ended (it is not running), so replacing it joins nothing that runs.
    m_versionChecker = std::move(checker);
    // Both flags are set before the thread starts, as event() relies on them when the answer
    // arrives.
    m_versionCheckManual = manual;
    m_versionCheckAutomatic = !manual;
    // No versionCheckStarted goes out for a check that did not start, so listeners are not left
    // waiting for its end.
    if (!m_versionChecker->F_start())
        return false;
    emit versionCheckStarted(manual);
    return true;
}
} // namespace Application_Base
