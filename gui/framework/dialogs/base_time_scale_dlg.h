#pragma once

#include "business/time/processing_time.h"
#include "gui/framework/dialogs/dialog_data_exchange.h"

#include <QDialog>

class QLineEdit;

namespace Business_Project
{
class CProcessingTimeAdaptor;
}

namespace Application_Base
{

// The time scale of a graphic sheet: a minimum and a maximum processing time; a blank one (when
// allowed) means that end of the whole period.
class CBaseTimeScaleDlg : public QDialog
{
  public:
    CBaseTimeScaleDlg(QWidget* parent, const Business_Project::CProcessingTimeAdaptor& adaptor,
                      bool allowEmpty);

    Business_Processing::CProcessingTime m_minimum{Business_Processing::CProcessingTime::E_undefined};
    Business_Processing::CProcessingTime m_maximum{Business_Processing::CProcessingTime::E_undefined};
    // Where warnings go; empty for the standard warning box.
    Tools_UserInterface::CDataExchange::T_messageSink m_messageSink;

    int DoModal();
    bool UpdateData(bool save);
    void OnOK();

    QLineEdit* F_getMinimumEdit() const { return m_minimumEdit; }
    QLineEdit* F_getMaximumEdit() const { return m_maximumEdit; }

  private:
    const Business_Project::CProcessingTimeAdaptor& m_adaptor;
    bool m_allowEmpty;
    QLineEdit* m_minimumEdit;
    QLineEdit* m_maximumEdit;
};

} // namespace Application_Base
