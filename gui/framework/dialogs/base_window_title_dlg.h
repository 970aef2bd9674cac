#pragma once

#include "gui/framework/dialogs/dialog_data_exchange.h"

#include <QDialog>

#include <string>

class QLineEdit;

namespace Application_Base
{

// The title of a sheet's window; it must not be empty.
class CBaseWindowTitleDlg : public QDialog
{
  public:
    explicit CBaseWindowTitleDlg(QWidget* parent = nullptr);

    std::string m_title;
    Tools_UserInterface::CDataExchange::T_messageSink m_messageSink;

    int DoModal();
    bool UpdateData(bool save);
    void OnOK();
    QLineEdit* F_getTitleEdit() const { return m_titleEdit; }

  private:
    QLineEdit* m_titleEdit;
};

} // namespace Application_Base
