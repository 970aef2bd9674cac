#pragma once

#include "gui/framework/base_application.h"
#include "gui/framework/cormal_ins_config_file.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace Application_CormalIns
{
class CQorDocument;
class CQorProjectMainFrame;

// The application of CormalIns: its settings file in the user's folder, read at start-up and written
// whole at exit.
class CCormalInsApplication : public Application_Base::CBaseApplication
{
    Q_OBJECT

  public:
    CCormalInsApplication(int& argc, char** argv);
    ~CCormalInsApplication() override;

    bool InitInstance() override;
    int ExitInstance() override;
    std::string F_getProductName() const override { return "CORMAL INS"; }

    // "CormalIns.conf.xml" in the user's folder, unless set otherwise. The user's adaptor library
    // lies beside it. When the user has none yet, the program's own copy (beside the program or in
    // the install tree's data folder) gives the first values; the file written at exit is the user's.
    const std::string& F_getSettingsPath() const { return m_settingsPath; }
    void P_setSettingsPath(const std::string& path);
    Application_CormalIns_Configuration::CCormalInsConfigFile* F_getCormalInsSettings() const
    {
        return m_settingsFile.get();
    }

    // What start-up opens: a file named on the command line when it exists (nothing when it does
    // not), else by the start mode: the wizard, nothing, or the most recent project when it exists.
    enum class E_startAction
    {
        E_nothing,
        E_open,
        E_newWizard
    };
    static E_startAction F_getStartAction(const std::vector<std::string>& arguments, int startMode,
                                          const std::vector<std::string>& recentFiles, std::string& path);
    // Runs the start-up choice on the document.
    void P_openAtStartUp(CQorDocument& document);
    // The start-up picture with the program's version and copyright, before the settings are read.
    void P_startSplash();
    using CBaseApplication::P_startSplash;
    // The start-up once the settings are read: the frame takes the document and the layout the user
    // left, the start project opens, the window shows, the automatic version check starts (silent,
    // when the settings say it is due) and the splash goes 2 s later.
    void P_startUp(CQorProjectMainFrame& frame, CQorDocument& document);
    // The new-project wizard run at start-up; none is set until the wizard is available.
    void P_setNewProjectRunner(std::function<void(CQorDocument&)> runner)
    {
        m_newProjectRunner = std::move(runner);
    }

    // The most recent projects, newest first (at most four). The list is the user's: read from the
    // user's settings at start-up and written back at each change, so it survives a restart or a crash.
    const std::vector<std::string>& F_getRecentFiles() const { return m_recentFiles; }
    void P_setRecentFiles(std::vector<std::string> files) { m_recentFiles = std::move(files); }
    void P_addRecentFile(const std::string& path);
    void P_loadRecentFiles();
    void P_saveRecentFiles() const;

    // The printer of every print command, as the print setup left it (made on first use).
    QPrinter& F_getPrinter();

    // The settings dialog over the given window. OK writes back what the dialog shows (only what the
    // user changed differs), redraws with the new drawing settings and saves the file at once;
    // Cancel changes nothing. Answers the dialog's result; Rejected before the settings are loaded.
    int F_runSettings(QWidget* parent);

  private:
    std::function<void(CQorDocument&)> m_newProjectRunner;
    std::vector<std::string> m_recentFiles;
    std::string m_settingsPath;
    std::unique_ptr<Application_CormalIns_Configuration::CCormalInsConfigFile> m_settingsFile;
    std::unique_ptr<QPrinter> m_printer;
    // False when the file on disk did not read and could not be kept aside: it is never replaced.
    bool m_saveSettings = true;
};
} // namespace Application_CormalIns
