#include "gui/app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace Application_CormalIns
{
CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("CormalIns"));
    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* quitAction = fileMenu->addAction(QStringLiteral("E&xit"));
    quitAction->setObjectName(QStringLiteral("quitAction"));
    quitAction->setShortcut(QKeySequence::Quit);
    connect(quitAction, &QAction::triggered, this, &QMainWindow::close);
    statusBar()->showMessage(QStringLiteral("Ready"));
    resize(1024, 700);
}
} // namespace Application_CormalIns
