/*
 * Runs a modal dialog that edits one optional spatial reference and keeps a list of recent ones up
 * to date. The public members carry the values in and out: the constructor fills them,
 * OnInitDialog builds the rows and shows the members, and UpdateData moves data between members
 * and widgets. Picking a recent row overwrites the members and shows them again. OnOK reads the
 * widgets, checks the definition and only then rewrites the recent list, so a cancelled dialog
 * leaves that list untouched. The syntax is a code from 0 to 3 inside the dialog and a keyword in
 * the list.
 */
#include "gui/framework/dialogs/base_spatial_reference_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace Application_Base
{

// The recent list is held by reference and must outlive the dialog. Without a current reference
// the members keep their defaults: nothing defined and syntax 2 (PROJ.4).
CBaseSpatialReferenceDlg::CBaseSpatialReferenceDlg(const Business_Positioning::CSpatialReference* current,
                                                   IRecentSpatialReferenceList& recent, QWidget* parent)
    : QDialog(parent), m_recent(recent)
{
    if (current)
    {
        m_define = true;
        m_name = current->F_getName();
        m_syntax = current->F_getSyntax();
        m_definition = current->F_getDefinition();
    }
    setWindowTitle("Spatial reference");
    auto* layout = new QVBoxLayout(this);
    m_defineCheck = new QCheckBox("Define a spatial reference", this);
    layout->addWidget(m_defineCheck);
    auto* form = new QFormLayout;
    m_nameEdit = new QLineEdit(this);
    m_syntaxList = new QComboBox(this);
    m_definitionEdit = new QPlainTextEdit(this);
    form->addRow("Name:", m_nameEdit);
    form->addRow("Syntax:", m_syntaxList);
    form->addRow("Definition:", m_definitionEdit);
    layout->addLayout(form);
    layout->addWidget(new QLabel("Recently used", this));
    m_recentList = new QTreeWidget(this);
    m_recentList->setRootIsDecorated(false);
    m_recentList->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_recentList, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_defineCheck, &QCheckBox::toggled, this, [this] { P_enableFields(); });
    connect(m_recentList, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                // The signal also comes when a selection is cleared, so an empty one is skipped.
                // The tree is flat, hence the top-level index is also the index into m_rows.
                const QList<QTreeWidgetItem*> selected = m_recentList->selectedItems();
                if (!selected.isEmpty())
                    P_onRecentSelected(m_recentList->indexOfTopLevelItem(selected.front()));
            });
}

std::int32_t CBaseSpatialReferenceDlg::F_syntaxFromKeyword(const std::string& keyword)
{
    std::string lower = keyword;
    // std::tolower needs a value in the unsigned char range; passing a negative char would be
    // undefined.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "epsg")
        return 0;
    if (lower == "proj4")
        return 2;
    if (lower == "esri")
        return 3;
    return 1;
}

std::string CBaseSpatialReferenceDlg::F_keywordFromSyntax(std::int32_t syntax)
{
    switch (syntax)
    {
    case 1:
        return "wkt";
    case 2:
        return "proj4";
    case 3:
        return "esri";
    // EPSG, code 0, takes this branch too.
    default:
        return "epsg";
    }
}

std::string CBaseSpatialReferenceDlg::F_syntaxLabel(std::int32_t syntax)
{
    switch (syntax)
    {
    case 0:
        return "EPSG";
    case 2:
        return "PROJ.4";
    case 3:
        return "ESRI";
    default:
        return "WKT";
    }
}

int CBaseSpatialReferenceDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CBaseSpatialReferenceDlg::OnInitDialog()
{
    m_syntaxList->clear();
    // The order is the syntax code itself: UpdateData uses the index as m_syntax without any
    // mapping, so entries must not be reordered.
    m_syntaxList->addItems({"EPSG", "WKT", "PROJ.4", "ESRI"});
    m_recentList->clear();
    m_recentList->setHeaderLabels({"Name", "Syntax", "Definition"});
    m_recentList->setColumnWidth(0, 150);
    m_recentList->setColumnWidth(1, 75);
    m_recentList->setColumnWidth(2, 270);
    // A snapshot of the list in list order. Each pass below adds one row and one tree item, so
    // position i means the same entry in m_rows and in the tree.
    m_rows.clear();
    for (std::size_t i = 0; i < m_recent.F_getCount(); ++i)
    {
        const IRecentSpatialReferenceList::S_item item = m_recent.F_getItem(i);
        m_rows.emplace_back(item.name, F_syntaxFromKeyword(item.syntax), item.definition);
        const Business_Positioning::CSpatialReference& reference = m_rows.back();
        // The tree passed as parent takes ownership of the item.
        new QTreeWidgetItem(m_recentList, {QString::fromStdString(reference.F_getName()),
                                           QString::fromStdString(F_syntaxLabel(reference.F_getSyntax())),
                                           QString::fromStdString(reference.F_getDefinition())});
    }
    UpdateData(false);
    // toggled is emitted only when the check state changes. A box that was and stays unchecked
    // would otherwise leave the fields enabled.
    P_enableFields();
}

void CBaseSpatialReferenceDlg::P_enableFields()
{
    const bool define = m_defineCheck->isChecked();
    for (QWidget* field : {static_cast<QWidget*>(m_nameEdit), static_cast<QWidget*>(m_syntaxList),
                           static_cast<QWidget*>(m_definitionEdit), static_cast<QWidget*>(m_recentList)})
        field->setEnabled(define);
}

void CBaseSpatialReferenceDlg::P_onRecentSelected(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return;
    m_define = true;
    m_name = m_rows[row].F_getName();
    m_syntax = m_rows[row].F_getSyntax();
    m_definition = m_rows[row].F_getDefinition();
    UpdateData(false);
}

bool CBaseSpatialReferenceDlg::UpdateData(bool save)
{
    Tools_UserInterface::CDataExchange exchange(this, save, m_messageSink);
    if (!save)
    {
        m_defineCheck->setChecked(m_define);
        m_nameEdit->setText(QString::fromStdString(m_name));
        // A code outside 0 to 3 selects WKT, as in F_syntaxLabel; 7, for example, gives index 1.
        m_syntaxList->setCurrentIndex(m_syntax >= 0 && m_syntax <= 3 ? m_syntax : 1);
        m_definitionEdit->setPlainText(QString::fromStdString(m_definition));
        return true;
    }
    const bool define = m_defineCheck->isChecked();
    const std::string name = m_nameEdit->text().toStdString();
    // A name is required only while a reference is being defined. A refusal returns before any
    // member changes.
    if (define && !Tools_UserInterface::DDV_TextNotEmpty(name, exchange, m_nameEdit))
        return false;
    m_define = define;
    m_name = name;
    m_syntax = m_syntaxList->currentIndex();
    m_definition = m_definitionEdit->toPlainText().toStdString();
    return true;
}

void CBaseSpatialReferenceDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // With the box unchecked the dialog closes without checking the definition or touching the
    // recent list.
    if (m_define)
    {
        const Business_Positioning::CSpatialReference chosen(m_name, m_syntax, m_definition);
        if (!chosen.F_isValid())
        {
            Tools_UserInterface::CDataExchange exchange(this, true, m_messageSink);
            exchange.P_fail(m_definitionEdit, "This definition is not valid.");
            return;
        }
        P_updateRecent();
    }
    accept();
}

// Moves the chosen reference to the front. With rows A, B, C, D and a choice equal to C, k is 2,
// nothing is appended and the list becomes C, A, B, D. A new choice E appends one item and gives
// E, A, B, C, D. The old entries are read from m_rows because the writes to m_recent overwrite
// items that still have to move down.
void CBaseSpatialReferenceDlg::P_updateRecent()
{
    std::size_t k = m_rows.size();
    // The name takes no part in the match, so a known definition under a new name replaces the old
    // entry.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].F_getSyntax() == m_syntax && m_rows[i].F_getDefinition() == m_definition)
        {
            k = i;
            break;
        }
    if (k == m_rows.size())
        m_recent.P_add();
    m_recent.P_setItem(0, {m_name, F_keywordFromSyntax(m_syntax), m_definition});
    std::size_t target = 1;
    for (std::size_t i = 0; i < m_rows.size() && target < c_maximumRecent; ++i)
    {
        if (i == k)
            continue;
        // P_setItem needs an existing item, so the shift stops at the end of the list.
        if (target >= m_recent.F_getCount())
            break;
        m_recent.P_setItem(target++, {m_rows[i].F_getName(), F_keywordFromSyntax(m_rows[i].F_getSyntax()),
                                      m_rows[i].F_getDefinition()});
    }
    // A new choice on a full list of 15 makes 16 items. The loop above has filled 0 to 14, so the
    // last one is a leftover and goes.
    while (m_recent.F_getCount() > c_maximumRecent)
        m_recent.P_removeLast();
}

} // namespace Application_Base
