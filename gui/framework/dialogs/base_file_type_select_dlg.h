#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace Application_Base
{

// Confirms the kind of a data file before its conversion.
class CBaseFileTypeSelectDlg : public QDialog
{
  public:
    explicit CBaseFileTypeSelectDlg(QWidget* parent = nullptr);

    // In and out: the data-file type code, and whether a generic-text definition matched.
    int m_typeCode = 0;
    bool m_genericText = false;

    int DoModal();
    void OnInitDialog();
    void OnOK();

    QListWidget* F_getList() const { return m_list; }
    QPushButton* F_getOkButton() const { return m_ok; }

  private:
    void P_onSelectionChanged();

    QListWidget* m_list;
    QPushButton* m_ok;
};

} // namespace Application_Base
