/*
 * Lets the user pick a data file or a data layer in a property grid. The chooser dialog lists
 * files by name and folder and hands back one of the pointers it was given; the data-file row runs
 * it from its browse button, takes over the choice and notifies its owner. The layer row finds its
 * layer by the index of the chosen option. Files and layers are held as plain pointers and not
 * owned, so they must outlive the dialog and the rows that use them.
 */
#include "gui/framework/dialogs/qdf_data_file_chooser_dlg.h"

#include "business/data_model/data_layer.h"
#include "business/project/qdf_data_file.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace Application_Base
{

CQdfDataFileChooserDlg::CQdfDataFileChooserDlg(
    std::vector<const Business_Processing::CQdfDataFile*> dataFiles, QWidget* parent)
    : QDialog(parent), m_dataFiles(std::move(dataFiles))
{
    setWindowTitle("Select a data file");
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setSectionsClickable(false);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_ok->setEnabled(!m_list->selectedItems().isEmpty()); });
    // One click activates a row, as OK does.
    connect(m_list, &QTreeWidget::itemClicked, this, [this] { OnOK(); });
}

int CQdfDataFileChooserDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

// Rebuilds the rows from m_dataFiles, so a repeated call does not list a file twice.
void CQdfDataFileChooserDlg::OnInitDialog()
{
    m_list->clear();
    m_list->setHeaderLabels({"File name", "Folder"});
    for (std::size_t i = 0; i < m_dataFiles.size(); ++i)
    {
        const std::filesystem::path path(m_dataFiles[i]->F_getPath());
        auto* row = new QTreeWidgetItem(m_list, {QString::fromStdString(path.filename().string()),
                                                 QString::fromStdString(path.parent_path().string())});
        // OnOK gets from the row back to the pointer through this index, not through the texts, so
        // the shown name and folder never have to be parsed or matched.
        row->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
    }
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    m_list->setColumnWidth(0, m_list->columnWidth(0) + 26);
    m_list->setColumnWidth(1, m_list->columnWidth(1) + 26);
    // Wide enough for both columns whole (folders are long), as far as the screen allows.
    const int columns = m_list->columnWidth(0) + m_list->columnWidth(1) + 2 * m_list->frameWidth() +
                        m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QMargins margins = layout()->contentsMargins();
    int wanted = columns + margins.left() + margins.right();
    // Capped at nine tenths of the usable width: on 1920 pixels a wanted width of 2000 becomes
    // 1728.
    if (const QScreen* screen = this->screen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 9 / 10);
    // Only widens; when the layout's own hint is at least as wide, the size is left to it.
    if (wanted > sizeHint().width())
        resize(wanted, sizeHint().height());
    // Set by hand because clearing a list without a selection signals no change. Selecting a row
    // enables the button again.
    m_ok->setEnabled(false);
}

void CQdfDataFileChooserDlg::OnOK()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    m_choice = m_dataFiles.at(selected.front()->data(0, Qt::UserRole).toULongLong());
    accept();
}

CMFCPropertyGridPropertyQdfDataFile::CMFCPropertyGridPropertyQdfDataFile(std::string label)
    : CHGItmEdit(std::move(label), std::string())
{
    m_browseButton = true;
    m_typingAllowed = false;
}

bool CMFCPropertyGridPropertyQdfDataFile::F_browse(std::string& text)
{
    T_chooser chooser = m_chooser;
    // The fallback is made anew for each click and not kept in m_chooser, so its dialog gets the
    // grid control the row has at that moment as parent.
    if (!chooser)
    {
        QWidget* grid = F_getGridControl();
        chooser = [grid](const std::vector<const Business_Processing::CQdfDataFile*>& dataFiles)
        {
            CQdfDataFileChooserDlg dialog(dataFiles, grid);
            return dialog.DoModal() == QDialog::Accepted ? dialog.F_getChoice() : nullptr;
        };
    }
    // The result is not needed: text is refreshed from the selection either way, so after Cancel
    // the caller gets the old path back.
    F_onClickButton(chooser);
    text = F_getValueText();
    // Not a commit: the choice was taken (and told) already.
    return false;
}

bool CMFCPropertyGridPropertyQdfDataFile::F_addDataFile(const Business_Processing::CQdfDataFile* dataFile)
{
    if (!dataFile || std::find(m_dataFiles.begin(), m_dataFiles.end(), dataFile) != m_dataFiles.end())
        return false;
    m_dataFiles.push_back(dataFile);
    return true;
}

// Selects from code: unlike F_onClickButton, it does not call P_notifyChanged.
bool CMFCPropertyGridPropertyQdfDataFile::F_selectDataFile(const Business_Processing::CQdfDataFile* dataFile)
{
    if (!dataFile || std::find(m_dataFiles.begin(), m_dataFiles.end(), dataFile) == m_dataFiles.end())
        return false;
    m_selection = dataFile;
    P_setValueText(dataFile->F_getPath());
    return true;
}

std::string CMFCPropertyGridPropertyQdfDataFile::F_getValueText() const
{
    return m_selection ? m_selection->F_getPath() : std::string();
}

bool CMFCPropertyGridPropertyQdfDataFile::F_onClickButton(const T_chooser& chooser)
{
    // A null choice (Cancel, or no chooser) and the file already selected both end without a
    // notification. The choice is not looked up in m_dataFiles, so a chooser must return one of
    // the files passed to it.
    const Business_Processing::CQdfDataFile* choice = chooser ? chooser(m_dataFiles) : nullptr;
    if (!choice || choice == m_selection)
        return false;
    m_selection = choice;
    P_setValueText(choice->F_getPath());
    // Comes last, so an owner that reads F_getSelection or F_getValueText in response sees the new
    // file.
    P_notifyChanged();
    return true;
}

CMFCPropertyGridPropertyDataLayer::CMFCPropertyGridPropertyDataLayer(std::string label)
{
    setText(0, QString::fromStdString(label));
}

bool CMFCPropertyGridPropertyDataLayer::F_addLayer(const Business_DataModel::CDataLayer* layer)
{
    if (layer == nullptr || std::find(m_layers.begin(), m_layers.end(), layer) != m_layers.end())
        return false;
    // The two appends must stay paired, since F_getSelectedLayer applies the option index straight
    // to m_layers. Layers that share a display name therefore stay distinct.
    AddOption(layer->F_getDisplayName());
    m_layers.push_back(layer);
    return true;
}

void CMFCPropertyGridPropertyDataLayer::P_removeAllLayers()
{
    RemoveAllOptions();
    m_layers.clear();
}

const Business_DataModel::CDataLayer* CMFCPropertyGridPropertyDataLayer::F_getSelectedLayer() const
{
    const int index = F_getCurSel();
    // An index outside m_layers, such as a negative one, gives no layer.
    return index >= 0 && index < static_cast<int>(m_layers.size()) ? m_layers[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

} // namespace Application_Base
