#include "analyser/trackscan_app.h"

// The program proper, which the small program Trackscan loads and runs (console/program).
extern "C" __attribute__((visibility("default"))) int SUITE_RunProgram(int argc, char** argv)
{
    Application_Trackscan::CTrackscanApp application(argc, argv);
    return application.F_run();
}
