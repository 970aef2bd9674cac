#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_project_main_frame.h"

#include <QTimer>

int main(int argc, char* argv[])
{
    Application_CormalIns::CCormalInsApplication application(argc, argv);
    application.P_quitOnTerminationSignals();
    if (!application.InitInstance())
        return 1;
    int code = 0;
    {
        Application_CormalIns::CQorDocument document;
        Application_CormalIns::CQorProjectMainFrame frame;
        frame.P_setDocument(&document);
        application.P_setNewProjectRunner([](Application_CormalIns::CQorDocument& opened)
                                          { opened.P_beginNewProject(); });
        application.P_openAtStartUp(document);
        frame.show();
        code = Application_CormalIns::CCormalInsApplication::exec();
    }
    const int exitCode = application.ExitInstance();
    return code != 0 ? code : exitCode;
}
