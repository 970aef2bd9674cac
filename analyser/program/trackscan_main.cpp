#include "analyser/trackscan_app.h"

int main(int argc, char** argv)
{
    Application_Trackscan::CTrackscanApp application(argc, argv);
    return application.F_run();
}
