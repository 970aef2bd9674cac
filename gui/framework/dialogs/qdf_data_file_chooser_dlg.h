#pragma once

#include "gui/framework/grid/property_grid_items.h"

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
namespace Business_DataModel
{
class CDataLayer;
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

// A property-grid value that is one of the project's data files, chosen with the chooser: a grid
// row with a browse button and no typing. A new choice is told to the grid's owner as a change, so
// that a dialog's channels and target follow its source.
class CMFCPropertyGridPropertyQdfDataFile : public Tools_Controls_HierarchicalGrid::CHGItmEdit
{
  public:
    explicit CMFCPropertyGridPropertyQdfDataFile(std::string label = std::string());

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
    // The browse button: a choice other than the selection becomes the selection, told as a change
    // of the row. True when it changed.
    bool F_onClickButton(const T_chooser& chooser);
    const std::vector<const Business_Processing::CQdfDataFile*>& F_getDataFiles() const
    {
        return m_dataFiles;
    }
    // The row's browse button runs this chooser (the chooser dialog on the grid when empty).
    void P_setChooser(T_chooser chooser) { m_chooser = std::move(chooser); }
    // Updates the selection and the value itself; the edit then ends without a commit.
    bool F_browse(std::string& text) override;

  private:
    std::vector<const Business_Processing::CQdfDataFile*> m_dataFiles;
    const Business_Processing::CQdfDataFile* m_selection = nullptr;
    T_chooser m_chooser;
};

// A choice of the data layers of a file: one layer per option, in the same order.
class CMFCPropertyGridPropertyDataLayer
    : public Tools_Controls_MFCPropertyGrid::CMFCPropertyGridPropertyChoice
{
  public:
    explicit CMFCPropertyGridPropertyDataLayer(std::string label = std::string());
    // False for none or a layer listed already; otherwise its display name becomes an option.
    bool F_addLayer(const Business_DataModel::CDataLayer* layer);
    // Empties the options and the layers (the selection too).
    void P_removeAllLayers();
    const std::vector<const Business_DataModel::CDataLayer*>& F_getLayers() const { return m_layers; }
    // The layer of the chosen option, or none.
    const Business_DataModel::CDataLayer* F_getSelectedLayer() const;

  private:
    std::vector<const Business_DataModel::CDataLayer*> m_layers;
};

} // namespace Application_Base
