#pragma once

#include <QMainWindow>

namespace Application_CormalIns
{
// The main window of CormalIns: the documents, panes and ribbon join it later.
class CMainFrame : public QMainWindow
{
    Q_OBJECT

  public:
    explicit CMainFrame(QWidget* parent = nullptr);
};
} // namespace Application_CormalIns
