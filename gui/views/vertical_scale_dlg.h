#pragma once

#include "gui/framework/dialogs/dialog_data_exchange.h"

#include <QDialog>

class QLineEdit;

namespace Presentation_Graphics
{
class C1DGraphicMeasurePortlet;
}

namespace Application_Base_View_1D
{

// "Vertical scale": the minimum and the maximum of a measure graphic's value axis, written and read
// through the graphic's value adaptor.
class CVerticalScaleDlg : public QDialog
{
    Q_OBJECT

  public:
    static constexpr const char* c_refusedRange =
        "Vertical scale is not correct (max value should be strictly greater than min value).";

    // The sink shows the warnings; empty for the standard warning box.
    CVerticalScaleDlg(Presentation_Graphics::C1DGraphicMeasurePortlet& frame, QWidget* parent = nullptr,
                      Tools_UserInterface::CDataExchange::T_messageSink sink = {});

    double F_getMinimum() const { return m_minimum; }
    double F_getMaximum() const { return m_maximum; }
    QLineEdit& F_getMinimumEdit() { return *m_minimumEdit; }
    QLineEdit& F_getMaximumEdit() { return *m_maximumEdit; }
    // Reads the fields; true (and the dialog ends with OK) only for a readable, ordered range.
    bool F_validate();

  public slots:
    void accept() override;

  private:
    bool F_exchange(bool save);

    Presentation_Graphics::C1DGraphicMeasurePortlet& m_frame;
    Tools_UserInterface::CDataExchange::T_messageSink m_sink;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    QLineEdit* m_minimumEdit;
    QLineEdit* m_maximumEdit;
};

} // namespace Application_Base_View_1D
