/*
 * Starts the application, then runs the main window and its document inside one event loop, and
 * turns the loop's result and the shutdown's result into the process exit code.
 */
#include "gui/app/cormal_ins_application.h"
#include "gui/app/program/cormal_ins_composition.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_project_main_frame.h"

int main(int argc, char* argv[])
{
    Application_CormalIns::CCormalInsApplication application(argc, argv);
    application.P_quitOnTerminationSignals();
    application.P_startSplash();
    if (!application.InitInstance())
    {
        // No window exists yet, so the splash ends with a null one; this path returns 1 without
        // reaching ExitInstance.
        application.P_endSplash(nullptr);
        return 1;
    }
    Application_CormalIns_Program::P_installProgramHooks();
    // Declared outside the block so that it outlives the window and document, which are both
    // destroyed before ExitInstance runs.
    int code = 0;
    {
        Application_CormalIns_Program::CCormalInsDocument document;
        // The frame goes before the document: its views point into the document's project.
        Application_CormalIns::CQorProjectMainFrame frame;
        // Exit ends the program even while panes float in windows of their own.
        QObject::connect(&frame, &Application_CormalIns::CQorProjectMainFrame::frameClosed, &application,
                         &QCoreApplication::quit, Qt::QueuedConnection);
        Application_CormalIns_Program::P_addDialogCommands(frame);
        application.P_setNewProjectRunner([](Application_CormalIns::CQorDocument& opened)
                                          { opened.P_beginNewProject(); });
        application.P_startUp(frame, document);
        code = Application_CormalIns::CCormalInsApplication::exec();
    }
    const int exitCode = application.ExitInstance();
    // The event loop's non-zero code wins: 3 and 5 give 3, while 0 and 5 give 5.
    return code != 0 ? code : exitCode;
}
