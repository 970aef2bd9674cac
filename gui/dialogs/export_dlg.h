#pragma once

#include "gui/dialogs/base_cnf_export_dialog.h"
#include "gui/dialogs/child_dlg.h"
#include "gui/dialogs/export_command.h"

#include <QDialog>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace Application_Base_Configuration
{
class CBaseCnfProcess;
}
namespace Application_Base
{
class CMFCPropertyGridPropertyQdfDataFile;
}
namespace Business_DataModel
{
class CDataLayer;
}
namespace Business_Processing
{
class CQdfDataFile;
}
namespace Business_Project
{
class CAdaptorLibrary;
}
namespace Tools_Controls_HierarchicalGrid
{
class CHGFieldControl;
}

namespace Application_Base_Export
{

// A measure field of a channel, with what the geographic-field choice needs of it.
struct S_exportField
{
    enum class E_nature
    {
        other,
        latitude,
        longitude,
        altitude,
        immersion
    };
    std::string name;
    std::string label;
    E_nature nature = E_nature::other;
    // The labels of the groups that hold the field, innermost first.
    std::vector<std::string> groups;
    // An enumerated field: its values name states, so the output can be grouped by them.
    bool enumerated = false;
};

// The fields that begin a position triple: a latitude followed by a longitude, then an altitude or
// an immersion, at consecutive field indexes.
std::vector<std::size_t> F_positionCandidates(const std::vector<S_exportField>& fields);
// A channel the exporters can place: its first latitude followed by a longitude, or a whole triple.
bool F_isPlaceable(const std::vector<S_exportField>& fields);
// The option text of a candidate: "\t" then the group labels (each with " / "), then the three
// field labels.
std::string F_positionLabel(const std::vector<S_exportField>& fields, std::size_t latitude);

// A channel of a data file as the export dialogs offer it.
struct S_exportChannel
{
    std::string name;
    std::string displayName;
    std::vector<S_exportField> fields;
    // The channel's time offset in its data file, seconds.
    double timeOffset = 0.0;
    // The project's data-model layer of the channel, which the channel choices of a data source
    // offer.
    const Business_DataModel::CDataLayer* layer = nullptr;
};

// A data file of the project with its channels.
struct S_exportDataFile
{
    std::string path;
    std::vector<S_exportChannel> channels;
    // The data file's own time offset, seconds.
    double timeOffset = 0.0;
    // The file's UTC origin, yyyy-mm-ddThh:mm:ss.sss; empty when it has none.
    std::string utcOrigin;
    // The project's data file, which the source choices offer and which converts processing times
    // to the file's own time. A file without it is not offered.
    const Business_Processing::CQdfDataFile* source = nullptr;
};

// A data-file choice of a dialog as a form row: the project's data files of the records, chosen
// with the data-file chooser, the record at select (when given) selected; told (when set) is called
// when the user chooses another file. The row's control is returned; the form owns it.
Tools_Controls_HierarchicalGrid::CHGFieldControl* F_addDataFileRow(QFormLayout* form, const QString& label,
                                                                   const QString& description,
                                                                   const std::vector<S_exportDataFile>& files,
                                                                   std::optional<std::size_t> select,
                                                                   const std::function<void()>& told);
// The data-file item of such a row.
Application_Base::CMFCPropertyGridPropertyQdfDataFile*
F_dataFileItem(const Tools_Controls_HierarchicalGrid::CHGFieldControl* row);
// The record of the row's selection; none without one.
std::optional<std::size_t> F_chosenDataFile(const Tools_Controls_HierarchicalGrid::CHGFieldControl* row,
                                            const std::vector<S_exportDataFile>& files);

// The frame of the dialogs that export one data file through an exporter run as a child: General
// (source, target) and Period groups, the kind's own group, Start/Stop, progress, and the two end
// options. The run's success is the child's exit status with the target in place.
class CExportDlg : public CChildDlg
{
    Q_OBJECT

  public:
    CExportDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile, std::string defaultExtension,
               QWidget* parent = nullptr);
    ~CExportDlg() override;

    // Builds the dialog's items; called once before it is shown (the constructor cannot reach the
    // kinds' overrides).
    void P_open();

    void P_setGuiFolder(const std::string& folder) { m_guiFolder = folder; }
    void P_setTargetFolder(const std::string& folder) { m_targetFolder = folder; }
    // The settings the dialog restores and saves; none leaves the construction values.
    void P_setSettings(Application_Base_Configuration::CBaseCnfExportDialog* settings)
    {
        m_settings = settings;
    }
    // The names of the tool programs; none starts each exporter by its default name.
    void P_setProcessSettings(const Application_Base_Configuration::CBaseCnfProcess* process)
    {
        m_process = process;
    }
    // The units values are shown and typed in, and the format of processing times; none shows values
    // in their stored units and times as seconds.
    void P_setAdaptorLibrary(const Business_Project::CAdaptorLibrary* library) { m_adaptors = library; }

    // The items, for the owner and the tests.
    Tools_Controls_HierarchicalGrid::CHGFieldControl* F_sourceItem() const { return m_source; }
    QLineEdit* F_targetItem() const { return m_target; }
    QLineEdit* F_fromItem() const { return m_from; }
    QLineEdit* F_toItem() const { return m_to; }
    QCheckBox* F_openAtEndItem() const { return m_openAtEnd; }
    const std::string& F_targetPath() const { return m_targetPath; }

  protected:
    // The whole argument vector of the exporter; nothing when it cannot be built.
    virtual std::optional<std::vector<std::string>> F_getArguments() = 0;
    virtual void P_initialize();
    virtual void P_fillProperties();
    virtual bool F_validate();
    virtual std::string F_getDefaultTarget(const std::string& sourcePath);
    // A new source was selected (the frame has already replaced the target).
    virtual void P_onSourceChanged() {}
    // The files the run is going to write (their earlier files are kept through the run).
    virtual std::vector<std::string> F_outputFiles(const std::string& target) { return {target}; }
    // Where "Open the target file at the end of process" is kept: the frame's shared choice, or a
    // kind's own for a target that opening does not show (a binary file).
    virtual Application_Base_Configuration::CXmlConfigValue* F_openAtEndSetting() const;

    // The program of a key of the tool programs' settings.
    std::string F_program(T_programKey key) const;

    const S_exportDataFile* F_dataFile() const;
    const std::string& F_guiFolder() const { return m_guiFolder; }
    const std::vector<S_exportDataFile>& F_dataFiles() const { return m_dataFiles; }
    std::size_t F_dataFileIndex() const { return m_dataFile; }
    Application_Base_Configuration::CBaseCnfExportDialog* F_settingsSection() const { return m_settings; }
    const Application_Base_Configuration::CBaseCnfProcess* F_processSettings() const { return m_process; }
    const Business_Project::CAdaptorLibrary* F_adaptorLibrary() const { return m_adaptors; }
    // The period in the data file's own time, each bound converted with the channel's offset when a
    // channel is named; nothing, with the refusal shown, when a bound has no time in the file.
    std::optional<S_period> F_filePeriod(const std::string* channel);
    // What a run of the dialog makes, in the sentences that tell its outcome.
    virtual const char* F_runName() const { return "export"; }

  private:
    std::optional<std::vector<std::string>> F_prepareRun(std::vector<std::string>& files) override;
    void P_onRunEnd(const S_childEnd& end) override;
    bool F_keepsIncompleteOutput() const override { return true; }

    std::vector<S_exportDataFile> m_dataFiles;
    std::size_t m_dataFile;
    std::string m_defaultExtension;
    std::string m_guiFolder;
    std::string m_targetFolder;
    Application_Base_Configuration::CBaseCnfExportDialog* m_settings = nullptr;
    Application_Base_Configuration::CXmlConfigValue* m_openAtEndSetting = nullptr;
    const Application_Base_Configuration::CBaseCnfProcess* m_process = nullptr;
    const Business_Project::CAdaptorLibrary* m_adaptors = nullptr;

    Tools_Controls_HierarchicalGrid::CHGFieldControl* m_source = nullptr;
    QLineEdit* m_target = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QCheckBox* m_openAtEnd = nullptr;
    std::string m_targetPath;
    // The period as typed, in processing time.
    std::optional<Business_Processing::CProcessingTime> m_fromTime;
    std::optional<Business_Processing::CProcessingTime> m_toTime;
};

} // namespace Application_Base_Export
