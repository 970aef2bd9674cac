/*
 * Edits the label and file path of a template in a modal dialog. The caller sets the public
 * members, DoModal shows them through OnInitDialog, and OK writes them back through UpdateData.
 * Both entries are checked before either member changes, so a refused OK keeps the dialog open and
 * the members as they were.
 */
#include "gui/framework/dialogs/base_template_definition_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace Application_Base
{

CBaseTemplateDefinitionDlg::CBaseTemplateDefinitionDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Template properties");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_labelEdit = new QLineEdit(this);
    m_pathEdit = new QLineEdit(this);
    form->addRow("Label:", m_labelEdit);
    form->addRow("Path:", m_pathEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CBaseTemplateDefinitionDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CBaseTemplateDefinitionDlg::OnInitDialog()
{
    // This blocks typing only; UpdateData still checks and stores a read-only label.
    m_labelEdit->setReadOnly(!m_labelEditable);
    UpdateData(false);
    // The path shows whole, as far as the screen allows.
    int wanted = m_pathEdit->fontMetrics().horizontalAdvance(m_pathEdit->text()) + 24;
    if (const QScreen* screen = this->screen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 2 / 3);
    m_pathEdit->setMinimumWidth(std::max(wanted, m_pathEdit->sizeHint().width()));
}

bool CBaseTemplateDefinitionDlg::UpdateData(bool save)
{
    Tools_UserInterface::CDataExchange exchange(this, save, m_messageSink);
    if (!save)
    {
        m_labelEdit->setText(QString::fromStdString(m_label));
        m_pathEdit->setText(QString::fromStdString(m_path));
        return true;
    }
    const std::string label = m_labelEdit->text().toStdString();
    const std::string path = m_pathEdit->text().toStdString();
    if (!Tools_UserInterface::DDV_TextNotEmpty(label, exchange, m_labelEdit))
        return false;
    std::error_code error;
    // The overload with an error code returns false instead of throwing when the path cannot be
    // examined. A directory is refused as well, and a relative path is resolved against the
    // current working directory.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
    {
        exchange.P_fail(m_pathEdit, "Please enter a path to a valid file");
        return false;
    }
    m_label = label;
    m_path = path;
    return true;
}

void CBaseTemplateDefinitionDlg::OnOK()
{
    if (UpdateData(true))
        accept();
}

} // namespace Application_Base
