/*
 * A modal prompt for one text, which UpdateData moves between the m_title member and the line
 * edit. DoModal loads the edit before the event loop starts, so the caller sets m_title and
 * m_messageSink first. OK stores the text and closes the dialog unless the text is empty; Cancel
 * closes it and leaves m_title as it was.
 */
#include "gui/framework/dialogs/base_window_title_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Application_Base
{

CBaseWindowTitleDlg::CBaseWindowTitleDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Window title");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_titleEdit = new QLineEdit(this);
    form->addRow("Title:", m_titleEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CBaseWindowTitleDlg::DoModal()
{
    UpdateData(false);
    return exec();
}

bool CBaseWindowTitleDlg::UpdateData(bool save)
{
    Tools_UserInterface::CDataExchange exchange(this, save, m_messageSink);
    if (!save)
    {
        m_titleEdit->setText(QString::fromStdString(m_title));
        return true;
    }
    const std::string title = m_titleEdit->text().toStdString();
    if (!Tools_UserInterface::DDV_TextNotEmpty(title, exchange, m_titleEdit))
        return false;
    // Assigned after the check, so a refused entry leaves the old title in place.
    m_title = title;
    return true;
}

void CBaseWindowTitleDlg::OnOK()
{
    if (UpdateData(true))
        accept();
}

} // namespace Application_Base
