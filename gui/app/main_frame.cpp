/*
 * Builds a bare main window: the common settings go to the base class, then the window gets a File
 * menu with an exit action, a status message and a starting size.
 */
#include "gui/app/main_frame.h"

#include "gui/framework/base_application.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace Application_CormalIns
{
namespace
{
// The application's common settings, when the program has loaded them.
Application_Base_Configuration::CBaseConfigFile* F_getSettings()
{
    const Application_Base::CBaseApplication* application =
        Application_Base::CBaseApplication::F_getInstance();
    // Without an application object the base class is given a null settings pointer.
    return application != nullptr ? application->F_getSettings() : nullptr;
}
} // namespace

CMainFrame::CMainFrame(QWidget* parent) : CBaseProjectMainFrame(F_getSettings(), parent)
{
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("CormalIns"));
    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* quitAction = fileMenu->addAction(QStringLiteral("E&xit"));
    quitAction->setObjectName(QStringLiteral("quitAction"));
    quitAction->setShortcut(QKeySequence::Quit);
    // Exit goes through close(), so the window's close event can still refuse it.
    connect(quitAction, &QAction::triggered, this, &QWidget::close);
    statusBar()->showMessage(QStringLiteral("Ready"));
    resize(1024, 700);
}
} // namespace Application_CormalIns
