#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace Business_Project
{
class CCormalInsProject;
}
namespace Tools_Controls_EditFileName
{
class CEditFileName;
}

namespace Application_CormalIns
{
// Completes a project read from an engine parameters file: the user points each input file and
// GNSS base-station file to where it lies now and names the project. The project belongs to the
// caller.
class CQorNewFromXmlParametersFileDlg : public QDialog
{
    Q_OBJECT

  public:
    CQorNewFromXmlParametersFileDlg(const std::string& parametersFilePath,
                                    Business_Project::CCormalInsProject& project, QWidget* parent = nullptr);

    // Fills the lists from the parameters file (shown by the dialog's start; callable again).
    void P_fillLists();
    QTreeWidget& F_getDataFileList() const { return *m_dataFiles; }
    QTreeWidget& F_getBaseStationList() const { return *m_baseStations; }
    QLineEdit& F_getNameEdit() const { return *m_name; }
    QLineEdit& F_getFolderEdit() const { return *m_folder; }
    Tools_Controls_EditFileName::CEditFileName& F_getRoverEdit() const { return *m_rover; }
    std::string F_getProjectFilePath() const;
    // The checks and the writing of the paths into the project; false, the dialog staying, with a
    // message.
    bool F_apply();

  protected:
    void accept() override;
    virtual void P_showWarning(const std::string& text);
    virtual bool F_askOkCancel(const std::string& text);

  private:
    bool F_fail(const std::string& text, QWidget* focus);
    bool F_checkInputs();
    void P_fillDataFileList();
    void P_fillBaseStationList();
    void P_browseRow(QTreeWidget* list, const char* filter);
    bool F_isGnssEnabled() const;

    std::string m_parametersFilePath;
    Business_Project::CCormalInsProject& m_project;
    QTreeWidget* m_dataFiles;
    QTreeWidget* m_baseStations;
    QWidget* m_gnssGroup;
    Tools_Controls_EditFileName::CEditFileName* m_rover;
    QLineEdit* m_name;
    QLineEdit* m_folder;
    // The row of the project's result file, which need not exist yet.
    int m_outputRow = -1;
};
} // namespace Application_CormalIns
