#pragma once

#include "gui/framework/dialogs/dialog_data_exchange.h"

#include <QDialog>

#include <string>

class QLineEdit;

namespace Application_Base
{

// The label and the path of an export template; the path must name an existing file.
class CBaseTemplateDefinitionDlg : public QDialog
{
  public:
    explicit CBaseTemplateDefinitionDlg(QWidget* parent = nullptr);

    std::string m_label;
    std::string m_path;
    bool m_labelEditable = false;
    Tools_UserInterface::CDataExchange::T_messageSink m_messageSink;

    int DoModal();
    void OnInitDialog();
    bool UpdateData(bool save);
    void OnOK();
    QLineEdit* F_getLabelEdit() const { return m_labelEdit; }
    QLineEdit* F_getPathEdit() const { return m_pathEdit; }

  private:
    QLineEdit* m_labelEdit;
    QLineEdit* m_pathEdit;
};

} // namespace Application_Base
