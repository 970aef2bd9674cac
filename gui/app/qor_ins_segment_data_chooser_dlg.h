#pragma once

#include <QDialog>

#include <cstddef>

class QPushButton;
class QTreeWidget;

namespace Business_Processing
{
class CPelkorDecodeLog;
}

namespace Application_CormalIns
{
// Picks the one INS segment of a decoded recording that a new project is built from: one row per
// data file of the decoder's log, in the log's order.
class CQorInsSegmentDataChooserDlg : public QDialog
{
    Q_OBJECT

  public:
    CQorInsSegmentDataChooserDlg(const Business_Processing::CPelkorDecodeLog& log, QWidget* parent = nullptr);

    // The chosen entry's index; 0 until OK is pressed with a row selected.
    std::size_t F_getChosenIndex() const { return m_chosen; }
    QTreeWidget& F_getList() const { return *m_list; }
    QPushButton& F_getOkButton() const { return *m_ok; }

  protected:
    void accept() override;

  private:
    QTreeWidget* m_list;
    QPushButton* m_ok;
    std::size_t m_chosen = 0;
};
} // namespace Application_CormalIns
