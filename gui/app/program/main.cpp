#include "gui/app/main_frame.h"
#include "gui/framework/gui_application.h"

int main(int argc, char* argv[])
{
    Application::CGuiApplication application(argc, argv);
    application.P_quitOnTerminationSignals();
    Application_CormalIns::CMainFrame frame;
    frame.show();
    return Application::CGuiApplication::exec();
}
