/*
 * Lists the file types that can be converted and returns the user's choice as a type code.
 * OnInitDialog rebuilds the list and preselects the type passed in; OnOK writes the choice back to
 * the same members, so Cancel leaves them unchanged. The OK button follows the selection.
 */
#include "gui/framework/dialogs/base_file_type_select_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Application_Base
{

namespace
{
// Codes 5 and 7 have no entry.
const std::pair<const char*, int> c_fileTypes[] = {
    {"Generic text file", 0},
    {"Qdf file", 1},
    {"NMEA file", 2},
    {"Morvane USBL $PTSAG file", 3},
    {"Grafnav exported file", 4},
    {"PD6 Rdi file", 6},
    {"Septentrio binary file", 8},
};
} // namespace

CBaseFileTypeSelectDlg::CBaseFileTypeSelectDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Select the type of file");
    auto* layout = new QVBoxLayout(this);
    auto* text =
        new QLabel("This file must be converted before being added to the project. Please confirm the "
                   "type of this file:",
                   this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_list = new QListWidget(this);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    // OK goes through OnOK, which decides whether the dialog ends.
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { P_onSelectionChanged(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

int CBaseFileTypeSelectDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

// The code travels with each item as user data, because the row number differs from it after the
// gaps: code 6 is in row 5. With m_typeCode 5, or 0 without m_genericText, nothing is preselected.
void CBaseFileTypeSelectDlg::OnInitDialog()
{
    m_list->clear();
    for (const auto& [text, code] : c_fileTypes)
    {
        auto* item = new QListWidgetItem(QString::fromLatin1(text), m_list);
        item->setData(Qt::UserRole, code);
        // The generic-text entry only when a generic-text definition matched the file.
        if (code == m_typeCode && (code != 0 || m_genericText))
            item->setSelected(true);
    }
    // Called directly because no selection signal comes when nothing was preselected, and OK would
    // stay enabled.
    P_onSelectionChanged();
}

void CBaseFileTypeSelectDlg::P_onSelectionChanged()
{
    m_ok->setEnabled(!m_list->selectedItems().isEmpty());
}

void CBaseFileTypeSelectDlg::OnOK()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // A double click also arrives here and does not pass through the OK button's enabled state.
    if (selected.isEmpty())
        return;
    m_typeCode = selected.front()->data(Qt::UserRole).toInt();
    // Keeps the two results consistent: the flag is true exactly when code 0 was chosen.
    m_genericText = m_typeCode == 0;
    accept();
}

} // namespace Application_Base
