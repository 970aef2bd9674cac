#pragma once

#include "business/time/processing_period.h"
#include "business/time/processing_time.h"
#include "gui/framework/dialogs/dialog_data_exchange.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QLineEdit;

namespace Business_Project
{
class CProcessingTimeAdaptor;
}

namespace Application_Base
{

// The field text of a statistic: the field's name, followed by " (grouping = value)" when the
// statistic is limited to a grouping field's value.
std::string F_statisticFieldText(const std::string& field, const std::string& groupingField,
                                 std::int32_t groupingValue);

// Creates a statistic: its label and the period it measures.
class CBaseComputeStatisticsDlg : public QDialog
{
  public:
    // dataFileText is the project's label of the file, or its path when it has none.
    CBaseComputeStatisticsDlg(const Business_Project::CProcessingTimeAdaptor& adaptor, std::string label,
                              std::string dataFileText, std::string channel, std::string field,
                              std::string groupingField, std::int32_t groupingValue,
                              QWidget* parent = nullptr);

    std::string m_label;
    Business_Processing::CProcessingTime m_from{Business_Processing::CProcessingTime::E_undefined};
    Business_Processing::CProcessingTime m_to{Business_Processing::CProcessingTime::E_undefined};
    Tools_UserInterface::CDataExchange::T_messageSink m_messageSink;

    int DoModal();
    void OnInitDialog();
    bool UpdateData(bool save);
    void OnOK();

    QLineEdit* F_getLabelEdit() const { return m_labelEdit; }
    QLineEdit* F_getFromEdit() const { return m_fromEdit; }
    QLineEdit* F_getToEdit() const { return m_toEdit; }
    QLineEdit* F_getFieldEdit() const { return m_fieldEdit; }

  private:
    const Business_Project::CProcessingTimeAdaptor& m_adaptor;
    QLineEdit* m_labelEdit;
    QLineEdit* m_dataFileEdit;
    QLineEdit* m_channelEdit;
    QLineEdit* m_fieldEdit;
    QLineEdit* m_fromEdit;
    QLineEdit* m_toEdit;
};

} // namespace Application_Base
