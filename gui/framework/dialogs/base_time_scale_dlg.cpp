/*
 * Edits a minimum and a maximum processing time in a modal dialog. DoModal writes the members to
 * the edits, and OK reads them back through the same UpdateData, with the adaptor handed to each
 * exchange. The dialog closes only when both edits are read and the two times are in order.
 */
#include "gui/framework/dialogs/base_time_scale_dlg.h"

#include "business/time/processing_time_adaptor.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Application_Base
{

// The adaptor is kept by reference and must outlive the dialog.
CBaseTimeScaleDlg::CBaseTimeScaleDlg(QWidget* parent, const Business_Project::CProcessingTimeAdaptor& adaptor,
                                     bool allowEmpty)
    : QDialog(parent), m_adaptor(adaptor), m_allowEmpty(allowEmpty)
{
    setWindowTitle("Time scale");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_minimumEdit = new QLineEdit(this);
    m_maximumEdit = new QLineEdit(this);
    form->addRow("Minimum:", m_minimumEdit);
    form->addRow("Maximum:", m_maximumEdit);
    layout->addLayout(form);
    layout->addWidget(
        new QLabel("Note:\n\nyou can leave the values blank to consider the whole period", this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CBaseTimeScaleDlg::DoModal()
{
    UpdateData(false);
    return exec();
}

bool CBaseTimeScaleDlg::UpdateData(bool save)
{
    Tools_UserInterface::CDataExchange exchange(this, save, m_messageSink);
    // The members change only when both edits read.
    Business_Processing::CProcessingTime minimum = m_minimum, maximum = m_maximum;
    // The same calls serve both directions, with the exchange carrying the direction. If the
    // minimum fails, the maximum is not processed at all, so one attempt stops at the first bad
    // edit.
    if (!Tools_UserInterface::DDX_ProcessingTime(m_adaptor, minimum, exchange, *m_minimumEdit, false,
                                                 m_allowEmpty) ||
        !Tools_UserInterface::DDX_ProcessingTime(m_adaptor, maximum, exchange, *m_maximumEdit, false,
                                                 m_allowEmpty))
        return false;
    // The order matters only on reading and only when both times are usable, so a range with an
    // unusable end passes. Equal times are refused: with 10 and 10, minimum < maximum is false.
    if (save && minimum.F_isUsable() && maximum.F_isUsable() && !(minimum < maximum))
    {
        exchange.P_fail(m_maximumEdit,
                        "Time scale is not correct (max value should be strictly greater than min value).");
        return false;
    }
    m_minimum = minimum;
    m_maximum = maximum;
    return true;
}

void CBaseTimeScaleDlg::OnOK()
{
    // A refused entry leaves the dialog open for correction.
    if (UpdateData(true))
        accept();
}

} // namespace Application_Base
