#pragma once

#include "gui/app/new_project_completion.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;

namespace Business_Processing
{
class CPelkorDecodeLog;
}

namespace Tools_Controls_EditFileName
{
class CEditFileName;
}

namespace Application_CormalIns
{
// The single page that creates a new processing project: the INS data files, an optional INS
// configuration file, GNSS rover file and additional data file, the project's name and folder.
// OK builds and completes the project; the caller takes it and saves it at F_getProjectFilePath.
class CQorNewProjectWizard : public QDialog
{
    Q_OBJECT

  public:
    explicit CQorNewProjectWizard(QWidget* parent = nullptr);
    ~CQorNewProjectWizard() override;

    // The fields; the INS files are a list of paths separated by one blank, quoted when they hold one.
    Tools_Controls_EditFileName::CEditFileName& F_getInsFilesEdit() const { return *m_insFiles; }
    Tools_Controls_EditFileName::CEditFileName& F_getConfigurationEdit() const { return *m_configuration; }
    Tools_Controls_EditFileName::CEditFileName& F_getRoverEdit() const { return *m_rover; }
    Tools_Controls_EditFileName::CEditFileName& F_getAdditionalEdit() const { return *m_additional; }
    QLineEdit& F_getNameEdit() const { return *m_name; }
    QLineEdit& F_getFolderEdit() const { return *m_folder; }

    // The chosen INS files fill the field, and the name and folder when both are empty.
    void P_setChosenInsFiles(const std::vector<std::string>& paths);
    std::string F_getProjectFilePath() const;
    // The project built by the last successful OK, handed over once.
    std::unique_ptr<Business_Project::CCormalInsProject> F_takeProject() { return std::move(m_project); }
    // Checks the fields and builds the project; false (the dialog stays) with a message and the
    // focus on the field at fault.
    bool F_build();

    // The settings of the completion (the application's when it runs).
    void P_setCompletionSettings(const SCompletionSettings& settings) { m_settings = settings; }
    // The document's import of a data file that is not a QDF one (the type dialog, the generic-text
    // definitions, the converters): true with path set to the QDF file made.
    void P_setDataFileImport(std::function<bool(std::string& path)> import) { m_import = std::move(import); }

  protected:
    void accept() override;
    // Messages and questions; tests replace them.
    virtual void P_showWarning(const std::string& text);
    virtual bool F_askOkCancel(const std::string& text);
    virtual void P_appendOutput(const std::string& text);
    // The segment chooser over the decoder's report; false on Cancel.
    virtual bool F_chooseSegment(const Business_Processing::CPelkorDecodeLog& log, std::size_t& chosen);

  private:
    bool F_checkInputs();
    bool F_fail(const std::string& text, QWidget* focus);
    std::unique_ptr<Business_Project::CCormalInsProject>
    F_createProject(TSensorSources& sensorSources, TSyncSources& syncSources, bool& failed);
    void P_browseInsFiles();
    void P_browseFile(QLineEdit* edit, const char* filter);
    void P_browseFolder();
    // The conversions of a main file that is not a QDF file, through the program's import dialogs:
    // the file they produced replaces the INS files (and a decoded recording's configuration log
    // fills an empty configuration field).
    void P_decodeRawLogs();
    void P_convertDecodedText();

    Tools_Controls_EditFileName::CEditFileName* m_insFiles;
    Tools_Controls_EditFileName::CEditFileName* m_configuration;
    Tools_Controls_EditFileName::CEditFileName* m_rover;
    Tools_Controls_EditFileName::CEditFileName* m_additional;
    QLineEdit* m_name;
    QLineEdit* m_folder;
    SNewProjectInputs m_inputs;
    std::string m_configurationFile;
    SCompletionSettings m_settings;
    std::function<bool(std::string& path)> m_import;
    std::unique_ptr<Business_Project::CCormalInsProject> m_project;
};
} // namespace Application_CormalIns
