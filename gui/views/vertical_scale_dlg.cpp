/*
 * Shows two text fields for the bounds of a value axis, filled from the portlet's present range,
 * and reads them back when the user confirms. The constructor picks the starting numbers and
 * F_exchange writes them out; accept goes through F_validate, which reads them in again and lets
 * the dialog close with OK only when the minimum is below the maximum. Both directions use the
 * portlet's adaptor, so a number is read by the same rules it was written by.
 */
#include "gui/views/vertical_scale_dlg.h"

#include "business/views/1d_graphic_measure.h"
#include "gui/views/1d_graphic_measure_portlet.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Application_Base_View_1D
{

CVerticalScaleDlg::CVerticalScaleDlg(Presentation_Graphics::C1DGraphicMeasurePortlet& frame, QWidget* parent,
                                     Tools_UserInterface::CDataExchange::T_messageSink sink)
    : QDialog(parent), m_frame(frame), m_sink(std::move(sink)), m_minimumEdit(new QLineEdit(this)),
      m_maximumEdit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Vertical scale"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Scale"), this));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Minimum:"), m_minimumEdit);
    form->addRow(QStringLiteral("Maximum:"), m_maximumEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CVerticalScaleDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // No fixed range: the fields show what the axis shows now.
    const Business_Graphics::C1DGraphicMeasure* graphic = frame.F_getMeasureGraphic();
    if (graphic->F_isAutomaticScale())
    {
        m_minimum = frame.F_getValueMinimum();
        m_maximum = frame.F_getValueMaximum();
    }
    else
    {
        m_minimum = graphic->F_getVerticalMinimum();
        m_maximum = graphic->F_getVerticalMaximum();
    }
    // False writes the members into the fields, so the bounds must have been chosen before this
    // call.
    F_exchange(false);
}

bool CVerticalScaleDlg::F_exchange(bool save)
{
    Tools_UserInterface::CDataExchange exchange(this, save, m_sink);
    const Business_UserInterface_Text::CNumericValueAdaptor& adaptor = *m_frame.F_getAdaptor();
    // The texts are read into locals first: if the second field fails, neither member changes.
    double minimum = m_minimum;
    double maximum = m_maximum;
    if (!Tools_UserInterface::DDX_TextThroughAdaptor(*m_minimumEdit, exchange, adaptor, minimum) ||
        !Tools_UserInterface::DDX_TextThroughAdaptor(*m_maximumEdit, exchange, adaptor, maximum))
        return false;
    m_minimum = minimum;
    m_maximum = maximum;
    return true;
}

bool CVerticalScaleDlg::F_validate()
{
    if (!F_exchange(true))
        return false;
    // Negating the comparison refuses equal bounds and NaN as well: 5 and 5 fail, 5 and 5.1 pass.
    if (!(m_minimum < m_maximum))
    {
        Tools_UserInterface::CDataExchange(this, true, m_sink).P_warn(c_refusedRange);
        m_minimumEdit->setFocus();
        return false;
    }
    return true;
}

void CVerticalScaleDlg::accept()
{
    if (F_validate())
        QDialog::accept();
}

} // namespace Application_Base_View_1D
