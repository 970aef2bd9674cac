#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace Business_Processing
{
class CQdfDataFile;
}

namespace Application_Base
{

// Chooses one of the offered data files in a list of file names and folders.
class CQdfDataFileChooserDlg : public QDialog
{
  public:
    CQdfDataFileChooserDlg(std::vector<const Business_Processing::CQdfDataFile*> dataFiles,
                           QWidget* parent = nullptr);

    int DoModal();
    void OnInitDialog();
    void OnOK();
    // None until OK.
    const Business_Processing::CQdfDataFile* F_getChoice() const { return m_choice; }

    QTreeWidget* F_getList() const { return m_list; }
    QPushButton* F_getOkButton() const { return m_ok; }

  private:
    std::vector<const Business_Processing::CQdfDataFile*> m_dataFiles;
    const Business_Processing::CQdfDataFile* m_choice = nullptr;
    QTreeWidget* m_list;
    QPushButton* m_ok;
};

// A property-grid value that is one of the project's data files, chosen with the chooser.
class CMFCPropertyGridPropertyQdfDataFile
{
  public:
    // Runs the chooser on the offered files; answers the file chosen with OK, else none.
    using T_chooser = std::function<const Business_Processing::CQdfDataFile*(
        const std::vector<const Business_Processing::CQdfDataFile*>&)>;

    // False for none or a file listed already.
    bool F_addDataFile(const Business_Processing::CQdfDataFile* dataFile);
    // False (the selection kept) for a file that is not listed.
    bool F_selectDataFile(const Business_Processing::CQdfDataFile* dataFile);
    const Business_Processing::CQdfDataFile* F_getSelection() const { return m_selection; }
    // The selected file's path, or an empty text.
    std::string F_getValueText() const;
    // The browse button: a choice other than the selection becomes the selection. True when it
    // changed.
    bool F_onClickButton(const T_chooser& chooser);
    const std::vector<const Business_Processing::CQdfDataFile*>& F_getDataFiles() const
    {
        return m_dataFiles;
    }

  private:
    std::vector<const Business_Processing::CQdfDataFile*> m_dataFiles;
    const Business_Processing::CQdfDataFile* m_selection = nullptr;
};

} // namespace Application_Base
