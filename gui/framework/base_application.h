#pragma once

#include "foundation/date_time.h"
#include "foundation/date_time_span.h"
#include "foundation/thread.h"
#include "gui/framework/base_config_file.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/threads/data_file_analyzer_thread.h"

#include <QDateTime>
#include <QEvent>
#include <QPointer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Business_Project
{
class CAdaptorLibrary;
}
namespace Tools_Application
{
class CSplashWnd;
}
class QImage;

namespace Application_Base
{
// What a project document does with the background findings; every open base document receives
// them on the GUI thread.
class IDataFileEventTarget
{
  public:
    virtual ~IDataFileEventTarget() = default;
    // kind: 0 appeared or first seen, 1 grew, 2 shrank, 3 missing.
    virtual void P_onDataFileChanged(const std::string& path, int kind) = 0;
    virtual void P_onChannelWithData(const std::string& path, const std::string& channel) = 0;
    virtual void P_setChannelTimeRange(const std::string& path, const std::string& channel,
                                       const Tools_DateTime::CDateTimeSpan& first,
                                       const Tools_DateTime::CDateTimeSpan& last) = 0;
    virtual void P_onDataFileUtcTime(const std::string& path, const std::string& channel,
                                     const Tools_DateTime::CDateTimeSpan& timeTag,
                                     const Tools_DateTime::CDateTime& date) = 0;
    virtual void P_onDataFileAnalysisEnded(const std::string& path) = 0;
    // The drawing settings changed: the document's views redraw.
    virtual void P_onDrawingSettingsChanged() {}
};

// The drawing values every time plot reads, copied from the settings at each load.
struct SDrawingSettings
{
    uint32_t cursorColor = 0xFFD40000;
    float cursorWidth = 1.0f;
    uint32_t echoColor = 0xFF007F00;
    float echoWidth = 1.0f;
    float echoSize = 5.0f;
    double chronogramWidth = 1.0;
    uint32_t chronogramColor = 0xFF808080;
    uint32_t chronogramUndefinedDataColor = 0xFFFF8C00;
};

// The application of every project program of the GUI: common start-up and shut-down, the common
// settings, the background threads and the hand-over of their findings to the GUI thread.
class CDataFileMonitorThread;

class CBaseApplication : public Application::CGuiApplication, public IDataFileAnalysisPoster
{
    Q_OBJECT

  public:
    // The events the background threads post to the GUI thread; each drains its whole queue.
    enum E_event
    {
        E_monitorEvent = 1024,
        E_channelWithData = 1025,
        E_antiChronologicalData = 1026,
        E_channelTimeRange = 1027,
        E_utcSynchronisation = 1028,
        E_analysisEnded = 1029,
        E_versionCheckResult = 1030,
        E_versionCheckAnswered = 1031
    };
    enum E_level
    {
        E_info = 0,
        E_warning = 1,
        E_error = 2
    };
    enum class E_messageKind
    {
        E_information,
        E_warning,
        // An information the user may hide for good ("Don't display this message again.").
        E_hideableInformation
    };

    CBaseApplication(int& argc, char** argv);
    ~CBaseApplication() override;

    // The one application object of the program, or none.
    static CBaseApplication* F_getInstance();

    // Start-up: the GIS library's data folder beside the program (when it is there) and the
    // adaptor library from the user's "adaptorLibrary.xml", else from the program's own copy (its
    // data file), else the default library.
    virtual bool InitInstance();
    // Shut-down: every background thread is asked to stop and joined, the adaptor library saved in
    // the user's folder, the common settings released. Answers the program's exit code.
    virtual int ExitInstance();

    virtual void P_showMainPane() {}
    // Text for the main frame's output pane (m_outputSink instead, when one is set).
    virtual void P_outputText(const std::string& text);
    void P_outputToolMessage(int level, const std::string& text);
    void P_outputEngineMessage(int level, const std::string& text);
    void P_outputImporterMessage(int level, const std::string& text);
    void P_outputExporterMessage(int level, const std::string& text);
    // A line for the main frame's status bar: the outcome of a dialog's run, which stays to be read
    // after the dialog has closed.
    virtual void P_showStatusText(const std::string& text);
    // "INFO:    ", "WARNING: ", "ERROR:   " or "UNKNOWN: " before the text, a line end after it.
    static std::string F_formatOutputMessage(int level, const std::string& text);
    // Re-reads the chronogram values and has every document refresh its views.
    virtual void P_applyDrawingSettings();
    virtual std::string F_getProductName() const { return {}; }
    // Makes the common settings share the document of the program's settings file (already read)
    // and copies them into the running objects.
    virtual void P_loadSettings(Application::CXmlConfigFile& file);
    virtual std::optional<std::string> F_getDownloadSiteAddress() const { return std::nullopt; }

    // The application's commands: false for one it does not handle.
    bool F_onCommand(int command);
    bool F_isCommandEnabled(int command) const;
    // 35086: the download address in the desktop's browser; enabled only with an address.
    void P_onDownloadSite();

    // The start-up picture, painted at once from the GUI thread before the main window is built;
    // a null picture shows nothing.
    void P_startSplash(const QImage& picture, const std::string& version, const std::string& copyright);
    // End of start-up: the splash goes after 2000 ms and brings the main window to the front; with
    // no main window (start-up failed) it goes at once.
    void P_endSplash(QWidget* mainWindow);
    Tools_Application::CSplashWnd* F_getSplash() const;

    // A relative path joined to the program's folder and made canonical; an absolute one unchanged.
    std::string F_getAbsolutePath(const std::string& path) const;
    // The path relative to the program's folder; unchanged when it has no relative form.
    std::string F_getRelativePath(const std::string& path) const;
    const std::string& F_getProgramFolder() const { return m_programFolder; }
    // For tests and for programs installed elsewhere than their settings.
    void P_setProgramFolder(const std::string& folder) { m_programFolder = folder; }
    // A tool program named in the settings, looked for beside the program, in the install tree,
    // then in the build tree (Application_Base::F_findToolProgram).
    std::string F_findToolProgram(const std::string& setting) const;
    // A data file of the program: beside it, else in the install tree's data folder
    // ("../share/cormalins"); the path beside the program when neither has it.
    std::string F_findDataFile(const std::string& name) const;
    // The user's own folder of settings (the configuration folder of the desktop, organisation and
    // program below it): the files the program writes go there, never beside the program.
    const std::string& F_getUserFolder() const { return m_userFolder; }
    void P_setUserFolder(const std::string& folder) { m_userFolder = folder; }

    // Posted by the analysis threads, from their own thread.
    void P_postChannelWithData(const std::string& path, const std::string& channel) override;
    void P_postAntiChronologicalData(const std::string& path, const std::string& channel) override;
    void P_postChannelTimeRange(const std::string& path, const std::string& channel,
                                const Tools_DateTime::CDateTimeSpan& first,
                                const Tools_DateTime::CDateTimeSpan& last) override;
    void P_postUtcSynchronisation(const std::string& path, const std::string& channel,
                                  const Tools_DateTime::CDateTimeSpan& timeTag,
                                  const Tools_DateTime::CDateTime& date) override;
    void P_postAnalysisEnded(const std::string& path) override;
    // Posted by the monitor after it queued events of its own (read back with the event source).
    void P_postMonitorEvent();
    // Posted by the version checker: 0 newer release, 1 latest release, 2 failure (with what failed,
    // told after the failure's message).
    void P_postVersionCheckResult(int result, const std::string& failure = {});
    // The running check read the version document at its address (told or silent alike).
    void P_postVersionCheckAnswered();
    // Where the monitor's queued (path, kind) events are popped from; false when none is left.
    // Without one, they come from the application's own monitor thread.
    void P_setMonitorEventSource(std::function<bool(std::string&, int&)> source)
    {
        m_monitorEventSource = std::move(source);
    }

    // The monitor thread follows the file (it starts with the first one) or lets it go.
    void P_watchDataFile(const std::string& path);
    void P_unwatchDataFile(const std::string& path);
    CDataFileMonitorThread& F_getMonitorThread() const { return *m_monitor; }

    void P_startDataFileAnalysis(const std::string& path);
    void P_stopDataFileAnalysis(const std::string& path);
    bool F_hasDataFileAnalysis(const std::string& path) const { return m_analysisThreads.count(path) != 0; }
    // The automatic check (not manual) runs only when the settings say it is due, and records its
    // date; a check already running is never started twice. True when a check started.
    bool P_checkVersion(const std::string& address, bool manual, bool silent);
    // Where the last-version document is read (general/newVersionChecking/address); empty before
    // the settings are loaded.
    std::string F_getVersionInformationAddress() const;
    // Start-up's check: automatic and silent (only a newer release is told), when it is due.
    bool P_checkVersionAtStartUp() { return P_checkVersion(F_getVersionInformationAddress(), false, true); }
    // The user's check: every outcome is told. False when a check runs already.
    bool F_checkVersionNow() { return P_checkVersion(F_getVersionInformationAddress(), true, false); }
    bool F_isCheckingVersion() const;

    void P_addDocument(IDataFileEventTarget* document);
    void P_removeDocument(IDataFileEventTarget* document);
    // The open documents, in the order they opened.
    const std::vector<IDataFileEventTarget*>& F_getOpenDocuments() const { return m_documents; }

    Application_Base_Configuration::CBaseConfigFile* F_getSettings() const { return m_settings.get(); }
    Business_Project::CAdaptorLibrary* F_getAdaptorLibrary() const { return m_adaptorLibrary.get(); }
    const SDrawingSettings& F_getDrawingSettings() const { return m_drawing; }
    bool F_isAutoRefresh() const { return m_autoRefresh; }
    uint32_t F_getMonitorPeriod() const { return m_monitorPeriod; }

    // How long a stop request may take before the thread is ended the hard way (which still joins).
    static constexpr int c_stopWaitMilliseconds = 300;

  signals:
    // A version check began (manual: asked for by the user), or its result arrived (0 newer
    // release, 1 latest release, 2 failure), just before its message shows.
    void versionCheckStarted(bool manual);
    void versionCheckEnded(int result);

  protected:
    bool event(QEvent* event) override;
    // Message boxes of the background findings; tests replace them.
    virtual void P_showMessage(E_messageKind kind, const std::string& text);
    // An analyzer of the file reporting to this application, and a version checker of the address
    // handing its result over as message 1030; tests replace them.
    virtual std::unique_ptr<Tools::CThread> F_createAnalyzerThread(const std::string& path,
                                                                   uint32_t reportInterval);
    virtual std::unique_ptr<Tools::CThread> F_createVersionCheckerThread(const std::string& address,
                                                                         bool silent);
    // The monitor's period changed: the monitor takes it and wakes at once.
    virtual void P_onMonitorPeriodChanged(uint32_t milliseconds);
    virtual QDateTime F_getCurrentTime() const { return QDateTime::currentDateTime(); }
    // Opens the address in the desktop's browser; false when that failed. Tests replace it.
    virtual bool F_openUrl(const std::string& address);

    std::function<void(const std::string&)> m_outputSink;

  private:
    struct SChannelRecord
    {
        std::string path;
        std::string channel;
    };
    struct STimeRangeRecord
    {
        std::string path;
        std::string channel;
        Tools_DateTime::CDateTimeSpan first;
        Tools_DateTime::CDateTimeSpan last;
    };
    struct SUtcRecord
    {
        std::string path;
        std::string channel;
        Tools_DateTime::CDateTimeSpan timeTag;
        Tools_DateTime::CDateTime date;
    };
    // One hand-over queue with its own lock; the lock is held only to append or to pop.
    template <class T> struct SQueue
    {
        std::mutex mutex;
        std::deque<T> records;
        void P_push(T record)
        {
            const std::lock_guard<std::mutex> lock(mutex);
            records.push_back(std::move(record));
        }
        bool F_pop(T& record)
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (records.empty())
                return false;
            record = std::move(records.front());
            records.pop_front();
            return true;
        }
    };

    void P_post(E_event type, int parameter = 0);
    void P_readDrawingSettings(bool chronogramOnly);
    static void P_stopThread(Tools::CThread& thread);
    std::vector<IDataFileEventTarget*> F_getDocuments() const { return m_documents; }

    std::string m_programFolder;
    std::string m_userFolder;
    bool m_autoRefresh = true;
    uint32_t m_monitorPeriod = 2000;
    SDrawingSettings m_drawing;
    std::unique_ptr<Application_Base_Configuration::CBaseConfigFile> m_settings;
    std::unique_ptr<Business_Project::CAdaptorLibrary> m_adaptorLibrary;
    SQueue<SChannelRecord> m_channelsWithData;
    SQueue<SChannelRecord> m_antiChronological;
    SQueue<STimeRangeRecord> m_timeRanges;
    SQueue<SUtcRecord> m_utcSynchronisations;
    SQueue<std::string> m_analysesEnded;
    std::function<bool(std::string&, int&)> m_monitorEventSource;
    std::map<std::string, std::unique_ptr<Tools::CThread>> m_analysisThreads;
    std::unique_ptr<Tools::CThread> m_versionChecker;
    // The running check was asked for by the user.
    bool m_versionCheckManual = false;
    // The running check is the automatic one, recorded when it answers.
    bool m_versionCheckAutomatic = false;
    std::vector<IDataFileEventTarget*> m_documents;
    // Last: destroyed (stopped and joined) first, before the queue its notifications post to.
    std::unique_ptr<CDataFileMonitorThread> m_monitor;
    QPointer<Tools_Application::CSplashWnd> m_splash;
};
} // namespace Application_Base
