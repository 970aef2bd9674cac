#include "gui/app/cormal_ins_application.h"
#include "gui/app/main_frame.h"

int main(int argc, char* argv[])
{
    Application_CormalIns::CCormalInsApplication application(argc, argv);
    application.P_quitOnTerminationSignals();
    if (!application.InitInstance())
        return 1;
    int code = 0;
    {
        Application_CormalIns::CMainFrame frame;
        frame.show();
        code = Application_CormalIns::CCormalInsApplication::exec();
    }
    const int exitCode = application.ExitInstance();
    return code != 0 ? code : exitCode;
}
