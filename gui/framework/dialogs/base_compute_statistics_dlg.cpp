/*
 * Lets the user name a statistic and enter its period, with the data file, channel and field shown
 * read-only. DoModal copies the public members into the edits and runs the dialog. OK copies the
 * edits back through UpdateData, and the dialog closes only when every check passes. The caller
 * sets the members before DoModal and reads them after it is accepted.
 */
#include "gui/framework/dialogs/base_compute_statistics_dlg.h"

#include "business/time/processing_time_adaptor.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Application_Base
{

// An empty grouping field means no grouping, and the value is then ignored. Field "Depth" with
// grouping "Line" and value 3 gives "Depth (Line = 3)".
std::string F_statisticFieldText(const std::string& field, const std::string& groupingField,
                                 std::int32_t groupingValue)
{
    if (groupingField.empty())
        return field;
    return field + " (" + groupingField + " = " + std::to_string(groupingValue) + ")";
}

// The adaptor is kept by reference and must outlive the dialog. The label edit stays empty until
// OnInitDialog fills it from m_label.
CBaseComputeStatisticsDlg::CBaseComputeStatisticsDlg(const Business_Project::CProcessingTimeAdaptor& adaptor,
                                                     std::string label, std::string dataFileText,
                                                     std::string channel, std::string field,
                                                     std::string groupingField, std::int32_t groupingValue,
                                                     QWidget* parent)
    : QDialog(parent), m_label(std::move(label)), m_adaptor(adaptor)
{
    setWindowTitle("Compute statistics");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_labelEdit = new QLineEdit(this);
    m_dataFileEdit = new QLineEdit(QString::fromStdString(dataFileText), this);
    m_channelEdit = new QLineEdit(QString::fromStdString(channel), this);
    m_fieldEdit = new QLineEdit(
        QString::fromStdString(F_statisticFieldText(field, groupingField, groupingValue)), this);
    for (QLineEdit* shown : {m_dataFileEdit, m_channelEdit, m_fieldEdit})
        shown->setReadOnly(true);
    m_fromEdit = new QLineEdit(this);
    m_toEdit = new QLineEdit(this);
    form->addRow("Label:", m_labelEdit);
    form->addRow("Data file:", m_dataFileEdit);
    form->addRow("Channel:", m_channelEdit);
    form->addRow("Field:", m_fieldEdit);
    form->addRow("From:", m_fromEdit);
    form->addRow("To:", m_toEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // OK goes to OnOK and not straight to accept, so that a failed check keeps the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CBaseComputeStatisticsDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CBaseComputeStatisticsDlg::OnInitDialog()
{
    UpdateData(false);
    m_fromEdit->setFocus();
}

// With save false the members go to the edits; with save true the edits go to the members, and
// false means that a check failed.
bool CBaseComputeStatisticsDlg::UpdateData(bool save)
{
    Tools_UserInterface::CDataExchange exchange(this, save, m_messageSink);
    if (!save)
    {
        m_labelEdit->setText(QString::fromStdString(m_label));
        Tools_UserInterface::DDX_ProcessingTime(m_adaptor, m_from, exchange, *m_fromEdit, false, false);
        Tools_UserInterface::DDX_ProcessingTime(m_adaptor, m_to, exchange, *m_toEdit, false, false);
        return true;
    }
    const std::string label = m_labelEdit->text().toStdString();
    if (!Tools_UserInterface::DDV_TextNotEmpty(label, exchange, m_labelEdit))
        return false;
    // The edits are read into copies, and the members change only after the last check. A refused
    // entry thus leaves the label and both times as they were.
    Business_Processing::CProcessingTime from = m_from, to = m_to;
    if (!Tools_UserInterface::DDX_ProcessingTime(m_adaptor, from, exchange, *m_fromEdit, false, false) ||
        !Tools_UserInterface::DDX_ProcessingTime(m_adaptor, to, exchange, *m_toEdit, false, false))
        return false;
    // The order is checked only when both times are valid, so a period may stay open at either
    // end. Equal times are refused, because from < to is false for them.
    if (from.F_isValid() && to.F_isValid() && !(from < to))
    {
        exchange.P_fail(m_toEdit,
                        "The time period is not correct (the 'to' value should be strictly greater than "
                        "the 'from' value).");
        return false;
    }
    m_label = label;
    m_from = from;
    m_to = to;
    return true;
}

void CBaseComputeStatisticsDlg::OnOK()
{
    if (UpdateData(true))
        accept();
}

} // namespace Application_Base
